#pragma once
// The flow behind every yes/no relation between the logged-in user and one item (a like, a
// bookmark, a subscription): the login check, the optimistic change of the stored record, the
// backend call, the rollback with its alert, and the analytics. The relation itself lives only in
// the flag of the record in its repository; each member says which commands, calls, texts and
// record fields it works with.
//
// Work enters through ToggleState (buttons and option sheets), which executes the member's set or
// unset app command; the controller's handlers of those commands do the rest. A second toggle
// while a request is pending reads the already changed flag and sends the opposite request; each
// request rolls back its own change on failure. Single, eager, project-level; main thread.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/buckets/FeedCardsBucket.h"
#include "backend/controllers/ContentAlerts.h"
#include "backend/records/FeedResponse.h"
#include "backend/seams/Analytics.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "backend/service/BackendUtility.h"
#include "platform/di/Lifecycle.h"
#include "platform/l10n/LocalizationParamsProviders.h"
#include "platform/native/Native.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Operators.h"

namespace korvan {

template <class T>
class AbstractBackendBooleanPropertyController : public di::IInitializable,
                                                 public IDisposable,
                                                 public l10n::ILocalizationParamsProvider {
public:
    using Item = std::shared_ptr<T>;

    AbstractBackendBooleanPropertyController(std::shared_ptr<AppCommands> appCommands,
                                             std::shared_ptr<app::AppNavigation> navigation,
                                             std::shared_ptr<AppBackendUserModel> backendUser,
                                             std::shared_ptr<app::IAnalyticsReporter> analytics,
                                             std::shared_ptr<FeedCardsBucket::Factory> bucketFactory)
        : _appCommands(std::move(appCommands)),
          _navigation(std::move(navigation)),
          _backendUser(std::move(backendUser)),
          _analytics(std::move(analytics)),
          _bucketFactory(std::move(bucketFactory)) {}
    ~AbstractBackendBooleanPropertyController() override { Release(); }

    void Initialize() override {
        _bucket = GetFeedCardsBucket(*_bucketFactory);
        AddTo(ObserveSetCommand().Subscribe([this](const Item& item) {
            if (item) OnSet(item);
        }),
              _disposables);
        AddTo(ObserveUnsetCommand().Subscribe([this](const Item& item) {
            if (item) OnUnset(item);
        }),
              _disposables);
    }

    void Dispose() override { Release(); }

    // Flips the relation of the item for the logged-in user, or asks for a login first (after
    // which the relation is set, never removed).
    void ToggleState(Item instance) {
        if (!instance) return;
        instance = GetMostUpToDateInstance(instance);
        const bool state = GetValueFromInstance(instance) && _backendUser->IsLoggedIn.Value();
        if (_backendUser->IsLoggedIn.Value()) {
            RunCommand(instance, state);
            return;
        }
        Report(SetInteractionNameForAnalytics() + "NotLoggedIn", instance);
        native::Alert alert;
        OnLoginRequiredMessage(alert);
        // The continue button (the last one) gets the login action.
        if (!alert.Buttons.empty()) {
            alert.Buttons.back().Action = _guard.Wrap([this, instance, state] { StartLogin(instance, state); });
        }
        native::Native::Alerts().Show(std::move(alert));
    }

    // While a failure alert is on screen: the status code of an HTTP error for the status-code
    // parameter names; otherwise none.
    std::optional<std::string> GetParameterValue(std::string_view param) const override {
        if (!_exception || !BackendUtility::IsLocalizationParamHttpStatusCode(param)) return std::nullopt;
        return HttpStatusText(_exception);
    }

protected:
    virtual app::AnalyticsParameter GetParameterForAnalytics(const Item& instance) const = 0;
    virtual std::string InteractionNameForAnalytics() const = 0;
    virtual std::string SetInteractionNameForAnalytics() const = 0;
    virtual std::string UnsetInteractionNameForAnalytics() const = 0;
    // The personal feed to reset on every toggle, or none.
    virtual std::shared_ptr<FeedCardsBucket> GetFeedCardsBucket(FeedCardsBucket::Factory& factory) = 0;
    // The stored record for an item.
    virtual Item GetMostUpToDateInstance(const Item& instance) = 0;
    virtual rx::Observable<Item> ObserveSetCommand() const = 0;
    virtual void ExecuteSetCommand(const Item& instance) const = 0;
    virtual rx::Observable<Item> ObserveUnsetCommand() const = 0;
    virtual void ExecuteUnsetCommand(const Item& instance) const = 0;
    virtual rx::Observable<rx::Unit> SetBackendMethod(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> UnsetBackendMethod(const Guid& uuid) = 0;
    virtual bool GetValueFromInstance(const Item& instance) const = 0;
    // Writes the flag (and the member's counters) and stores the record.
    virtual void SetValueOnInstance(const Item& instance, bool value) = 0;
    // Title, body, a cancel button and a continue button (last).
    virtual void OnLoginRequiredMessage(native::Alert& alert) = 0;
    virtual bool IsTopPageRelatedToShowErrorMessage(const Item& instance, const app::AppNavigationPagePtr& topPage) = 0;
    virtual void OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) = 0;
    virtual void OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) = 0;
    virtual void OnSetSuccess(const Item& instance) {}
    virtual void OnSetFailed(const Item& instance, std::exception_ptr exception) {}
    virtual void OnUnsetSuccess(const Item& instance) {}
    virtual void OnUnsetFailed(const Item& instance, std::exception_ptr exception) {}

