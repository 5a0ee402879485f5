#pragma once
// The app-wide navigation model: the current section of the navigation bar and the one stack of
// pages shown over it. Every screen above the sections (app pages, the viewer, editor and heatmaps
// and their menus, the loading overlay) is an entry here; what shows, what takes input, whether
// the bar shows and what back does are all derived from it by observers.
//
// One project-level instance for the whole run; main thread only, nothing locked. Each change is
// announced synchronously inside the call that makes it; an observer may change the stack from
// inside a notification, and that nested change is applied and announced before the outer call
// returns. A failure of an observer reaches the caller of the change.

#include <functional>
#include <memory>

#include "backend/seams/AppNavigationPage.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

class AppNavigation {
public:
    using PagePredicate = std::function<bool(const AppNavigationPagePtr&)>;

    AppNavigation() = default;
    AppNavigation(const AppNavigation&) = delete;
    AppNavigation& operator=(const AppNavigation&) = delete;

    // Home at start; written by the section controller and the back controller.
    rx::ReactiveProperty<AppSections> CurrentSection{AppSections::Home};

    // Bottom entry first, top entry last.
    const rx::ReactiveCollection<AppNavigationPagePtr>& PageStack() const { return pageStack_; }
    // The last entry; null when the stack is empty.
    AppNavigationPagePtr TopPage() const;
    bool CheckInStack(const AppNavigationPagePtr& page) const;

    // Appends without a duplicate check: the same entry pushed twice is on the stack twice.
    void AddToStack(AppNavigationPagePtr page);
    // Removes the entry's first occurrence, if any, then appends it: two announced changes.
    void AddToStackOrMoveToTop(AppNavigationPagePtr page);
    // The first occurrence, wherever it is; the entries above keep their order.
    bool RemoveFromStack(const AppNavigationPagePtr& page);
    // False, with nothing changed, on an empty stack.
    bool PopStack();
    // Pops while the top is not `page`, one change per removal. True when `page` is on top; false
    // when the stack ran empty (the entry was not on it, so every page was removed).
    bool PopStackUntil(const AppNavigationPagePtr& page);
    bool PopStackUntil(const PagePredicate& isTarget);
    // Every entry in one reset change.
    void ClearStack();

    // The streams below start, where they start with a value, with the state at subscription;
    // they follow every change and never complete.

    // One value per addition, removal, move and reset.
    rx::Observable<rx::Unit> ObserveStackChanges() const;
    // The top entry (null when empty), consecutive repeats of the same entry suppressed.
    rx::Observable<AppNavigationPagePtr> ObserveTopPage() const;
    rx::Observable<bool> ObserveIsTopPage(const AppNavigationPagePtr& page) const;
    // Index from the bottom (0), -1 when absent.
    rx::Observable<int> ObserveStackPosition(const AppNavigationPagePtr& page) const;
    rx::Observable<bool> ObserveStackContains(const AppNavigationPagePtr& page) const;
    // Whether any entry satisfies the condition.
    rx::Observable<bool> ObserveStackContains(const PagePredicate& matches) const;

    // Conditions used by many observers.
    static PagePredicate IsPage(AppPages kind);
    static PagePredicate IsViewerOrEditorPage();

private:
    // `compute()` now, then after every change; repeats suppressed.
    template <class T, class F>
    rx::Observable<T> ObserveState(F compute) const;

    rx::ReactiveCollection<AppNavigationPagePtr> pageStack_;
};

}  // namespace korvan::app
