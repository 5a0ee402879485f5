#pragma once
// Action objects: each carries out one action record of a space. The space's action factory makes
// them; a spot's click controller, the tracked-picture spot and the portal spots run them. Actions
// that need the host application go through the handler managers; the others work on the space
// model, its spot models or the isolate controller. Main thread only.

#include <memory>
#include <string>
#include <tuple>

#include "core/actions/ActionHandlerManagers.h"
#include "core/data/ActionResponse.h"
#include "core/data/IsolateSpotActionResponse.h"
#include "core/data/OpenUrlActionResponse.h"
#include "core/data/QuestionActionResponse.h"
#include "core/data/SpaceSwitchActionResponse.h"
#include "core/data/ToggleSpotsActionResponse.h"
#include "core/data/ToggleSpotsOverruleActionResponse.h"
#include "core/data/UnisolateSpotActionResponse.h"
#include "platform/di/Inject.h"

namespace korvan {

class ISpotModel;
class SpaceModel;
class IsolateSpotController;

class IAction {
public:
    virtual ~IAction() = default;
    // `spot`: the spot model that triggered the action. A missing host handler fails here.
    virtual void Execute(const std::shared_ptr<ISpotModel>& spot) = 0;
};

// The factory of one record class, bound once per space: makes TAction from a record and the
// space's collaborators TDeps, injected here.
template <typename TAction, typename TRecord, typename... TDeps>
class ActionFactoryOf {
public:
    using Inject = di::Inject<TDeps...>;
    explicit ActionFactoryOf(std::shared_ptr<TDeps>... deps) : deps_(std::move(deps)...) {}
    std::shared_ptr<IAction> Create(const std::shared_ptr<TRecord>& record) const {
        return std::apply([&](const auto&... deps) { return std::make_shared<TAction>(record, deps...); }, deps_);
    }

private:
    std::tuple<std::shared_ptr<TDeps>...> deps_;
};

// Whether a link may leave the space: http, https or the app's own scheme.
bool IsOpenableActionUrl(const std::string& url);

class OpenUrlAction final : public IAction {
public:
    using Factory = ActionFactoryOf<OpenUrlAction, OpenUrlActionResponse, IOpenUrlActionHandlerManager>;
    OpenUrlAction(const std::shared_ptr<OpenUrlActionResponse>& record,
                  std::shared_ptr<IOpenUrlActionHandlerManager> manager);
    // A link of any other scheme never reaches the handler: it is refused with a log line.
    void Execute(const std::shared_ptr<ISpotModel>& spot) override;

private:
    std::string url_;
    std::shared_ptr<IOpenUrlActionHandlerManager> manager_;
};

class SpaceSwitchAction final : public IAction {
public:
    using Factory = ActionFactoryOf<SpaceSwitchAction, SpaceSwitchActionResponse, ISpaceSwitchManager>;
    SpaceSwitchAction(std::shared_ptr<SpaceSwitchActionResponse> record, std::shared_ptr<ISpaceSwitchManager> manager);
    void Execute(const std::shared_ptr<ISpotModel>& spot) override;

private:
    std::shared_ptr<SpaceSwitchActionResponse> record_;
    std::shared_ptr<ISpaceSwitchManager> manager_;
};

// Hides the "off" spots, then shows the "on" spots: a spot in both lists ends up shown. Ids
// without a spot are skipped.
class ToggleSpotsAction final : public IAction {
public:
    using Factory = ActionFactoryOf<ToggleSpotsAction, ToggleSpotsActionResponse, SpaceModel>;
    ToggleSpotsAction(std::shared_ptr<ToggleSpotsActionResponse> record, std::shared_ptr<SpaceModel> space);
    void Execute(const std::shared_ptr<ISpotModel>& spot) override;

private:
    std::shared_ptr<ToggleSpotsActionResponse> record_;
    std::shared_ptr<SpaceModel> space_;
};

// As ToggleSpotsAction, through the spots' overrule instead of their own visibility.
class ToggleSpotsOverruleAction final : public IAction {
public:
    using Factory = ActionFactoryOf<ToggleSpotsOverruleAction, ToggleSpotsOverruleActionResponse, SpaceModel>;
    ToggleSpotsOverruleAction(std::shared_ptr<ToggleSpotsOverruleActionResponse> record,
                              std::shared_ptr<SpaceModel> space);
    void Execute(const std::shared_ptr<ISpotModel>& spot) override;

private:
    std::shared_ptr<ToggleSpotsOverruleActionResponse> record_;
    std::shared_ptr<SpaceModel> space_;
};

class IsolateSpotAction final : public IAction {
public:
    using Factory = ActionFactoryOf<IsolateSpotAction, IsolateSpotActionResponse, IsolateSpotController>;
    IsolateSpotAction(std::shared_ptr<IsolateSpotActionResponse> record,
                      std::shared_ptr<IsolateSpotController> controller);
    void Execute(const std::shared_ptr<ISpotModel>& spot) override;

private:
    std::shared_ptr<IsolateSpotActionResponse> record_;
    std::shared_ptr<IsolateSpotController> controller_;
};

class UnisolateSpotAction final : public IAction {
public:
    using Factory = ActionFactoryOf<UnisolateSpotAction, UnisolateSpotActionResponse, IsolateSpotController>;
    UnisolateSpotAction(std::shared_ptr<UnisolateSpotActionResponse> record,
                        std::shared_ptr<IsolateSpotController> controller);
    void Execute(const std::shared_ptr<ISpotModel>& spot) override;

private:
    std::shared_ptr<UnisolateSpotActionResponse> record_;
    std::shared_ptr<IsolateSpotController> controller_;
};

// Asks the host to show the question. The record is shared: with RandomizeAnswers every new
// action reshuffles the same answer list in place.
class QuestionAction final : public IAction {
public:
    using Factory = ActionFactoryOf<QuestionAction, QuestionActionResponse, IQuestionActionHandlerManager, SpaceModel>;
    QuestionAction(std::shared_ptr<QuestionActionResponse> record, std::shared_ptr<IQuestionActionHandlerManager> manager,
                   std::shared_ptr<SpaceModel> space);
    // The host calls back with the final answer: the finished "off" spots are hidden, the "on"
    // spots shown, then OnAnswered fires.
    void Execute(const std::shared_ptr<ISpotModel>& spot) override;

private:
    std::shared_ptr<QuestionActionResponse> record_;
    std::shared_ptr<IQuestionActionHandlerManager> manager_;
    std::shared_ptr<SpaceModel> space_;
};

// The space's factory from an action record to an action.
class ActionFactory {
public:
    virtual ~ActionFactory() = default;
    // None for no record, and for a record of a class it does not know (with a warning).
    virtual std::shared_ptr<IAction> Create(const std::shared_ptr<ActionResponse>& record) const = 0;
};

class CustomActionFactory final : public ActionFactory {
public:
    using Interfaces = di::Interfaces<ActionFactory>;
    using Inject = di::Inject<OpenUrlAction::Factory, SpaceSwitchAction::Factory, ToggleSpotsAction::Factory,
                              ToggleSpotsOverruleAction::Factory, IsolateSpotAction::Factory,
                              UnisolateSpotAction::Factory, QuestionAction::Factory>;
    CustomActionFactory(std::shared_ptr<OpenUrlAction::Factory> openUrl,
                        std::shared_ptr<SpaceSwitchAction::Factory> spaceSwitch,
                        std::shared_ptr<ToggleSpotsAction::Factory> toggle,
                        std::shared_ptr<ToggleSpotsOverruleAction::Factory> toggleOverrule,
                        std::shared_ptr<IsolateSpotAction::Factory> isolate,
                        std::shared_ptr<UnisolateSpotAction::Factory> unisolate,
                        std::shared_ptr<QuestionAction::Factory> question);

    std::shared_ptr<IAction> Create(const std::shared_ptr<ActionResponse>& record) const override;

private:
    std::shared_ptr<OpenUrlAction::Factory> openUrl_;
    std::shared_ptr<SpaceSwitchAction::Factory> spaceSwitch_;
    std::shared_ptr<ToggleSpotsAction::Factory> toggle_;
    std::shared_ptr<ToggleSpotsOverruleAction::Factory> toggleOverrule_;
    std::shared_ptr<IsolateSpotAction::Factory> isolate_;
    std::shared_ptr<UnisolateSpotAction::Factory> unisolate_;
    std::shared_ptr<QuestionAction::Factory> question_;
};

}  // namespace korvan
