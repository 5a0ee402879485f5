#pragma once
// Before restricted content may be shown again, the user proves to own the logged-in account by
// logging in once more: the check passes only for a login into the same account. The confirming
// login is never stored; the session and its tokens stay as they were. Single, eager; main thread.

#include <exception>
#include <memory>
#include <optional>

#include "app/commands/AppBackendUserModel.h"
#include "app/commands/AppCommands.h"
#include "app/restricted/AppRestrictedContentAnalytics.h"
#include "platform/di/Inject.h"
#include "platform/engine/Guid.h"
#include "platform/rx/ReplaySubject.h"

namespace korvan::app {

class AppRestrictedContentIdentityVerifier {
public:
    using Inject = di::Inject<AppCommands, AppBackendUserModel, AppRestrictedContentAnalytics>;
    AppRestrictedContentIdentityVerifier(std::shared_ptr<AppCommands> appCommands,
                                         std::shared_ptr<AppBackendUserModel> backendUser,
                                         std::shared_ptr<AppRestrictedContentAnalytics> analytics);

    // One Unit and completion when the identity is confirmed; an OperationCanceledException when
    // the user cancels or leaves the login page; a std::logic_error when the confirming login
    // carries no profile (it can prove nothing). While a check runs, its stream again; a late
    // subscriber still gets the result.
    rx::Observable<rx::Unit> VerifyIdentity();

private:
    void OnPromptContinue();
    void OnPromptCancel();
    void OnSuccess();
    void OnError(std::exception_ptr error);

    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppBackendUserModel> backendUser_;
    std::shared_ptr<AppRestrictedContentAnalytics> analytics_;
    std::optional<rx::ReplaySubject<rx::Unit>> subject_;  // the check in progress
    Guid userId_;
};

// The alert for a failed change of either restricted-content flag, its texts chosen by the kind
// of failure; nothing for a cancellation. Stateless.
class AppRestrictedContentErrorMessenger {
public:
    void ShowEnabledOnFailed(std::exception_ptr error, std::function<void()> onDismiss = {});
    void ShowEnabledOffFailed(std::exception_ptr error, std::function<void()> onDismiss = {});
    void ShowHiddenOnFailed(std::exception_ptr error, std::function<void()> onDismiss = {});
    void ShowHiddenOffFailed(std::exception_ptr error, std::function<void()> onDismiss = {});

private:
    // `prefix` is the operation's term prefix, "RestrictedContent-Enabled-On-Failed".
    static void Show(const std::string& prefix, std::exception_ptr error, std::function<void()> onDismiss);
};

}  // namespace korvan::app
