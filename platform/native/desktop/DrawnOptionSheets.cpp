/*
 * Builds each option sheet as its own tree of UI objects and brings the ways of ending one
 * together in Close. Show works out the sizes first, in pixels with y growing upward, then creates
 * dimmer, sheet, header, list and cancel entry, and records the sheet in open_ last. The callbacks
 * for clicks, the watcher and quitting carry a weak pointer to alive_, so one that arrives after
 * the service has gone does nothing. Close takes the record out of open_ before acting on it, so a
 * sheet is answered at most once.
 */
#include "platform/native/desktop/DrawnOptionSheets.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/native/Native.h"
#include "platform/native/desktop/DrawnParts.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::native {
namespace {

const Color kSheet{0.86f, 0.86f, 0.88f, 1};  // shows between the entries as thin lines
const Color kTitle{0.3f, 0.3f, 0.32f, 1};
const Color kMessage{0.4f, 0.4f, 0.42f, 1};
const Color kEntry{0.98f, 0.98f, 0.98f, 1};
const Color kEntryPressed{0.85f, 0.85f, 0.87f, 1};
const Color kEntryText{0.1f, 0.38f, 0.86f, 1};
const Color kDestructiveText{0.86f, 0.18f, 0.16f, 1};

}  // namespace

// Lives on a sheet's root: reports the back key and the root going away.
class DrawnOptionSheets::Watcher final : public engine::Component {
public:
    std::function<void()> onBack;
    std::function<void()> onGone;

protected:
    void Update() override {
        // Acts on the key's release. onBack is empty once the root or the service is going, hence
        // the check.
        if (onBack && engine::Input::GetKeyUp(engine::KeyCode::Escape)) onBack();
    }
    void OnDestroy() override {
        onBack = nullptr;
        // The move to a local keeps the running function alive even if the Close it calls resets
        // onGone.
        if (auto gone = std::move(onGone)) gone();
    }
};

DrawnOptionSheets::~DrawnOptionSheets() {
    // Only the runtime's end (which answers them first) or a replaced service leave sheets open
    // here; nothing is answered while the service goes.
    for (auto& entry : open_) {
        Open& open = entry.second;
        if (open.watcher) {
            // alive_ still exists while this body runs, so the callbacks' own check would not hold
            // them back: a destroyed root could reach Close, which answers and erases from open_
            // under this loop.
            open.watcher->onBack = nullptr;
            open.watcher->onGone = nullptr;
        }
        if (open.root) engine::Object::Destroy(open.root);
        if (open.backHold) open.backHold->Dispose();
    }
    if (quitting_) quitting_->Dispose();
}

