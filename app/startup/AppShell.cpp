/*
 * Builds the app's two scenes in code and brings up their containers. The constructor registers
 * one build function for both scenes, and Start fills the project container before it loads the
 * first scene, because the build function reads that container. Each build creates the canvases,
 * gathers in a SceneContent the components that need injection, installs the scene's container and
 * then injects them. Initialisation waits for the engine's scene-loaded event and runs from the
 * outside in: project, scene, loading page. The debug page stands apart, as it is set up directly
 * from the project container.
 */
#include "app/startup/AppShell.h"

#include <stdexcept>

#include "app/debug/AppDebugConsole.h"
#include "app/debug/DebugPage.h"
#include "app/l10n/LocalizationUtils.h"
#include "app/loading/LoadingPage.h"
#include "app/sections/SectionViews.h"
#include "app/startup/Bootstrap.h"
#include "app/ui/CanvasScaling.h"
#include "app/update/AppVersionLabel.h"
#include "platform/di/GameObjectContext.h"
#include "platform/di/ProjectContext.h"
#include "platform/di/SceneContext.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {

namespace {

// Canvas units: the canvases scale with the screen to a reference 1440 units across a phone.
constexpr float kBarHeight = 224.0f;
constexpr Color kBarColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kLineColor{0.86f, 0.87f, 0.89f, 1.0f};
constexpr Color kTitleColor{0.11f, 0.12f, 0.14f, 1.0f};
constexpr Color kDimColor{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kDebugBackground{0.09f, 0.1f, 0.11f, 0.96f};
constexpr Color kDebugDimText{0.7f, 0.72f, 0.75f, 1.0f};

// Owns a scene's container: disposed, with everything it bound, when the scene's objects go.
class SceneContextHolder final : public engine::Component {
public:
    // Held strongly here, while the shell keeps only a weak pointer, so the scene's object decides
    // how long the container lives once start-up is over.
    explicit SceneContextHolder(std::shared_ptr<di::SceneContext> context) : context_(std::move(context)) {}
    const std::shared_ptr<di::SceneContext>& Context() const { return context_; }

protected:
    void OnDestroy() override { context_->Dispose(); }

private:
    std::shared_ptr<di::SceneContext> context_;
};

// A full-screen overlay canvas that scales with the screen's size and diagonal.
ui::Canvas& MakeCanvas(const std::string& name, int sortingOrder,
                       const std::shared_ptr<const CanvasScalerByScreenDPISettings>& scaling) {
    auto object = ui::MakeUiObject(name);
    auto canvas = object->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    object->AddComponent<ui::CanvasScaler>()->SetMode(ui::ScaleMode::ScaleWithScreenSize);
    object->AddComponent<CanvasScalerByScreenDPI>(scaling);
    object->AddComponent<ui::CanvasGroup>();
    return *canvas;
}

// Where the anchors span the parent, the size is added to that span, so a negative value is a
// margin. Anchors 0 to 1 with a width of -168 give 1272 units on a 1440-unit canvas, 84 free on
// each side. Where the anchors coincide, the size is the plain size.
ui::RectTransform& Place(ui::RectTransform& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                         Vector2 size) {
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

ui::RectTransform& Child(ui::RectTransform& parent, const std::string& name) {
    return ui::RectOf(*ui::MakeUiObject(name, &parent));
}

ui::RectTransform& Stretched(ui::RectTransform& parent, const std::string& name) {
    auto& rect = Child(parent, name);
    rect.Stretch();
    return rect;
}

ui::Image& Fill(ui::RectTransform& rect, Color color) {
    auto image = rect.GetGameObject().AddComponent<ui::Image>();
    image->SetColor(color);
    return *image;
}

// The text does not take raycasts, so a tap on a caption reaches the graphic behind it. A text
// that is to be tapped itself must have the raycast target turned on again by the caller.
ui::Text& Label(ui::RectTransform& rect, const std::string& text, float size, Color color,
                text::HorizontalAlignment alignment = text::HorizontalAlignment::Center) {
    auto label = rect.GetGameObject().AddComponent<ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment, text::VerticalAlignment::Middle);
    label->SetRaycastTarget(false);
    return *label;
}

// The order is the order of the bar's cells from left to right, and the index is also the slot in
// the bar view's button array. Adding a section narrows every cell and needs a further slot there.
constexpr AppSections kSections[] = {AppSections::Home, AppSections::Search, AppSections::Downloads,
                                     AppSections::Settings, AppSections::User};

// What one scene of the shell is made of; the components are injected once its container is built.
struct SceneContent {
    // Borrowed pointers to components on the scene's objects. They are used once, in the order
    // they were added, before BuildScene returns.
    std::vector<di::IInjectable*> injected;
    engine::Ref<engine::Component> pageCanvas;
    // Not part of the injected list: the loading page has a container of its own, which is run on
    // top of the scene's after the scene is initialised.
    engine::Ref<di::GameObjectContext> loadingContext;
};

// Makes one canvas for each section, all at the same sorting order. The section's own component is
// queued after the parts inside it, so it is also injected after them.
void BuildSections(SceneContent& content, const AppSettings& settings) {
    for (AppSections section : kSections) {
        auto& canvas = MakeCanvas(std::string("Section ") + ToString(section), AppShell::kSectionsOrder, settings.CanvasScaling);
        auto& root = ui::RectOf(canvas.GetGameObject());
        auto& background = Child(root, "Background");
        background.Stretch();
        // The same colour as AppShell::kBackgroundColor, written as fractions; a change to one has
        // to be made in the other to keep the sections and the camera's fill alike.
        Fill(background, Color(246 / 255.0f, 247 / 255.0f, 249 / 255.0f, 1.0f));
        // Hangs from the top edge: 84 units down, 140 high, with a margin of 84 on the left and
        // right.
        auto& title = Place(Child(root, "Title"), {0, 1}, {1, 1}, {0.5f, 1}, {0, -84}, {-168, 140});
        Label(title, LocalizationUtils::LocalizeTermForUI(std::string("Section-") + ToString(section) + "-Title"), 98,
              kTitleColor, text::HorizontalAlignment::Left);
        if (section == AppSections::Settings) {
            // Measured from the bottom edge, 224 + 56 = 280 units up, so the line stays 56 units
            // clear of the navigation bar, which is drawn over the sections.
            auto& version = Place(Child(root, "Version"), {0, 0}, {1, 0}, {0.5f, 0}, {0, kBarHeight + 56}, {-168, 84});
            Label(version, {}, 49, Color(0.45f, 0.47f, 0.5f, 1.0f));
            content.injected.push_back(version.GetGameObject().AddComponent<AppVersionLabel>().Get());
            // The debug page's hidden opener: two taps within a second on the version line. It
            // hides itself while the debug console is off.
            auto& opener = Stretched(version, "Debug Opener");
            // The version label takes no raycasts, so the button needs a graphic of its own to be
            // hit.
            opener.GetGameObject().AddComponent<ui::RaycastCatchGraphic>();
            auto openButton = opener.GetGameObject().AddComponent<ui::Button>();
            content.injected.push_back(opener.GetGameObject().AddComponent<OpenDebugPageButton>(openButton.Get()).Get());
        }
        content.injected.push_back(canvas.GetGameObject().AddComponent<AppSectionCanvas>(section).Get());
    }
}

// Builds the bar and its cells, collecting pointers to the buttons so that the bar's view can be
// created last with the complete set.
void BuildNavigationBar(SceneContent& content, const AppSettings& settings) {
    const AppNavigationSettings& navigation = *settings.Navigation;
    auto& canvas = MakeCanvas("Navigation Bar", AppShell::kNavigationBarOrder, settings.CanvasScaling);
    auto& root = ui::RectOf(canvas.GetGameObject());
    auto& bar = Place(Child(root, "Bar"), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBarHeight});
    Fill(bar, kBarColor);
    Fill(Place(Child(bar, "Line"), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3}), kLineColor).SetRaycastTarget(false);

