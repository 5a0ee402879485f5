// The page stack: identity of entries, the order of its changes and what its streams report.

#include <gtest/gtest.h>

#include <vector>

#include "backend/seams/AppNavigation.h"
#include "backend/seams/PageParams.h"

namespace korvan::app {
namespace {

// Each call makes a new entry, so two pages of the same kind are still different entries to the
// stack.
AppNavigationPagePtr Page(AppPages kind = AppPages::Detail) { return std::make_shared<AppNavigationPage>(kind); }

// Collects what a stream reports from the moment of subscribing, including the current value if
// the stream replays it. The callback writes through `this`, so a recorder must stay where it was
// constructed.
template <class T>
struct Recorder {
    // Declared before the subscription on purpose: a value delivered while subscribing is pushed
    // into this vector during construction, so the vector must already exist. It also outlives the
    // subscription on destruction.
    std::vector<T> values;
    DisposablePtr subscription;
    explicit Recorder(const rx::Observable<T>& stream)
        : subscription(stream.Subscribe([this](const T& v) { values.push_back(v); })) {}
};

// The entries from the bottom of the stack to the top.
std::vector<AppNavigationPagePtr> Stack(const AppNavigation& nav) { return nav.PageStack().Items(); }

TEST(AppNavigationTests, AFreshModelIsEmptyInTheHomeSection) {
    AppNavigation nav;
    auto x = Page();
    EXPECT_EQ(nav.TopPage(), nullptr);
    EXPECT_EQ(nav.CurrentSection.Value(), AppSections::Home);
    // These streams report their current value at once, so each recorder holds one value without
    // any change to the stack. An absent page has position -1.
    Recorder top(nav.ObserveTopPage());
    Recorder position(nav.ObserveStackPosition(x));
    Recorder contains(nav.ObserveStackContains(x));
    EXPECT_EQ(top.values, std::vector<AppNavigationPagePtr>{nullptr});
    EXPECT_EQ(position.values, std::vector<int>{-1});
    EXPECT_EQ(contains.values, std::vector<bool>{false});
}

TEST(AppNavigationTests, RemovingAPageBelowKeepsTheTopAndMovesPositions) {
    AppNavigation nav;
    auto a = Page(), b = Page();
    nav.AddToStack(a);
    nav.AddToStack(b);
    Recorder top(nav.ObserveTopPage());
    Recorder position(nav.ObserveStackPosition(b));
    EXPECT_TRUE(nav.RemoveFromStack(a));
    EXPECT_EQ(Stack(nav), std::vector{b});
    // The one value is from subscribing; removing a page underneath does not report the same top
    // again.
    EXPECT_EQ(top.values, std::vector{b});
    // Positions count from the bottom: b stood at 1 above a and drops to 0 when a goes.
    EXPECT_EQ(position.values, (std::vector<int>{1, 0}));
    // Removing an entry that is no longer there changes nothing and answers false.
    EXPECT_FALSE(nav.RemoveFromStack(a));
}

TEST(AppNavigationTests, MoveToTopIsARemovalThenAnAddition) {
    {
        AppNavigation nav;
        auto a = Page(), b = Page();
        nav.AddToStack(a);
        nav.AddToStack(b);
        Recorder top(nav.ObserveTopPage());
        nav.AddToStackOrMoveToTop(a);
        EXPECT_EQ(Stack(nav), (std::vector{b, a}));
        // Taking a out from below leaves b on top, so the top stream hears nothing until a is
        // added again.
        EXPECT_EQ(top.values, (std::vector{b, a}));
    }
    {
        AppNavigation nav;
        auto a = Page(), b = Page();
        nav.AddToStack(a);
        nav.AddToStack(b);
        Recorder top(nav.ObserveTopPage());
        Recorder changes(nav.ObserveStackChanges());
        nav.AddToStackOrMoveToTop(b);
        EXPECT_EQ(Stack(nav), (std::vector{a, b}));
        // Moving the page that is already on top is not a no-op. Removing b uncovers a, and adding
        // b covers it again, so observers of the top briefly see a.
        EXPECT_EQ(top.values, (std::vector{b, a, b}));
        // One change for the removal and one for the addition.
        EXPECT_EQ(changes.values.size(), 2u);
    }
}

TEST(AppNavigationTests, EntriesAreComparedByIdentityNotByKind) {
    AppNavigation nav;
    auto first = Page(AppPages::Loading), second = Page(AppPages::Loading);
    nav.AddToStack(first);
    nav.AddToStack(second);
    nav.AddToStack(first);  // no duplicate check
    EXPECT_EQ(nav.PageStack().Count(), 3);
    EXPECT_TRUE(nav.RemoveFromStack(second));
    // The same entry may be in the stack twice. Removing the second page leaves both copies of the
    // first, although all three are of the Loading kind.
    EXPECT_EQ(Stack(nav), (std::vector{first, first}));
    EXPECT_TRUE(nav.CheckInStack(first));
    EXPECT_FALSE(nav.CheckInStack(second));
}

TEST(AppNavigationTests, PopUntilAnAbsentEntryEmptiesTheStackOneRemovalAtATime) {
    AppNavigation nav;
    auto a = Page(), b = Page(), c = Page(), absent = Page();
    for (const auto& p : {a, b, c}) nav.AddToStack(p);
    Recorder changes(nav.ObserveStackChanges());
    Recorder top(nav.ObserveTopPage());
    // The target is looked for by popping, not checked beforehand, so a wrong target costs the
    // whole stack. The false result comes after the entries are gone.
    EXPECT_FALSE(nav.PopStackUntil(absent));
    EXPECT_EQ(nav.PageStack().Count(), 0);
    EXPECT_EQ(changes.values.size(), 3u);
    // Each removal shows the next page below as the top, ending with null for the empty stack.
    EXPECT_EQ(top.values, (std::vector<AppNavigationPagePtr>{c, b, a, nullptr}));

    for (const auto& p : {a, b, c}) nav.AddToStack(p);
    EXPECT_TRUE(nav.PopStackUntil(a));
    EXPECT_EQ(Stack(nav), std::vector{a});
    EXPECT_TRUE(nav.PopStackUntil(a));  // already on top: nothing removed
    EXPECT_EQ(Stack(nav), std::vector{a});
    // One entry is left here, so two pops in a row cannot both succeed.
    EXPECT_FALSE(nav.PopStack() && nav.PopStack());
}

TEST(AppNavigationTests, ClearIsOneResetChange) {
    AppNavigation nav;
    auto a = Page(), b = Page();
    nav.AddToStack(a);
    nav.AddToStack(b);
    Recorder changes(nav.ObserveStackChanges());
    Recorder containsA(nav.ObserveStackContains(a));
    nav.ClearStack();
    // Two entries go in a single change, unlike PopStackUntil, which reports each removal. An
    // observer that counts removals alone would miss a clear.
    EXPECT_EQ(changes.values.size(), 1u);
    EXPECT_EQ(containsA.values, (std::vector<bool>{true, false}));
}

TEST(AppNavigationTests, ConditionStreamsFollowTheWholeStack) {
    AppNavigation nav;
    auto loading = Page(AppPages::Loading), detail = Page(AppPages::Detail);
    Recorder anyLoading(nav.ObserveStackContains(AppNavigation::IsPage(AppPages::Loading)));
    Recorder detailOnTop(nav.ObserveIsTopPage(detail));
    nav.AddToStack(loading);
    nav.AddToStack(detail);  // a loading entry below a page still counts
    nav.RemoveFromStack(loading);
    // The three values are the empty stack, the loading page pushed, and the loading page removed.
    // Pushing the detail page left the condition true, so it was not reported again.
    EXPECT_EQ(anyLoading.values, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(detailOnTop.values, (std::vector<bool>{false, true}));
}

TEST(AppNavigationTests, AnObserverMayChangeTheStackInsideANotification) {
    AppNavigation nav;
    auto loading = Page(AppPages::Loading), page = Page();
    nav.AddToStack(loading);
    auto removeLoading = nav.PageStack().ObserveCountChanged().Subscribe([&](const int& count) {
        // The removal brings the count to 1, which does not match, so the observer does not act on
        // its own change.
        if (count == 2) nav.RemoveFromStack(loading);
    });
    Recorder top(nav.ObserveTopPage());
    nav.AddToStack(page);
    EXPECT_EQ(Stack(nav), std::vector{page});  // the nested removal happened before the call returned
    // The top goes straight from the loading page to the new one; the nested removal below it adds
    // no further value.
    EXPECT_EQ(top.values, (std::vector{loading, page}));
}

TEST(AppNavigationTests, ViewerOrEditorMeansOnlyTheThreeScenePages) {
    struct Case { AppPages page; bool expected; };
    const Case cases[] = {{AppPages::Viewer, true},     {AppPages::Editor, true},   {AppPages::Heatmaps, true},
                          {AppPages::ViewerMenu, false}, {AppPages::Loading, false}, {AppPages::HeatmapsSettings, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.page));
        EXPECT_EQ(IsViewerOrEditor(c.page), c.expected);
        // The overload for an entry must agree with the one for its kind, and below it answers
        // false for a null entry, such as the top of an empty stack.
        EXPECT_EQ(IsViewerOrEditor(Page(c.page)), c.expected);
    }
    EXPECT_FALSE(IsViewerOrEditor(AppNavigationPagePtr()));
}

TEST(AppNavigationTests, EntriesDescribeThemselves) {
    EXPECT_EQ(Page(AppPages::Loading)->ToString(), "[AppNavigationPage: Loading]");
    TypedAppNavigationPage<std::string> search(AppPages::CodeSearch, "abc", NavigationMenuBehaviour::Show);
    // The payload is appended to the text for a typed entry; an entry without one shows its kind
    // alone.
    EXPECT_EQ(search.ToString(), "[AppNavigationPage: CodeSearch, payload:abc]");
    EXPECT_EQ(search.Payload(), "abc");
}

}  // namespace
}  // namespace korvan::app
