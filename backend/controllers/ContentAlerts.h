#pragma once
// Pieces shared by the content controllers and options menus: alert texts, the failure kinds that
// choose them, the user's own company, sheet entries and anchors, and a guard that keeps callbacks
// of alerts, sheets and login pages from reaching a controller that is gone. Main thread.

#include <exception>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/seams/AppBackendUserModel.h"
#include "platform/native/Alerts.h"
#include "platform/native/OptionsDialog.h"

namespace korvan {

// The translation of `term` for native alerts and sheets (global text parameters applied, no
// right-to-left fix); the term itself when it has no translation.
std::string AlertTerm(std::string_view term);
// `format` with every "{0}" replaced by `typeName`, then translated as AlertTerm.
std::string AlertTerm(std::string_view format, std::string_view typeName);

// What a failure alert tells apart: no connection, an HTTP error without an error record, and
// everything else (the server's error record, a missing failure, any other error).
enum class ContentFailureKind { NoInternet, HttpError, Other };
ContentFailureKind KindOfFailure(const std::exception_ptr& error);
// The kind's word in failure texts: "NoInternet", "HttpError" or "UnknownError".
const char* FailureKindWord(const std::exception_ptr& error);
// A cancelled operation: nothing is shown for it.
bool IsCancellation(const std::exception_ptr& error);
// The status code of an HTTP-error failure as a decimal text; none for any other failure.
std::optional<std::string> HttpStatusText(const std::exception_ptr& error);

// An alert worth showing: a title, a message and at least one button.
bool IsAlertValid(const native::Alert& alert);

// The logged-in user's company (the profile's CompanyId); the empty id without a profile.
Guid OwnCompanyOf(const AppBackendUserModel& user);

// Points the dialog's tablet popover at the element the user selected last (the tapped button);
// without one the dialog keeps its default anchor.
void AnchorAtSelectedElement(native::OptionsDialog& dialog);

// The entries of an options sheet while it is built: translated texts with their actions, in
// order. The dialog gets the texts; the chosen index runs the action at the same position.
class OptionsMenuItems {
public:
    void Add(std::string text, std::function<void()> action) {
        items_->emplace_back(std::move(text), std::move(action));
    }
    std::vector<std::string> Texts() const;
    void ApplyTo(native::OptionsDialog& dialog) const;

private:
    using Items = std::vector<std::pair<std::string, std::function<void()>>>;
    std::shared_ptr<Items> items_ = std::make_shared<Items>();
};

// Hands out callbacks that do nothing once the owner has ended it (on disposal).
class CallbackGuard {
public:
    template <class F>
    auto Wrap(F f) const {
        return [alive = std::weak_ptr<int>(alive_), f = std::move(f)](auto&&... args) {
            if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }
    void End() { alive_.reset(); }
    bool Ended() const { return !alive_; }

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace korvan