void DrawnOptionSheets::Show(OptionSheet sheet, OptionSheetAnswer answer) {
    const uint64_t id = nextId_++;
    const std::weak_ptr<int> alive = alive_;
    // Subscribed with the first sheet and kept for the later ones.
    if (!quitting_)
        quitting_ = engine::Application::Quitting().Subscribe([this, alive] {
            if (alive.expired()) return;
            // The ids are copied because Close erases from open_ and an answer may change it
            // further. An id closed in the meantime is simply not found.
            std::vector<uint64_t> ids;
            for (const auto& entry : open_) ids.push_back(entry.first);
            for (uint64_t open : ids) Close(open, std::nullopt, true);
        });

    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float height = static_cast<float>(std::max(1, engine::Screen::Height()));
    // Sized by the screen's short side like the alerts; along the whole bottom edge of a phone.
    const float unit = std::min(width, height) / 24.0f;
    const float sheetWidth = std::min(width, height * 0.75f);
    const float padding = unit * 0.75f;
    const float rowHeight = unit * 2.4f;
    const float line = std::max(1.0f, std::round(unit / 24.0f));
    const float titleHeight = sheet.Title.empty() ? 0 : unit * 2.0f;
    const float messageHeight = sheet.Message.empty() ? 0 : unit * 2.6f;

    // The count is unsigned, so LastIsCancel requires at least one entry.
    const size_t itemCount = sheet.Entries.size() - (sheet.LastIsCancel ? 1 : 0);
    const float cancelHeight = sheet.LastIsCancel ? rowHeight + padding : 0;
    const float headerHeight = titleHeight + messageHeight + (titleHeight + messageHeight > 0 ? padding : 0);
    const float itemsNeeded = itemCount == 0 ? 0 : itemCount * rowHeight + (itemCount - 1) * line;
    // With title, message and cancel entry at 1920 x 1080 the room is 972 - 240.75 - 141.75 - 67.5
    // = 522. Five entries need 5 * 108 + 4 * 2 = 548, so they get 522 and scroll.
    const float itemsRoom = std::max(rowHeight, height * 0.9f - headerHeight - cancelHeight - 2 * padding);
    const float itemsHeight = std::min(itemsNeeded, itemsRoom);
    const float sheetHeight = padding * 2 + headerHeight + itemsHeight + cancelHeight;

    auto made = drawn::MakeDialogRoot("Native Option Sheet");
    auto root = made.root;
    auto& rootRect = ui::RectOf(*root);
    auto dimmerButton = made.dimmer->GetGameObject().AddComponent<ui::Button>();
    dimmerButton->SetColorTint(false);
    made.dimmer->SetColor(drawn::kDimmer);  // the button's first tint made it white
    (void)dimmerButton->Clicked().Subscribe([this, alive, id] {
        if (!alive.expired()) Close(id, std::nullopt, true);
    });

    auto sheetObject = ui::MakeUiObject("Sheet", &rootRect);
    auto& sheetRect = drawn::Place(ui::RectOf(*sheetObject), (width - sheetWidth) / 2, 0, sheetWidth, sheetHeight);
    sheetObject->AddComponent<ui::Image>()->SetColor(kSheet);

    const drawn::ButtonStyle entryStyle{kEntry, kEntryPressed, kEntryText, unit * 0.95f};
    auto addEntry = [&](ui::RectTransform& parent, size_t index, float y) {
        drawn::ButtonStyle style = entryStyle;
        // Only the first entry can be destructive, and the second test keeps a lone cancel entry
        // in the plain colour.
        if (sheet.HasDestructiveEntry && index == 0 && index < itemCount) style.text = kDestructiveText;
        auto button = drawn::AddButton(parent, "Entry " + std::to_string(index), sheet.Entries[index], style, 0, y,
                                       sheetWidth, rowHeight);
        // The subscription lives with the entry's object; choosing destroys the sheet.
        (void)button->Clicked().Subscribe([this, alive, id, index] {
            if (!alive.expired()) Close(id, static_cast<int>(index), true);
        });
    };

    // Parts are placed by their lower edge, so top drops by a part's height before the part is
    // made. In the 972 high example it goes 938.25, title 848.25, message 731.25, gap 697.5, list
    // 175.5, which leaves one padding above the cancel entry.
    float top = sheetHeight - padding;
    if (titleHeight > 0) {
        top -= titleHeight;
        drawn::AddLabel(sheetRect, "Title", sheet.Title, unit * 0.95f, kTitle, padding, top, sheetWidth - 2 * padding,
                        titleHeight);
    }
    if (messageHeight > 0) {
        top -= messageHeight;
        drawn::AddLabel(sheetRect, "Message", sheet.Message, unit * 0.8f, kMessage, padding, top,
                        sheetWidth - 2 * padding, messageHeight);
    }
    if (headerHeight > 0) top -= padding;

    if (itemCount > 0) {
        top -= itemsHeight;
        auto list = ui::MakeUiObject("List", &sheetRect);
        auto& listRect = drawn::Place(ui::RectOf(*list), 0, top, sheetWidth, itemsHeight);
        auto scroll = list->AddComponent<ui::ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetVertical(itemsNeeded > itemsHeight);
        scroll->SetMovement(ui::MovementType::Clamped);
        auto viewport = ui::MakeUiObject("Viewport", &listRect);
        auto& viewportRect = ui::RectOf(*viewport);
        viewportRect.Stretch();
        viewport->AddComponent<ui::RaycastCatchGraphic>();
        viewport->AddComponent<ui::ClipRect>();
        auto content = ui::MakeUiObject("Content", &viewportRect);
        auto& contentRect = ui::RectOf(*content);
        // Anchored along the viewport's top edge with its pivot at the top, the content starts
        // with entry 0 in view.
        contentRect.SetAnchorMin({0, 1});
        contentRect.SetAnchorMax({1, 1});
        contentRect.SetPivot({0.5f, 1});
        contentRect.SetAnchoredPosition({0, 0});
        contentRect.SetSizeDelta({0, itemsNeeded});
        scroll->SetViewport(&viewportRect);
        scroll->SetContent(&contentRect);
        // Offsets count from the content's bottom: of five entries the first lies at 548 - 108 =
        // 440 and the last at 548 - 540 - 8 = 0.
        for (size_t i = 0; i < itemCount; ++i) addEntry(contentRect, i, itemsNeeded - (i + 1) * rowHeight - i * line);
    }
    // A child of the sheet and not of the list, so it stays put while the entries scroll. It
    // answers its own index, the last one.
    if (sheet.LastIsCancel) addEntry(sheetRect, sheet.Entries.size() - 1, padding);

    auto watcher = root->AddComponent<Watcher>();
    watcher->onBack = [this, alive, id] {
        // The back key goes to the newest dialog: an alert above keeps it.
        if (!alive.expired() && IsTop(id) && Native::Alerts().ShownCount() == 0) Close(id, std::nullopt, true);
    };
    // The root is already going here, so Close is told not to destroy it.
    watcher->onGone = [this, alive, id] {
        if (!alive.expired()) Close(id, std::nullopt, false);
    };
    open_[id] = Open{root, watcher, std::move(answer), ui::EventSystem::HoldBackKey()};
}

void DrawnOptionSheets::Close(uint64_t id, std::optional<int> chosen, bool destroyRoot) {
    auto it = open_.find(id);
    if (it == open_.end()) return;  // a second click in the frame it closed
    // Moved out and erased before other code runs, so a nested call for this id ends at the lookup
    // and ShownCount no longer includes the sheet.
    Open open = std::move(it->second);
    open_.erase(it);
    // Otherwise destroying the root below would report it as gone.
    if (open.watcher) open.watcher->onGone = nullptr;
    if (destroyRoot && open.root) engine::Object::Destroy(open.root);
    open.backHold->Dispose();
    // Runs last, with the back key released and no member touched after it, so the answer may show
    // another sheet.
    if (open.answer) open.answer(chosen);
}

}  // namespace korvan::native
