#pragma once
// The app's handler of question actions outside a viewer: the question and its answers in an
// options dialog, the chosen answer's feedback in an alert (with a retry when the question allows
// it), every chosen answer reported to the backend, and the final answer handed to the runtime.
// One for the whole app; main thread only.
//
// It takes the runtime's question slot and is its fallback as well, so once a viewer's own
// question dialog empties the slot, questions reach this handler again instead of the runtime's
// refusing null handler.

#include <functional>
#include <memory>

#include "backend/service/IAppBackendService.h"
#include "core/actions/ActionHandlerManagers.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

class AppQuestionsHandler final : public IQuestionActionHandler,
                                  public di::IInitializable,
                                  public IDisposable,
                                  public std::enable_shared_from_this<AppQuestionsHandler> {
public:
    using Inject = di::Inject<IQuestionActionHandlerManager, IAppBackendService>;
    AppQuestionsHandler(std::shared_ptr<IQuestionActionHandlerManager> slot, std::shared_ptr<IAppBackendService> backend);

    void Initialize() override;
    // Leaves the slot and its fallback alone when another handler holds them.
    void Dispose() override;

    // `onAnswer` hears the answer that ends the question; never when the user cancels.
    void HandleQuestionAction(const std::shared_ptr<ISpotModel>& spot, const std::shared_ptr<QuestionActionResponse>& question,
                              std::function<void(const QuestionActionResponse::Answer&)> onAnswer) override;

private:
    void ShowFeedback(const std::shared_ptr<ISpotModel>& spot, const std::shared_ptr<QuestionActionResponse>& question,
                      const std::function<void(const QuestionActionResponse::Answer&)>& onAnswer, size_t index);

    std::shared_ptr<IQuestionActionHandlerManager> slot_;
    std::shared_ptr<IAppBackendService> backend_;
    std::shared_ptr<CompositeDisposable> reports_;  // the answer reports in flight
};

}  // namespace korvan::app