    // A failure alert's title and body: `stem`, the kind word, then "-Title" or "-Body"; its one
    // button `button`, without action.
    static void FillFailureAlert(native::Alert& alert, std::exception_ptr exception, const std::string& stem,
                                 const char* const (&kindWords)[3], const std::string& button) {
        const char* word = kindWords[static_cast<int>(KindOfFailure(exception))];
        alert.Title = AlertTerm(stem + word + "-Title");
        alert.Message = AlertTerm(stem + word + "-Body");
        alert.AddButton(native::AlertButtonRole::Positive, AlertTerm(button));
    }
    // The login prompt of `stem`: title, body, cancel and continue buttons.
    static void FillLoginPrompt(native::Alert& alert, const std::string& stem) {
        alert.Title = AlertTerm(stem + "Title");
        alert.Message = AlertTerm(stem + "Body");
        alert.AddButton(native::AlertButtonRole::Negative, AlertTerm(stem + "Cancel-Button"));
        alert.AddButton(native::AlertButtonRole::Positive, AlertTerm(stem + "Continue-Button"));
    }

    // The payload of `page` when it is a typed entry of exactly P.
    template <class P>
    static const P* PayloadOf(const app::AppNavigationPagePtr& page) {
        auto typed = app::AsTyped<P>(page);
        return typed ? &typed->Payload() : nullptr;
    }

    const std::shared_ptr<AppCommands> _appCommands;
    const std::shared_ptr<app::AppNavigation> _navigation;
    const std::shared_ptr<AppBackendUserModel> _backendUser;
    const std::shared_ptr<app::IAnalyticsReporter> _analytics;
    const std::shared_ptr<FeedCardsBucket::Factory> _bucketFactory;
    CompositeDisposable _disposables;
    std::shared_ptr<FeedCardsBucket> _bucket;
    std::exception_ptr _exception;  // the failure whose alert is on screen

    // The shared bucket of a personal feed of `type`.
    static std::shared_ptr<FeedCardsBucket> PersonalFeedBucket(FeedCardsBucket::Factory& factory, FeedTypes type) {
        return factory.Create(std::make_shared<FeedResponse>("", Guid::Empty(), type));
    }

private:
    void Release() {
        _guard.End();
        _disposables.Dispose();
        if (_registered) {
            l10n::LocalizationParamsProviders::Remove(this);
            _registered = false;
        }
        _exception = nullptr;
    }

    void Report(const std::string& step, const Item& instance) {
        _analytics->ReportEvent(InteractionNameForAnalytics(),
                                {app::AnalyticsParameter::FromEvent(step), GetParameterForAnalytics(instance)});
    }
    void Report(const std::string& step, const Item& instance, std::exception_ptr error) {
        _analytics->ReportEvent(InteractionNameForAnalytics(),
                                {app::AnalyticsParameter::FromEvent(step), GetParameterForAnalytics(instance),
                                 app::AnalyticsParameter::FromError(std::move(error))});
    }

