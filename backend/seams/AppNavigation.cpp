/*
 * Keeps the pages in one reactive list and derives streams of state from its change events.
 * Pushes, removals and pops edit the list, and its add, remove, move and reset events are merged
 * into one signal. ObserveState recomputes a value from the live list on each signal, and the top,
 * position and containment streams build on it. Their lambdas hold a raw pointer to this object,
 * which must outlive the subscriptions.
 */
#include "backend/seams/AppNavigation.h"

#include <algorithm>

#include "platform/rx/Combining.h"
#include "platform/rx/Operators.h"

namespace korvan::app {

AppNavigationPagePtr AppNavigation::TopPage() const {
    return pageStack_.Count() == 0 ? nullptr : pageStack_[pageStack_.Count() - 1];
}

bool AppNavigation::CheckInStack(const AppNavigationPagePtr& page) const { return page && pageStack_.Contains(page); }

void AppNavigation::AddToStack(AppNavigationPagePtr page) { pageStack_.Add(std::move(page)); }

void AppNavigation::AddToStackOrMoveToTop(AppNavigationPagePtr page) {
    // Removing first matters for a page not yet on the stack: appended first, it would be taken
    // straight out again. [A, B, C] with A becomes [B, C], then [B, C, A].
    pageStack_.Remove(page);
    pageStack_.Add(std::move(page));
}

bool AppNavigation::RemoveFromStack(const AppNavigationPagePtr& page) { return pageStack_.Remove(page); }

bool AppNavigation::PopStack() {
    if (pageStack_.Count() == 0) return false;
    pageStack_.RemoveAt(pageStack_.Count() - 1);
    return true;
}

bool AppNavigation::PopStackUntil(const AppNavigationPagePtr& page) {
    // The lambda holds its own copy of the pointer, so the comparison outlasts a caller's
    // reference into a removed entry.
    return PopStackUntil([page](const AppNavigationPagePtr& top) { return top == page; });
}

bool AppNavigation::PopStackUntil(const PagePredicate& isTarget) {
    // The count is read anew on each pass because an observer may change the stack during a
    // removal.
    while (pageStack_.Count() > 0) {
        if (isTarget(TopPage())) return true;
        pageStack_.RemoveAt(pageStack_.Count() - 1);
    }
    return false;
}

void AppNavigation::ClearStack() { pageStack_.Clear(); }

rx::Observable<rx::Unit> AppNavigation::ObserveStackChanges() const {
    return rx::Merge(std::vector<rx::Observable<rx::Unit>>{
        pageStack_.ObserveAdd().AsUnitObservable(), pageStack_.ObserveRemove().AsUnitObservable(),
        pageStack_.ObserveMove().AsUnitObservable(), pageStack_.ObserveReset()});
}

template <class T, class F>
rx::Observable<T> AppNavigation::ObserveState(F compute) const {
    auto changes = ObserveStackChanges();
    return rx::Observable<T>::Create([changes, compute](const rx::ObserverPtr<T>& observer) -> DisposablePtr {
        observer->OnNext(compute());
        return changes.Select([compute](const rx::Unit&) { return compute(); }).Subscribe(observer);
    }).DistinctUntilChanged();
}

rx::Observable<AppNavigationPagePtr> AppNavigation::ObserveTopPage() const {
    return ObserveState<AppNavigationPagePtr>([this] { return TopPage(); });
}

rx::Observable<bool> AppNavigation::ObserveIsTopPage(const AppNavigationPagePtr& page) const {
    // Without the null test, a null page would count as top on an empty stack, where TopPage() is
    // null too.
    return ObserveState<bool>([this, page] { return page && TopPage() == page; });
}

rx::Observable<int> AppNavigation::ObserveStackPosition(const AppNavigationPagePtr& page) const {
    return ObserveState<int>([this, page] { return page ? pageStack_.IndexOf(page) : -1; });
}

rx::Observable<bool> AppNavigation::ObserveStackContains(const AppNavigationPagePtr& page) const {
    // A position going from 2 to 1 gives true twice; this second filter drops the repeat.
    return ObserveStackPosition(page).Select([](const int& index) { return index >= 0; }).DistinctUntilChanged();
}

rx::Observable<bool> AppNavigation::ObserveStackContains(const PagePredicate& matches) const {
    return ObserveState<bool>([this, matches] {
        return std::any_of(pageStack_.begin(), pageStack_.end(), [&](const AppNavigationPagePtr& p) { return matches(p); });
    });
}

AppNavigation::PagePredicate AppNavigation::IsPage(AppPages kind) {
    return [kind](const AppNavigationPagePtr& page) { return page && page->Page() == kind; };
}

AppNavigation::PagePredicate AppNavigation::IsViewerOrEditorPage() {
    return [](const AppNavigationPagePtr& page) { return IsViewerOrEditor(page); };
}

}  // namespace korvan::app
