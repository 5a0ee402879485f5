#pragma once
// One entry of the page stack. Entries are reference objects made by whoever pushes them, held as
// shared pointers and compared by identity only: two entries of the same page kind are different
// entries, and a caller that wants to remove its page later keeps the pointer it pushed.

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "backend/seams/AppPages.h"
#include "platform/engine/TypeName.h"

namespace korvan::app {

class AppNavigationPage {
public:
    explicit AppNavigationPage(AppPages page, NavigationMenuBehaviour navMenuBehaviour = NavigationMenuBehaviour::Show)
        : page_(page), navMenuBehaviour_(navMenuBehaviour) {}
    virtual ~AppNavigationPage() = default;
    AppNavigationPage(const AppNavigationPage&) = delete;
    AppNavigationPage& operator=(const AppNavigationPage&) = delete;

    AppPages Page() const { return page_; }
    NavigationMenuBehaviour NavMenuBehaviour() const { return navMenuBehaviour_; }

    // "[AppNavigationPage: Detail]"; typed entries add ", payload:..." before the bracket.
    virtual std::string ToString() const { return "[AppNavigationPage: " + app::ToString(page_) + "]"; }

private:
    const AppPages page_;
    const NavigationMenuBehaviour navMenuBehaviour_;
};

using AppNavigationPagePtr = std::shared_ptr<AppNavigationPage>;

namespace detail {

// The text of a payload for the entry's text form: strings as they are, records by their own
// ToString, missing pointers as "null", anything else by its type's name.
template <class T>
std::string PayloadText(const T& payload) {
    if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(payload);
    } else if constexpr (requires { payload.ToString(); }) {
        return payload.ToString();
    } else if constexpr (requires { payload.get(); *payload; }) {
        if (!payload) return "null";
        return PayloadText(*payload);
    } else {
        return korvan::TypeName<T>();
    }
}

}  // namespace detail

// The typed entry: a page with the data its view is built from. The page's factory gets the entry
// and the page's own container binds it under both its types.
template <class T>
class TypedAppNavigationPage final : public AppNavigationPage {
public:
    TypedAppNavigationPage(AppPages page, T payload, NavigationMenuBehaviour navMenuBehaviour)
        : AppNavigationPage(page, navMenuBehaviour), payload_(std::move(payload)) {}

    const T& Payload() const { return payload_; }

    std::string ToString() const override {
        return "[AppNavigationPage: " + app::ToString(Page()) + ", payload:" + detail::PayloadText(payload_) + "]";
    }

private:
    const T payload_;
};

// The typed entry when `page` is one with a payload of type T, else null.
template <class T>
std::shared_ptr<TypedAppNavigationPage<T>> AsTyped(const AppNavigationPagePtr& page) {
    return std::dynamic_pointer_cast<TypedAppNavigationPage<T>>(page);
}

inline bool IsViewerOrEditor(const AppNavigationPagePtr& page) { return page && IsViewerOrEditor(page->Page()); }

}  // namespace korvan::app