    void StartLogin(const Item& instance, bool state) {
        Report(SetInteractionNameForAnalytics() + "LoginStart", instance);
        app::LoginPageParams params;
        params.OnLoginResult = _guard.Wrap([this, instance, state](bool loggedIn) {
            Report(SetInteractionNameForAnalytics() + (loggedIn ? "LoginSuccess" : "LoginFailed"), instance);
            if (loggedIn) RunCommand(instance, state);
        });
        _appCommands->OpenLogin.Execute(params);
    }

    void RunCommand(const Item& instance, bool state) {
        if (_bucket) _bucket->Reset().Execute(nullptr);
        if (state)
            ExecuteUnsetCommand(instance);
        else
            ExecuteSetCommand(instance);
    }

    // The top page exists, is numbered 100 or more and is not the loading page.
    bool IsTopPageViewer() const {
        auto top = _navigation->TopPage();
        return top && static_cast<int>(top->Page()) >= 100 && top->Page() != app::AppPages::Loading;
    }

    void OnSet(const Item& instance) { Change(instance, true); }
    void OnUnset(const Item& instance) { Change(instance, false); }

    void Change(const Item& instance, bool value) {
        if (GetValueFromInstance(instance) == value) return;
        SetValueOnInstance(instance, value);
        const bool isViewer = IsTopPageViewer();
        auto call = value ? SetBackendMethod(instance->Uuid()) : UnsetBackendMethod(instance->Uuid());
        AddTo(call.Take(1).Subscribe(
                  _guard.Wrap([this, instance, value](const rx::Unit&) {
                      if (value) {
                          Report(SetInteractionNameForAnalytics(), instance, nullptr);
                          OnSetSuccess(instance);
                      } else {
                          Report(UnsetInteractionNameForAnalytics(), instance, nullptr);
                          OnUnsetSuccess(instance);
                      }
                  }),
                  _guard.Wrap([this, instance, value, isViewer](std::exception_ptr e) {
                      if (value) {
                          Report(SetInteractionNameForAnalytics() + "Failed", instance, e);
                          SetValueOnInstance(instance, false);
                          OnSetFailed(instance, e);
                      } else {
                          // The unset failure is reported without its exception.
                          Report(UnsetInteractionNameForAnalytics() + "Failed", instance, nullptr);
                          SetValueOnInstance(instance, true);
                          OnUnsetFailed(instance, e);
                      }
                      ShowFailure(instance, e, isViewer, value);
                  })),
              _disposables);
    }

    bool IsTopPageStillCorrectToShowError(const Item& instance, bool isViewer) {
        auto top = _navigation->TopPage();
        if (isViewer && top && static_cast<int>(top->Page()) > 99) return true;
        return top && IsTopPageRelatedToShowErrorMessage(instance, top);
    }

    void ShowFailure(const Item& instance, std::exception_ptr e, bool isViewer, bool wasSet) {
        if (IsCancellation(e)) return;
        if (!IsTopPageStillCorrectToShowError(instance, isViewer)) return;
        // The texts may ask this controller for the status code while they are translated and
        // while the alert is on screen.
        if (!_registered) {
            l10n::LocalizationParamsProviders::AddFirst(this);
            _registered = true;
        }
        _exception = e;
        native::Alert alert;
        alert.OnDismissed(_guard.Wrap([this] { EndAlert(); }));
        try {
            if (wasSet)
                OnSetFailedErrorMessage(alert, e, instance);
            else
                OnUnsetFailedErrorMessage(alert, e, instance);
        } catch (...) {
            EndAlert();
            throw;
        }
        if (!IsAlertValid(alert)) {
            EndAlert();  // never shown, so never dismissed
            return;
        }
        native::Native::Alerts().Show(std::move(alert));
    }

    void EndAlert() {
        _exception = nullptr;
        if (_registered) {
            l10n::LocalizationParamsProviders::Remove(this);
            _registered = false;
        }
    }

    CallbackGuard _guard;
    bool _registered = false;
};

}  // namespace korvan
