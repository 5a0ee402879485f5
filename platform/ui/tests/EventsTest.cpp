/*
 * Injects touches, keys and text and checks which object hears which event, in what order, and
 * what buttons, scroll views and input fields make of them. Recorder components write to the
 * vector behind `journal`, which EventsTest points at its own log. The helpers inherited from
 * UiFixture inject a touch and tick at once, so a check right after one sees its outcome. The
 * tests build their objects and tick a Frame before the first touch or ray, and clear the log
 * wherever a check should cover just the steps after it.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"
#include "UiFixture.h"

namespace korvan::ui::tests {
namespace {

// Recorders hold no reference to the fixture and reach its log through this pointer. Log
// dereferences it, so a Recorder may receive events only while an EventsTest is alive.
std::vector<std::string>* journal = nullptr;

// Writes every pointer event it gets as "event:object".
class Recorder final : public engine::Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IDropHandler {
public:
    explicit Recorder(bool drags = true) : drags_(drags) {}
    void Log(const char* what) { journal->push_back(std::string(what) + ":" + GetGameObject().Name()); }
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Log("potential"); }
    void OnBeginDrag(PointerEventData&) override { Log("begin"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("end"); }
    void OnDrop(PointerEventData&) override { Log("drop"); }

private:
    bool drags_;
};

struct EventsTest : ::testing::Test, UiFixture {
    std::vector<std::string> log;
    // The body runs once `log` is constructed, and the destructor's body runs before `log` and the
    // UiFixture base are destroyed, so `journal` does not outlive the vector it points at.
    EventsTest() : UiFixture(400, 400) { journal = &log; }
    ~EventsTest() override { journal = nullptr; }
};

TEST_F(EventsTest, ReleaseOrderIsUpClickDropEndDragExit) {
    auto source = Add<Image>(Root(), "source", 0, 0, 100, 100);
    source->GetGameObject().AddComponent<Recorder>();
    auto target = Add<Image>(Root(), "target", 200, 0, 100, 100);
    target->GetGameObject().AddComponent<Recorder>();
    Frame();
    Down({50, 50});
    // 200 units in one step pass the drag threshold, so the drag is already running when the log
    // is cleared and only the release events remain to be compared.
    MoveTo({250, 50});
    log.clear();
    // The up and end events go to source, where the press began, while drop and exit go to target,
    // the object under the finger at the release.
    Up({250, 50});
    // The pressed object is also the drag handler, so the click still follows.
    EXPECT_EQ(log, (std::vector<std::string>{"up:source", "drop:target", "end:source", "exit:target"}));
}

TEST_F(EventsTest, PressMoveAndReleaseInOrder) {
    auto button = Add<Image>(Root(), "button", 0, 0, 100, 100);
    button->GetGameObject().AddComponent<Recorder>();
    auto other = Add<Image>(Root(), "other", 150, 0, 100, 100);
    other->GetGameObject().AddComponent<Recorder>();
    Frame();
    Down({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"enter:button", "down:button", "potential:button"}));
    log.clear();
    MoveTo({55, 50});  // below the threshold of 10
    EXPECT_TRUE(log.empty());
    // A travel of 5 units leaves the press a tap, so the click follows the up event. The exit
    // comes last, as a lifted finger hovers over nothing.
    Up({55, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"up:button", "click:button", "exit:button"}));
    log.clear();
    Down({50, 50});
    // 150 units both leave the button and start its drag. The hover changes are logged before
    // begin and drag, and the drag stays with the pressed button although the finger is now over
    // other.
    MoveTo({200, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"enter:button", "down:button", "potential:button", "exit:button",
                                             "enter:other", "begin:button", "drag:button"}));
}

TEST_F(EventsTest, DragBeginsAtTheThresholdNotBefore) {
    events->SetPixelDragThreshold(36);
    // Covers the whole screen, so no enter or exit event mixes with the drag events.
    auto surface = Add<Image>(Root(), "surface", 0, 0, 400, 400);
    surface->GetGameObject().AddComponent<Recorder>();
    Frame();
    Down({100, 100});
    log.clear();
    // 35 units are one short of the threshold and the next move makes exactly 36, so the limit
    // itself already starts a drag. The log is not cleared in between, so the final comparison
    // also shows that this move logged nothing.
    MoveTo({135, 100});
    EXPECT_TRUE(std::find(log.begin(), log.end(), "begin:surface") == log.end());
    MoveTo({136, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"begin:surface", "drag:surface"}));
}

TEST_F(EventsTest, AScrollViewTakingThePressOverGivesNoClick) {
    auto scroll = Add<ScrollRect>(Root(), "scroll", 0, 0, 400, 200);
    auto viewport = Add<Image>(RectOf(scroll->GetGameObject()), "viewport", 0, 0, 400, 200);
    viewport->GetGameObject().AddComponent<ClipRect>();
    // The top edge lies at -400 + 600 = 200, level with the viewport's top, so the view starts
    // scrolled to the top with 400 units hidden below.
    auto content = Add<Image>(RectOf(viewport->GetGameObject()), "content", 0, -400, 400, 600);
    scroll->SetContent(&RectOf(content->GetGameObject()));
    scroll->SetHorizontal(false);
    // On the screen the button spans y from -400 + 450 = 50 to 150, so the touches at y 100 hit
    // its middle.
    auto button = Add<Button>(RectOf(content->GetGameObject()), "button", 100, 450, 200, 100);
    button->GetGameObject().AddComponent<Image>();
    int clicks = 0;
    auto counted = button->Clicked().Subscribe([&] { ++clicks; });
    Frame();
    // A tap without moving clicks.
    Down({200, 100});
    Up({200, 100});
    EXPECT_EQ(clicks, 1);
    clicks = 0;

    Down({200, 100});
    EXPECT_TRUE(button->IsPressed());
    // y 140 is still inside the button, so it is the 40 units of travel that end the press, not
    // leaving the button.
    MoveTo({200, 140});
    EXPECT_FALSE(button->IsPressed());  // pointer up at once
    EXPECT_TRUE(scroll->IsDragging());
    // The content follows the finger from where the drag began.
    MoveTo({200, 170});
    // -400 + (170 - 140) = -370: the distance counts from y 140, where the drag began. Counting
    // from the press at y 100 would give -330.
    EXPECT_FLOAT_EQ(RectOf(content->GetGameObject()).AnchoredPosition().y, -370);
    EXPECT_LT(scroll->NormalizedPosition().y, 1);
    // The button has moved up with the content to y 80 to 180, so the finger lifts right over it
    // and still no click may come.
    Up({200, 170});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(scroll->Velocity().y, 0);  // still gliding

}

TEST_F(EventsTest, DisabledCanvasesAndNonBlockingGroupsLetRaysThrough) {
    auto bottom = Add<Image>(Root(), "bottom", 0, 0, 100, 100);
    auto overlay = MakeUiObject("overlay");
    auto top = overlay->AddComponent<Canvas>();
    top->SetSortingOrder(5);
    auto upper = Add<Image>(RectOf(*overlay), "upper", 0, 0, 100, 100);
    Frame();
    // Names the frontmost hit, or gives an empty string when nothing is hit. It ticks before
    // casting, so each check reads the state one frame after the change.
    auto first = [&] {
        Frame();
        auto hits = events->RaycastAll({50, 50});
        return hits.empty() ? std::string() : hits.front().graphic->GetGameObject().Name();
    };
    EXPECT_EQ(first(), "upper");
    EXPECT_EQ(events->RaycastAll({50, 50}).size(), 2u);
    top->SetEnabled(false);
    EXPECT_EQ(first(), "bottom");
    top->SetEnabled(true);
    auto group = upper->GetGameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    EXPECT_EQ(first(), "upper");  // invisible still catches
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(first(), "bottom");
    // The group blocks rays again on the next line, so only the graphic's own raycast flag can
    // still let the ray through.
    upper->SetRaycastTarget(false);
    group->SetBlocksRaycasts(true);
    EXPECT_EQ(first(), "bottom");
}

TEST_F(EventsTest, SelectionMovesAndBackEndsAnEditFirst) {
    auto field = Add<InputField>(Root(), "field", 0, 0, 200, 50);
    field->GetGameObject().AddComponent<Image>();
    auto shown = Add<Text>(RectOf(field->GetGameObject()), "text", 0, 0, 200, 50);
    field->SetTextComponent(shown.Get());
    field->SetCharacterLimit(4);
    std::vector<std::string> submitted;
    auto onSubmit = field->Submit().Subscribe([&](const std::string& t) { submitted.push_back(t); });
    int backs = 0;
    auto onBack = events->BackPressed().Subscribe([&] { ++backs; });
    Frame();
    Down({10, 10});
    Up({10, 10});
    EXPECT_EQ(events->CurrentSelected(), &field->GetGameObject());
    EXPECT_TRUE(field->IsEditing());
    // The literal is split because c and d are hex digits and would be read as part of the escape
    // before them. With the limit of 4, a and b take two units and the emoji the other two, so
    // "cd" is dropped.
    engine::Input::InjectText("ab\xF0\x9F\x98\x80" "cd");  // an emoji counts two units
    Frame();
    EXPECT_EQ(field->GetText(), "ab\xF0\x9F\x98\x80");
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Frame();
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(backs, 0);
    // Press and release arrive within one frame and must still count as one back press, now that
    // no edit is left to end.
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Frame();
    EXPECT_EQ(backs, 1);

    Down({10, 10});
    Up({10, 10});
    field->SetContentType(ContentType::Password);
    engine::Input::InjectKey(engine::KeyCode::Return, true);
    Frame();
    EXPECT_EQ(submitted, std::vector<std::string>{"ab\xF0\x9F\x98\x80"});
    EXPECT_EQ(events->CurrentSelected(), nullptr);
    // The mask shows one star per character, three here, although the limit counted four units.
    // The submitted text stays unmasked.
    EXPECT_EQ(shown->GetText(), "***");
}

TEST_F(EventsTest, DisabledEventSystemSendsNothing) {
    auto surface = Add<Image>(Root(), "surface", 0, 0, 100, 100);
    surface->GetGameObject().AddComponent<Recorder>();
    Frame();
    // Switched off after the first frame and before the touch, so the surface is in place and only
    // the disabled system can keep the log empty.
    events->SetEnabled(false);
    Down({50, 50});
    Up({50, 50});
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace korvan::ui::tests
