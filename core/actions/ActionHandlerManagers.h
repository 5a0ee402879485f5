#pragma once
// The slots of the action handlers: the host's handler, else the runtime's default, else a null
// handler that refuses every call with a not-implemented error naming the missing handler.

#include <memory>
#include <stdexcept>
#include <string>

#include "core/actions/ActionHandlers.h"
#include "platform/di/Inject.h"

namespace korvan {

// Raised by the null handlers: no handler of that kind was assigned.
class NotImplementedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <typename THandler>
class IActionHandlerManager {
public:
    virtual ~IActionHandlerManager() = default;
    virtual std::shared_ptr<THandler> Default() const = 0;
    virtual void SetDefault(std::shared_ptr<THandler> handler) = 0;
    // Never none.
    virtual std::shared_ptr<THandler> Handler() const = 0;
    // None clears the host's handler.
    virtual void SetHandler(std::shared_ptr<THandler> handler) = 0;
};

class IOpenUrlActionHandlerManager : public IActionHandlerManager<IOpenUrlActionHandler> {};
class IQuestionActionHandlerManager : public IActionHandlerManager<IQuestionActionHandler> {};
class ISpaceSwitchManager : public IActionHandlerManager<ISpaceSwitchActionHandler> {};

namespace detail {

// One manager over its interface `TManager` and its null handler `TNull`. Main thread only; one
// instance for the whole application.
template <typename TManager, typename THandler, typename TNull>
class ActionHandlerManager : public TManager {
public:
    std::shared_ptr<THandler> Default() const override { return default_; }
    void SetDefault(std::shared_ptr<THandler> handler) override { default_ = std::move(handler); }
    std::shared_ptr<THandler> Handler() const override {
        if (handler_) return handler_;
        if (default_) return default_;
        return null_;
    }
    void SetHandler(std::shared_ptr<THandler> handler) override { handler_ = std::move(handler); }

private:
    std::shared_ptr<THandler> handler_;
    std::shared_ptr<THandler> null_ = std::make_shared<TNull>();
    std::shared_ptr<THandler> default_;
};

class NullOpenUrlActionHandler final : public IOpenUrlActionHandler {
public:
    void HandleOpenUrlAction(const std::string&) override {
        throw NotImplementedException("no IOpenUrlActionHandler assigned");
    }
};

class NullQuestionActionHandler final : public IQuestionActionHandler {
public:
    void HandleQuestionAction(const std::shared_ptr<ISpotModel>&, const std::shared_ptr<QuestionActionResponse>&,
                              std::function<void(const QuestionActionResponse::Answer&)>) override {
        throw NotImplementedException("no IQuestionActionHandler assigned");
    }
};

class NullSpaceSwitchActionHandler final : public ISpaceSwitchActionHandler {
public:
    void HandleSwitchSpaceAction(const Guid&) override {
        throw NotImplementedException("no ISpaceSwitchActionHandler assigned");
    }
};

}  // namespace detail

class OpenUrlActionHandlerManager final
    : public detail::ActionHandlerManager<IOpenUrlActionHandlerManager, IOpenUrlActionHandler,
                                          detail::NullOpenUrlActionHandler> {
public:
    using Interfaces = di::Interfaces<IOpenUrlActionHandlerManager>;
};

class QuestionActionHandlerManager final
    : public detail::ActionHandlerManager<IQuestionActionHandlerManager, IQuestionActionHandler,
                                          detail::NullQuestionActionHandler> {
public:
    using Interfaces = di::Interfaces<IQuestionActionHandlerManager>;
};

class SpaceSwitchActionManager final
    : public detail::ActionHandlerManager<ISpaceSwitchManager, ISpaceSwitchActionHandler,
                                          detail::NullSpaceSwitchActionHandler> {
public:
    using Interfaces = di::Interfaces<ISpaceSwitchManager>;
};

}  // namespace korvan