    AppNavigationBarView::Parts parts;
    parts.heightContainer = &bar;
    for (std::size_t i = 0; i < std::size(kSections); ++i) {
        const AppSections section = kSections[i];
        // The index is converted before the division, which would otherwise be a whole-number one
        // and give 0 for every cell. With five sections, cell 1 runs from 0.2 to 0.4 of the width,
        // 288 of 1440 units.
        const float from = static_cast<float>(i) / std::size(kSections);
        const float to = static_cast<float>(i + 1) / std::size(kSections);
        auto& cell = Place(Child(bar, std::string(ToString(section)) + " Button"), {from, 0}, {to, 1}, {0.5f, 0.5f},
                           {0, 0}, {0, 0});
        // The fill, icon and label inside the cell all refuse raycasts, so this graphic makes the
        // whole cell the button's touch area.
        cell.GetGameObject().AddComponent<ui::RaycastCatchGraphic>();
        cell.GetGameObject().AddComponent<ui::Button>()->SetColorTint(false);

        // Created before the icon so that it lies behind it. Both are centred 28 units above the
        // cell's middle: in a bar 224 high the icon covers 98 to 182, above the label, which
        // covers 14 to 70.
        auto& animation = Place(Child(cell, "Refresh"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 28}, {154, 154});
        auto& fill = Fill(Place(Child(animation, "Fill"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}),
                          navigation.SectionButtonActiveColor);
        fill.SetRaycastTarget(false);
        auto& icon = Fill(Place(Child(cell, "Icon"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 28}, {84, 84}),
                          navigation.SectionButtonInactiveColor);
        icon.SetRaycastTarget(false);
        auto& label = Place(Child(cell, "Label"), {0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {0, 56});
        Label(label, LocalizationUtils::LocalizeTermForUI(std::string("Navigation-Bar-") + ToString(section)), 38,
              Color(0.35f, 0.37f, 0.4f, 1.0f));

        AppSectionButton::Parts buttonParts{section, &icon, &animation.GetGameObject(), &fill};
        auto button = cell.GetGameObject().AddComponent<AppSectionButton>(buttonParts);
        parts.buttons[i] = button.Get();
        content.injected.push_back(button.Get());
    }
    // Added after the loop because it takes the parts by then filled in, and queued after the
    // buttons, which are therefore injected first.
    content.injected.push_back(canvas.GetGameObject().AddComponent<AppNavigationBarView>(parts).Get());
}

// Puts the view, its installer and its container context on one canvas object. Nothing here joins
// the injected list; the context returned through the content is what starts the page.
void BuildLoadingPage(SceneContent& content, const AppSettings& settings) {
    auto& canvas = MakeCanvas("Loading Page", AppShell::kLoadingOrder, settings.CanvasScaling);
    auto& object = canvas.GetGameObject();
    auto& root = ui::RectOf(object);
    auto& dim = Child(root, "Dim");
    dim.Stretch();
    Fill(dim, kDimColor);
    // Three dots of 42 units start at 0, 84 and 168, so the last ends at 210, exactly the width
    // given here. Changing the dot size or step means changing this width too, or the row is no
    // longer centred.
    auto& dots = Place(Child(root, "Dots"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {210, 42});
    ui::Graphic* dot[3];
    for (int i = 0; i < 3; ++i)
        dot[i] = &Fill(Place(Child(dots, "Dot " + std::to_string(i + 1)), {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                             {static_cast<float>(i) * 84.0f, 0}, {42, 42}),
                       Color::White());
    dots.GetGameObject().AddComponent<LoadingAnimation>(settings.LoadingAnimation, dot[0], dot[1], dot[2], Color::White());

    content.loadingContext = object.AddComponent<di::GameObjectContext>();
    auto view = object.AddComponent<LoadingPageView>();
    // The page entry is new for each scene and is a different object from the one Bootstrap pushes
    // during start-up.
    object.AddComponent<LoadingPageInstaller>(view.Get(), std::make_shared<AppNavigationPage>(AppPages::Loading));
}

// A clamped vertical scroll view on `object` over `viewport`, whose `content` stacks its children
// from the top, each as high as it prefers, `spacing` apart.
ui::ScrollRect& VerticalScroll(engine::GameObject& object, ui::RectTransform& viewport, ui::RectTransform& content,
                               float spacing) {
    // Lets a drag that starts in a gap between the children, or below the last one, still reach
    // the scroll view.
    viewport.GetGameObject().AddComponent<ui::RaycastCatchGraphic>();
    viewport.GetGameObject().AddComponent<ui::ClipRect>();
    // Anchored and pivoted at the top with no height of its own, so the content grows downwards as
    // the fitter below sets its height from the children.
    Place(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto column = content.GetGameObject().AddComponent<ui::VerticalLayoutGroup>();
    column->SetSpacing(spacing);
    // Axis 0 is the width and axis 1 the height. The column sets both, but does not stretch the
    // heights, so spare room is left empty and not shared among the children.
    column->SetChildControlSize(0, true);
    column->SetChildControlSize(1, true);
    column->SetChildForceExpand(1, false);
    content.GetGameObject().AddComponent<ui::SizeToContent>()->SetFit(1, ui::FitMode::PreferredSize);
    auto scroll = object.AddComponent<ui::ScrollRect>();
    scroll->SetViewport(&viewport);
    scroll->SetContent(&content);
    scroll->SetHorizontal(false);
    scroll->SetMovement(ui::MovementType::Clamped);
    return *scroll;
}

// A button of the debug page: a light panel with a centred caption.
ui::Button& DebugButton(ui::RectTransform& rect, const std::string& caption) {
    Fill(rect, Color(0.25f, 0.27f, 0.3f, 1.0f));
    Label(Stretched(rect, "Caption"), caption, 42, Color::White());
    return *rect.GetGameObject().AddComponent<ui::Button>();
}

// The debug page: the console's records, a page at a time, and a detail view of one record. Both
// are permanent objects; the list shows itself while a Debug entry is the top page.
void BuildDebugPage(const AppSettings& settings, di::DiContainer& project) {
    // Takes its services from the project container at once, so that container must already be
    // installed. AppShell::Start sees to this by installing it before any scene is loaded.
    auto& list = MakeCanvas("Debug Page", AppShell::kDebugPageOrder, settings.CanvasScaling);
    auto& root = ui::RectOf(list.GetGameObject());
    Fill(Stretched(root, "Background"), kDebugBackground);
    auto& header = Place(Child(root, "Header"), {0, 1}, {1, 1}, {0.5f, 1}, {0, -56}, {-112, 112});
    // Each button takes half the header less 14 units and holds to its outer edge, which leaves a
    // gap of 28 between them. On a 1440-unit canvas the header is 1328 wide and each button 650.
    ui::Button& older = DebugButton(Place(Child(header, "Older"), {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {-14, 0}), "Older");
    ui::Button& newer = DebugButton(Place(Child(header, "Newer"), {0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-14, 0}), "Newer");

    // The height is the canvas less 504 and the centre lies 84 above the middle. That leaves 252 -
    // 84 = 168 at the top, where the header ends, and 252 + 84 = 336 at the bottom, 112 above the
    // bar.
    auto& viewport = Place(Child(root, "Viewport"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -28 + kBarHeight / 2},
                           {-112, -224 - kBarHeight - 56});
    auto& records = Child(viewport, "Records");
    auto& scroll = VerticalScroll(root.GetGameObject(), viewport, records, 8);

    // The detail view of one record, on a canvas of its own above the list.
    auto& detail = MakeCanvas("Debug Record", AppShell::kDebugPageOrder + 1, settings.CanvasScaling);
    auto& detailRoot = ui::RectOf(detail.GetGameObject());
    Fill(Stretched(detailRoot, "Background"), kDebugBackground);
    ui::Button& share = DebugButton(Place(Child(detailRoot, "Share"), {0, 1}, {1, 1}, {0.5f, 1}, {0, -56}, {-112, 112}), "Share");
    auto& time = Place(Child(detailRoot, "Time"), {0, 1}, {1, 1}, {0.5f, 1}, {0, -196}, {-112, 56});
    ui::Text& timeText = Label(time, {}, 38, kDebugDimText, text::HorizontalAlignment::Left);
    // The same reckoning: 588 units less than the canvas and 14 below its middle gives 308 free at
    // the top, 56 under the time line, and 280 at the bottom, 56 above the bar.
    auto& body = Place(Child(detailRoot, "Body"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -126 + kBarHeight / 2},
                       {-112, -364 - kBarHeight});
    auto& bodyContent = Child(body, "Content");
    // The body serves as both the scroll view's object and its viewport, unlike the list, whose
    // scroll view sits on the canvas root.
    auto& bodyScroll = VerticalScroll(body.GetGameObject(), body, bodyContent, 28);
    const auto wrapped = [](ui::RectTransform& parent, const std::string& name, Color color) -> ui::Text& {
        auto& label = Label(Child(parent, name), {}, 42, color, text::HorizontalAlignment::Left);
        // Undoes what Label sets, because both texts become buttons further down and must be hit
        // themselves.
        label.SetRaycastTarget(true);
        return label;
    };
    ui::Text& logText = wrapped(bodyContent, "Message", Color::White());
    ui::Text& stackText = wrapped(bodyContent, "Stack Trace", kDebugDimText);

    DebugPageLogView::Parts detailParts;
    detailParts.parentCanvas = &list;
    detailParts.canvas = &detail;
    detailParts.scrollRect = &bodyScroll;
    detailParts.shareButton = &share;
    detailParts.log = &logText;
    detailParts.time = &timeText;
    detailParts.stackTrace = &stackText;
    detailParts.logButton = logText.GetGameObject().AddComponent<ui::Button>().Get();
    detailParts.stackTraceButton = stackText.GetGameObject().AddComponent<ui::Button>().Get();
    // Has to exist and be set up before the list's view, which receives a pointer to it among its
    // parts.
    auto logView = detail.GetGameObject().AddComponent<DebugPageLogView>(detailParts);
    logView->Setup(project.Resolve<AppCommands>(), project.Resolve<AppBackCommandStack>());

    DebugPageView::Parts parts{&scroll, logView.Get(), &older, &newer};
    auto view = list.GetGameObject().AddComponent<DebugPageView>(parts);
    // The last argument is the factory for one row of the list. It captures nothing, so the view
    // may keep calling it after this function has returned.
    view->Setup(project.Resolve<AppNavigation>(), settings.DebugPage, project.Resolve<AppDebugConsole>(),
                [](engine::Transform& parent) {
                    auto entry = ui::MakeUiObject("Record", parent.GetGameObject().GetComponent<ui::RectTransform>().Get());
                    auto& rect = ui::RectOf(*entry);
                    // The scroll column sizes its children by their preferred height, so this is
                    // what gives each row its 84 units; a longer message is cut with an ellipsis.
                    entry->AddComponent<ui::LayoutElement>()->SetPreferredHeight(84);
                    ui::Text& text = Label(Stretched(rect, "Text"), {}, 38, Color::White(), text::HorizontalAlignment::Left);
                    text.SetOverflow(text::TextOverflow::Ellipsis);
                    entry->AddComponent<ui::RaycastCatchGraphic>();
                    auto button = entry->AddComponent<ui::Button>();
                    return entry->AddComponent<DebugPageLogEntry>(&text, button.Get());
                });
}

}  // namespace

// Held by a shared pointer so that the engine's build list and the scene-loaded callback can refer
// to it weakly and do nothing once the shell is gone.
class AppShell::Impl : public std::enable_shared_from_this<AppShell::Impl> {
public:
    explicit Impl(std::shared_ptr<const AppSettings> settings) : settings_(std::move(settings)) {}

    // Runs for both scenes. The order below matters: objects first, then the container's bindings,
    // then injection, and initialisation only when the engine reports the scene as loaded.
    void BuildScene(engine::Scene scene) {
        auto project = di::ProjectContext::Instance().Container();
        auto context = std::make_shared<di::SceneContext>(project);
        auto holder = engine::GameObject::Create("SceneContext");
        holder->AddComponent<SceneContextHolder>(context);
        // Weak, so that AppShell::Scene stops returning a container once the scene's context is
        // released. Building the next scene replaces it.
        scene_ = context;

        engine::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
        SceneContent content;
        auto background = engine::GameObject::Create("Background");
        auto camera = engine::GameObject::Create("Background Camera", engine::Ref<engine::Transform>(&background->GetTransform()));
        camera->AddComponent<BackgroundColorFill>(kBackgroundColor);
        content.injected.push_back(background->AddComponent<AppBackgroundColorCamera>(camera.Get()).Get());

        // The order of these calls does not decide what is drawn on top; the canvases' sorting
        // orders do. The debug page is built after the bar yet lies beneath it.
        BuildSections(content, *settings_);
        auto& pages = MakeCanvas("Pages", kPagesOrder, settings_->CanvasScaling);
        content.pageCanvas = engine::Ref<engine::Component>(&ui::RectOf(pages.GetGameObject()));
        BuildNavigationBar(content, *settings_);
        BuildDebugPage(*settings_, *project);
        BuildLoadingPage(content, *settings_);

        // The build index is all that tells the two scenes apart here. The flag for missing
        // templates belongs to the shell, so what the first scene reports is known to the second.
        context->Installers().push_back(std::make_shared<AppSceneInstaller>(
            settings_, content.pageCanvas, missingReported_, scene.BuildIndex() == Bootstrap::kMainSceneIndex));
        context->Install();
        // Must follow Install, since the components ask for services that the installers have only
        // just bound.
        for (auto* component : content.injected) context->Container()->Inject(*component);
        // Initialised once the scene is loaded and active, as start-up expects of its services:
        // the project first, then the scene, then the loading page's own container.
        auto loaded = std::make_shared<DisposablePtr>();
        std::weak_ptr<Impl> weak = shared_from_this();
        *loaded = engine::SceneManager::SceneLoaded().Subscribe(
            [weak, loaded, context, loading = content.loadingContext](engine::Scene, engine::LoadSceneMode) {
                // Ends the subscription on its first event, so that a later scene load does not
                // initialise this container again.
                if (*loaded) (*loaded)->Dispose();
                auto self = weak.lock();
                if (!self) return;
                // The project container outlives the scenes, so only the first scene to load
                // initialises it; the second finds the flag set and goes straight to its own.
                if (!self->projectInitialized_) {
                    self->projectInitialized_ = true;
                    di::ProjectContext::Instance().Initialize();
                }
                context->Initialize();
                if (loading) loading->Run(context->Container());
            });
    }

    std::shared_ptr<const AppSettings> settings_;
    std::shared_ptr<bool> missingReported_ = std::make_shared<bool>(false);
    std::weak_ptr<di::SceneContext> scene_;
    bool started_ = false;
    bool projectInitialized_ = false;
};

AppShell::AppShell(std::shared_ptr<const AppSettings> settings) : impl_(std::make_shared<Impl>(std::move(settings))) {
    // Weak because the build function stays in the engine's build list; a strong pointer there
    // would keep the shell's state alive after the shell itself.
    std::weak_ptr<Impl> weak = impl_;
    auto build = [weak](engine::Scene scene) {
        if (auto impl = weak.lock()) impl->BuildScene(scene);
    };
    // Bootstrap loads scenes by the fixed indices 0 and 1. If another scene was registered
    // earlier, the first call returns a different index and the constructor throws, without
    // registering the main scene.
    if (engine::SceneManager::AddToBuild(kBootstrapScene, build) != Bootstrap::kBootstrapSceneIndex ||
        engine::SceneManager::AddToBuild(kMainScene, build) != Bootstrap::kMainSceneIndex)
        throw std::logic_error("AppShell: the shell's scenes must be the first two of the build");
}

AppShell::~AppShell() { di::ProjectContext::ResetInstance(); }

void AppShell::Start() {
    if (impl_->started_) throw std::logic_error("AppShell: started twice");
    // Set before the installation, so a Start that fails halfway cannot be tried again on the same
    // shell.
    impl_->started_ = true;
    auto& project = di::ProjectContext::Instance();
    project.Installers().push_back(std::make_shared<AppProjectInstaller>(impl_->settings_));
    project.Install();
    // Comes last because building the scene resolves services from the project container installed
    // just above.
    engine::SceneManager::LoadSceneAsync(Bootstrap::kBootstrapSceneIndex);
}

std::shared_ptr<di::DiContainer> AppShell::Project() const {
    return impl_->started_ ? di::ProjectContext::Instance().Container() : nullptr;
}

std::shared_ptr<di::DiContainer> AppShell::Scene() const {
    // The context is locked for the length of the call only. A caller who keeps the returned
    // container does not keep the scene, whose end disposes the context.
    auto scene = impl_->scene_.lock();
    return scene ? scene->Container() : nullptr;
}

}  // namespace korvan::app
