#pragma once
// Clickable addresses in the app's rich-text labels. TextUtility turns plain addresses and the
// authors' url markup into coloured links and opens a clicked one: an app link is routed inside
// the app, a web address goes to the system browser. The components apply it to a label.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/seams/Analytics.h"
#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/ui/EventSystem.h"

namespace korvan::ui {
class Text;
}

namespace korvan::app {

class ObservableCanvas;

namespace Utils {

class TextUtility {
public:
    static constexpr std::string_view LINK_COLOR = "#0066CC";

    // The text shown as typed, tags included, except that every http or https address found in it
    // becomes a coloured link to itself. Literal-text tags already in the text are dropped first,
    // so the text cannot end the literal part early.
    static std::string FormatTextForClickableUrlSupport(std::string_view text);
    // "<url=ADDRESS>label</url>" becomes a coloured link to ADDRESS; nothing else changes.
    static std::string ReformatUrlTags(std::string_view text);
    // The id of the link of `label` under a screen position (overlay canvases: no camera).
    static std::optional<std::string> GetClickedUrlFromText(const ui::Text& label, Vector2 screenPosition);
    // Opens a link id: "{[name]}" first takes the value of the localisation parameter `name` (kept
    // as typed when no source knows it); an app link is handed to the link activation, anything
    // else to the system (which opens only web addresses). None or empty does nothing.
    static void OpenClickedUrlFromText(const std::optional<std::string>& url);

    // The addresses FormatTextForClickableUrlSupport links, as [start, end) byte ranges.
    struct Found {
        size_t start = 0, end = 0;
    };
    static std::vector<Found> FindUrls(std::string_view text);
};

}  // namespace Utils

// Keeps its label's plain addresses linked: whatever the page writes into the label is formatted
// by the next frame, while the page's canvas is shown (always, without one). A click opens the
// link under it.
class TextClickableUrlSupport final : public engine::Component, public ui::IPointerClickHandler {
public:
    explicit TextClickableUrlSupport(ObservableCanvas* canvas = nullptr);
    void OnPointerClick(ui::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();

    engine::Ref<engine::Component> canvas_, label_;
    std::optional<rx::ReadOnlyReactiveProperty<bool>> shown_;
    std::string lastWritten_;
};

// Keeps its label's url markup turned into links. Clicks are a TextLinkClickHandler's.
class TextUrlTagSupport final : public engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();

    engine::Ref<engine::Component> label_;
    std::string lastWritten_;
};

// Opens the link under a click on its label, reporting "TextLink" first when it has an analytics
// value (also for a click beside every link).
class TextLinkClickHandler final : public engine::Component, public ui::IPointerClickHandler, public di::IInjectable {
public:
    explicit TextLinkClickHandler(std::string analyticsEventValue = {});
    void Construct(di::InjectContext& context) override;
    void SetAnalytics(std::shared_ptr<IAnalyticsReporter> analytics) { analytics_ = std::move(analytics); }
    void OnPointerClick(ui::PointerEventData& data) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Component> text_;
    std::shared_ptr<IAnalyticsReporter> analytics_;
    std::string analyticsEventValue_;
};

}  // namespace korvan::app
