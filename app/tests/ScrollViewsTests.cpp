/*
 * Exercises scroll animations and the components that extend a scroll view, using simulated
 * frames, taps and drags. Most tests build a `ListView`, add one component to it, then change
 * position, velocity or size and look at the result; nested dragging has a page of its own.
 * Components act on a frame or on the view's value event, so a test that moves the content by hand
 * has to call `RaiseValueChanged` or run a frame before checking. Normalised y is 1 at the top and
 * 0 at the bottom, while the content's own y grows as it moves up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/utils/ui/ScrollViews.h"
#include "platform/engine/Log.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/tests/UiFixture.h"

namespace korvan::app {
namespace {

using ui::tests::UiFixture;

// A vertical list: a 400 x 200 view over 400 x 600 of content, at the top, with a button in it.
struct ListView : UiFixture {
    ListView() : UiFixture(400, 400) {
        scroll = Add<ui::ScrollRect>(Root(), "scroll", 0, 0, 400, 200);
        viewport = Add<ui::Image>(ui::RectOf(scroll->GetGameObject()), "viewport", 0, 0, 400, 200);
        // Moves the pivot to the top left corner. The anchored position of 200, the view's height,
        // then makes up for it, so the viewport still covers the view.
        ui::RectOf(viewport->GetGameObject()).SetPivot({0, 1});
        ui::RectOf(viewport->GetGameObject()).SetAnchoredPosition({0, 200});
        // The usual list: the content hangs from the viewport's top edge, its local y is how far
        // it has moved up.
        content = &ui::RectOf(*ui::MakeUiObject("content", &ui::RectOf(viewport->GetGameObject())));
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        // The anchors stretch across the parent's width, so an x of 0 means the full 400.
        // Vertically they coincide, so 600 is the height itself, which leaves 600 - 200 = 400 of
        // travel.
        content->SetSizeDelta({0, 600});
        content->GetGameObject().AddComponent<ui::Image>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        button = Add<ui::Button>(*content, "button", 0, 0, 400, 600);
        button->GetGameObject().AddComponent<ui::Image>();
        // The handler captures `this`, so a `ListView` must not be copied or moved.
        clicking = button->Clicked().Subscribe([this] { ++clicks; });
        // Taps are tested against what the last frame drew, so one has to run before the first
        // tap.
        Frame();
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    // With 400 of travel, content moved up by 100 reads 0.75.
    float Y() const { return scroll->NormalizedPosition().y; }

    engine::Ref<ui::ScrollRect> scroll;
    engine::Ref<ui::Image> viewport;
    ui::RectTransform* content = nullptr;
    engine::Ref<ui::Button> button;
    int clicks = 0;
    DisposablePtr clicking;
};

// While an animation runs, a tap only stops it. The button fills the whole content, so a tap that
// got through would be counted.
TEST(ScrollToTests, ATapStopsTheAnimationWhereItIsAndReachesNothing) {
    ListView list;
    std::vector<float> raised;
    auto hearing = list.scroll->ValueChanged().Subscribe([&](Vector2 p) { raised.push_back(p.y); });
    auto handle = ScrollTo(*list.scroll, {0, 0});
    list.runtime.Tick(10);
    const float during = list.Y();
    EXPECT_LT(during, 1);
    EXPECT_GT(during, 0);
    EXPECT_FALSE(raised.empty()) << "every step raises the value";

    list.Tap({200, 100});
    EXPECT_EQ(list.clicks, 0) << "the tap that stopped it reached nothing";
    const float stopped = list.Y();
    // Enough frames for an animation that was still alive to move on, so an unchanged position
    // shows it has ended.
    list.runtime.Tick(60);
    EXPECT_EQ(list.Y(), stopped) << "stopped where it was, not jumped to the end";
    list.Tap({200, 100});
    EXPECT_EQ(list.clicks, 1) << "tapping works again";
    handle->Dispose();
}

// A view has one animation at a time: starting another takes over from the current position
// instead of finishing the first or jumping back.
TEST(ScrollToTests, RunsToItsTargetAndASecondStopsTheFirstWhereItIs) {
    ListView list;
    auto first = ScrollTo(*list.scroll, {0, 0}, TweenSettings{0, 1, tween::Ease::Linear});
    // 0.3 of a one-second linear run from 1 to 0, so the first stops at about 0.7.
    list.runtime.TickSeconds(0.3);
    auto second = ScrollTo(*list.scroll, {0, 1}, TweenSettings{0, 1, tween::Ease::Linear});
    const float from = list.Y();
    list.runtime.Tick();
    EXPECT_GE(list.Y(), from) << "the second starts where the first stopped, heading back up";
    EXPECT_LT(list.Y(), 1);
    // The handle belongs to the animation already replaced, yet disposing it ends the second one
    // too. Keep this in mind when holding on to old handles.
    first->Dispose();  // also stops the view's animation
    list.Frame();  // rays follow what the last frame drew
    list.Tap({200, 100});
    EXPECT_EQ(list.clicks, 1) << "the first handle's cancel restores tapping";

    auto third = ScrollTo(*list.scroll, {0, 0}, TweenSettings{0, 0.5f, tween::Ease::Linear});
    // Longer than the half second the animation takes, so it has ended by itself and not through a
    // tap or a dispose.
    list.runtime.TickSeconds(0.7);
    EXPECT_NEAR(list.Y(), 0, 1e-4);
    list.Tap({200, 100});
    EXPECT_EQ(list.clicks, 2) << "a finished animation gives tapping back";
}

// A horizontal carousel inside a vertical page.
struct CarouselPage : UiFixture {
    // The page content is 1200 high in a 400 view and starts at y = 400 - 1200 = -800, which lines
    // up the top edges. The carousel at 900 inside it lands at -800 + 900 = 100 on screen, where
    // the drags begin.
    CarouselPage() : UiFixture(400, 400) {
        page = Add<ui::ScrollRect>(Root(), "page", 0, 0, 400, 400);
        auto pageViewport = Add<ui::Image>(ui::RectOf(page->GetGameObject()), "page viewport", 0, 0, 400, 400);
        pageContent = &Place(ui::RectOf(*ui::MakeUiObject("page content", &ui::RectOf(pageViewport->GetGameObject()))),
                             0, -800, 400, 1200);
        pageContent->GetGameObject().AddComponent<ui::Image>();
        page->SetContent(pageContent);
        page->SetHorizontal(false);

        carousel = Add<ui::ScrollRect>(*pageContent, "carousel", 0, 900, 400, 200);  // on screen y 100..300
        auto viewport = Add<ui::Image>(ui::RectOf(carousel->GetGameObject()), "carousel viewport", 0, 0, 400, 200);
        carouselContent = &Place(ui::RectOf(*ui::MakeUiObject("cards", &ui::RectOf(viewport->GetGameObject()))), 0, 0, 1200, 200);
        carouselContent->GetGameObject().AddComponent<ui::Image>();
        carousel->SetContent(carouselContent);
        // The carousel moves sideways only and the page up and down only, so each drag has exactly
        // one view that can use it.
        carousel->SetVertical(false);
        carousel->GetGameObject().AddComponent<ScrollRectNested>();
        Frame();
    }
    // Presses at the first point, moves through the others and releases at the last. The path must
    // not be empty.
    void Drag(std::vector<Vector2> path) {
        Down(path.front());
        for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
        Up(path.back());
    }
    engine::Ref<ui::ScrollRect> page, carousel;
    ui::RectTransform *pageContent = nullptr, *carouselContent = nullptr;
};

// The direction of the drag decides which view moves. The first step is (10, 40) in the vertical
// case and (-40, 10) in the horizontal one, and the other view must stay exactly where it was.
TEST(ScrollRectNestedTests, ADragAcrossTheCarouselScrollsThePage) {
    struct Case {
        const char* drag;
        std::vector<Vector2> path;
        bool pageMoves, carouselMoves;
    } cases[] = {
        {"mostly vertical", {{200, 200}, {210, 240}, {215, 280}}, true, false},
        {"mostly horizontal", {{300, 200}, {260, 210}, {220, 215}}, false, true},
    };
    for (const auto& c : cases) {
        // A new page for each case, because the checks compare with the starting offsets of -800
        // and 0.
        CarouselPage view;
        view.Drag(c.path);
        EXPECT_EQ(view.pageContent->AnchoredPosition().y != -800, c.pageMoves) << c.drag;
        EXPECT_EQ(view.carouselContent->AnchoredPosition().x != 0, c.carouselMoves) << c.drag;
        EXPECT_TRUE(view.carousel->Enabled()) << c.drag << ": the carousel is on again after the drag";
        EXPECT_FALSE(view.carousel->IsDragging());
    }
}

// A quick drag adds its velocity to a build-up, and the view leaves with its end velocity plus
// that build-up. The second flick gives 500 + 300 = 800 built up and 350 + 800 = 1150 on leaving.
// A slow drag, a change of direction, or an end velocity against the drag clears the build-up, and
// the view keeps its plain end velocity.
TEST(ScrollRectAccelerationTests, QuickFlicksInOneDirectionAddUp) {
    ListView list;
    list.scroll->SetInertia(false);  // the content stays put: only the velocities are looked at
    auto scroll = list.scroll;
    auto acceleration = scroll->GetGameObject().AddComponent<ScrollRectAcceleration>();
    auto& ui = list;
    ui.Frame();
    struct Flick {
        const char* what;
        double seconds;  // from the press to the drag's end
        float dragVelocity, endVelocity;
        float leaves, builtUp;
    } flicks[] = {
        {"one quick flick", 0.1, 500, 400, 900, 500},
        {"a second the same way", 0.1, 300, 350, 1150, 800},
        {"the other way", 0.1, -200, -250, -250, 0},
        {"quick again", 0.1, -100, -120, -220, -100},
        {"a slow drag", 0.5, -300, -200, -200, 0},
        {"quick, but the view turned", 0.1, 300, -50, -50, 0},
    };
    ui::PointerEventData data;
    // The rows depend on their order: the build-up carries over from one to the next, so the
    // fourth starts from the 0 left by the third and ends at -100.
    for (const auto& f : flicks) {
        acceleration->OnPointerDown(data);
        acceleration->OnBeginDrag(data);
        // The velocity is set twice because it is read twice: during the drag for the build-up and
        // at its end for the final speed.
        scroll->SetVelocity({0, f.dragVelocity});
        acceleration->OnDrag(data);
        ui.runtime.TickSeconds(f.seconds);
        scroll->SetVelocity({0, f.endVelocity});
        acceleration->OnEndDrag(data);
        EXPECT_FLOAT_EQ(scroll->Velocity().y, f.leaves) << f.what;
        EXPECT_FLOAT_EQ(acceleration->AccumulatedVelocity().y, f.builtUp) << f.what;
    }

    // The last row left nothing built up, and with no time passing this drag counts as quick, so
    // exactly 400 is added.
    acceleration->OnPointerDown(data);
    scroll->SetVelocity({0, 400});
    acceleration->OnDrag(data);
    acceleration->OnEndDrag(data);
    ASSERT_EQ(acceleration->AccumulatedVelocity().y, 400);
    list.content->SetAnchoredPosition({0, -50});  // pulled past the top
    scroll->RaiseValueChanged();
    EXPECT_EQ(acceleration->AccumulatedVelocity().y, 0) << "reaching an end clears the build-up";
}

TEST(DisableScrollIfContentFitsTests, ScrollingIsOffWhileTheListFits) {
    ListView list;
    // 150 is less than the viewport's 200, so there is nothing to scroll.
    list.content->SetSizeWithCurrentAnchors(1, 150);
    // Starts out of place, so the check for 0 below proves that the component moves the content
    // back.
    list.content->SetAnchoredPosition({0, 30});
    list.Frame();
    // The vector is the normalised position to rest at while the content fits; y = 1 is the top.
    list.scroll->GetGameObject().AddComponent<ScrollRectDisableWhenContentFits>(Vector2(0, 1));
    list.Frame();
    EXPECT_FALSE(list.scroll->Enabled());
    EXPECT_EQ(list.content->AnchoredPosition().y, 0) << "put at the top";

    list.content->SetSizeWithCurrentAnchors(1, 900);  // items added
    list.Frame();
    EXPECT_FALSE(list.scroll->Enabled()) << "not in the frame the size changed";
    list.Frame();
    EXPECT_TRUE(list.scroll->Enabled()) << "one frame later";
}

// Content and viewport must both be there and be different objects, since the component compares
// their sizes. Otherwise it logs an error naming the part and leaves scrolling on.
TEST(DisableScrollIfContentFitsTests, AMissingOrSharedPartIsAnError) {
    struct Case {
        bool withContent, contentIsViewport;
        const char* message;
    } cases[] = {
        {false, false, "ScrollRect.content"},
        {true, true, "ScrollRect.viewport cannot be the same as ScrollRect.content"},
    };
    for (const auto& c : cases) {
        ListView list;
        if (!c.withContent) list.scroll->SetContent(nullptr);
        if (c.contentIsViewport) list.scroll->SetContent(&ui::RectOf(list.viewport->GetGameObject()));
        std::vector<std::string> errors;
        // Listens before the component is added, so an error raised while adding it is caught as
        // well.
        auto logging = Log::OnMessage([&](const LogMessage& m) {
            if (m.level >= LogLevel::Error) errors.push_back(m.text);
        });
        list.scroll->GetGameObject().AddComponent<DisableScrollIfContentFits>();
        list.Frame();
        ASSERT_EQ(errors.size(), 1u) << c.message;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_TRUE(list.scroll->Enabled()) << "the component does nothing";
    }
}

TEST(ScrollRectPreventClicksTests, ContentTakesNoTapsWhileTheViewIsFast) {
    ListView list;
    list.scroll->SetInertia(false);
    auto prevent = list.scroll->GetGameObject().AddComponent<ScrollRectPreventClicksWhileScrolling>();
    list.Frame();
    auto group = list.content->GetGameObject().GetComponent<ui::CanvasGroup>();
    ASSERT_TRUE(group) << "added to the content, which had none";
    // The limit is a speed of 10 along the axis the view scrolls: exactly 10 still takes taps,
    // -10.5 doesn't, as the sign is ignored. In the last row the 500 is sideways and has no effect
    // on a vertical list.
    struct Case {
        Vector2 velocity;
        bool blocks;
    } cases[] = {{{0, 0}, true}, {{0, 10}, true}, {{0, -10.5f}, false}, {{0, 300}, false}, {{500, 5}, true}};
    for (const auto& c : cases) {
        list.scroll->SetVelocity(c.velocity);
        list.Frame();
        EXPECT_EQ(group->BlocksRaycasts(), c.blocks) << c.velocity.x << ", " << c.velocity.y;
    }
}

TEST(StickyScrollItemTests, HeaderIsPinnedOnceItScrollsPastTheTopAndPushedUpByTheNext) {
    ListView list;
    auto header = [&](const char* name, float y) {
        // Hangs from the content's top edge, so a `y` of -200 puts the header 200 below the top.
        auto& rect = ui::RectOf(*ui::MakeUiObject(name, list.content));
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({0, 1});
        rect.SetAnchoredPosition({0, y});
        rect.SetSizeDelta({0, 50});
        return &rect;
    };
    auto container = [&](const char* name) { return &ui::RectOf(*ui::MakeUiObject(name, &list.Root())); };
    auto* second = header("second", -400);
    auto* secondPinned = container("second pinned");
    // The second header is created first because the first one's settings point to it as the one
    // that pushes.
    auto next = second->GetGameObject().AddComponent<StickyScrollItem>(StickyScrollItem::Settings{secondPinned});
    auto* first = header("first", -200);
    auto* firstPinned = container("first pinned");
    first->GetGameObject().AddComponent<StickyScrollItem>(StickyScrollItem::Settings{firstPinned, nullptr, next.Get()});
    list.Frame();
    // From here on the container's y is in the content's coordinates, the same as the headers'.
    EXPECT_EQ(firstPinned->ParentRect(), list.content) << "moved into the content";

    // The visible top is at minus the distance moved. The container takes the lower of that and
    // the header's place, but keeps its 50 of height above the next header at -400. At 250 this
    // gives -250; at 380 it would be -380, but -400 + 50 = -350 holds it higher.
    struct Case {
        float moved;   // how far the content has moved up
        float pinned;  // local y of the first header's container
    } cases[] = {
        {0, -200},    // in place while the header is below the top
        {150, -200},
        {250, -250},  // at the top of the visible area
        {380, -350},  // the next header, 20 below, pushes it up by 30
    };
    for (const auto& c : cases) {
        list.content->SetAnchoredPosition({0, c.moved});
        list.scroll->RaiseValueChanged();
        EXPECT_FLOAT_EQ(firstPinned->GetTransform().LocalPosition().y, c.pinned) << c.moved;
    }
    // The container is a sibling of the header and not its child, so hiding the header doesn't
    // hide it by itself; the component has to pass the change on.
    first->GetGameObject().SetActive(false);
    EXPECT_FALSE(firstPinned->GetGameObject().ActiveSelf()) << "hidden with its header";
    first->GetGameObject().SetActive(true);
    EXPECT_TRUE(firstPinned->GetGameObject().ActiveSelf());
}

TEST(ScrollRectDecorationTests, IndicatorFadesNearTheEndAndTopBarShowsOnceTheHeaderIsOut) {
    ListView list;
    auto indicator = ui::MakeUiObject("more", &list.Root());
    indicator->AddComponent<ScrollRectMoreContentIndicator>(ScrollRectMoreContentIndicator::Settings{
        ScrollRectMoreContentIndicator::BehaviourTypes::Fade, ScrollRectMoreContentIndicator::ContentLocations::Bottom,
        list.scroll.Get(), 100, 50});
    auto bar = ui::MakeUiObject("bar");
    auto barCanvas = bar->AddComponent<ui::Canvas>();
    auto header = &ui::RectOf(*ui::MakeUiObject("header", list.content));
    header->SetAnchorMin({0, 1});
    header->SetAnchorMax({1, 1});
    header->SetPivot({0, 1});
    header->SetAnchoredPosition({0, -50});
    // Top at -50 and 150 high, so the header is out of view once the content has moved up by 200,
    // which is at y = 0.5.
    header->SetSizeDelta({0, 150});  // its bottom 200 below the content's top
    bar->AddComponent<ScrollRectTopBar>(barCanvas.Get(), list.scroll.Get(), header, 0.0f);
    list.Frame();
    EXPECT_FALSE(barCanvas->Enabled()) << "the header is in view";

    struct Case {
        float y;      // normalised position; the content has moved up 400 (1 - y)
        float alpha;  // of the indicator: 1 - (100 - 600 y) / 50 near the end
        bool bar;     // shown once moved by 200 or more
    } cases[] = {{1, 1, false}, {0.6f, 1, false}, {0.5f, 1, true}, {0.1f, 0.2f, true}, {0, 0, true}};
    // The alpha is kept between 0 and 1. At y = 0.1 the distance is 60, giving 1 - 40 / 50 = 0.2;
    // at 0.5 it is 300, well past the 100 where fading starts; at 0 the formula gives -1, shown as
    // 0. The bar appears at exactly 200 moved, so 0.5 counts but 0.6, which is 160, doesn't.
    for (const auto& c : cases) {
        list.scroll->SetNormalizedPosition({0, c.y});
        list.scroll->RaiseValueChanged();
        list.Frame();
        // The test adds no canvas group to the indicator, so finding one shows that the component
        // supplies its own.
        auto group = indicator->GetComponent<ui::CanvasGroup>();
        ASSERT_TRUE(group);
        EXPECT_NEAR(group->Alpha(), c.alpha, 1e-4) << c.y;
        EXPECT_EQ(barCanvas->Enabled(), c.bar) << c.y;
    }
}

}  // namespace
}  // namespace korvan::app
