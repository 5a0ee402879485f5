/*
 * Runs a question as a loop of two native dialogs: HandleQuestionAction lists the answers, and
 * ShowFeedback shows the result of the chosen one. A wrong answer with retries allowed leads back
 * to the first dialog with the same callback; otherwise the answer goes to the caller when the
 * feedback is dismissed. Each valid choice is also sent to the backend, independently of the
 * alert. The dialogs hold the handler weakly, and reports in flight are kept in reports_ until
 * they end or the handler is disposed.
 */
#include "app/actions/AppQuestionsHandler.h"

#include "app/l10n/LocalizationUtils.h"
#include "core/data/QuestionActionResponse.h"
#include "platform/native/Native.h"
#include "platform/native/OptionsDialog.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

AppQuestionsHandler::AppQuestionsHandler(std::shared_ptr<IQuestionActionHandlerManager> slot,
                                         std::shared_ptr<IAppBackendService> backend)
    : slot_(std::move(slot)), backend_(std::move(backend)), reports_(std::make_shared<CompositeDisposable>()) {}

void AppQuestionsHandler::Initialize() {
    slot_->SetHandler(shared_from_this());
    slot_->SetDefault(shared_from_this());
}

void AppQuestionsHandler::Dispose() {
    if (slot_->Handler().get() == this) slot_->SetHandler(nullptr);
    if (slot_->Default().get() == this) slot_->SetDefault(nullptr);
    reports_->Dispose();
}

void AppQuestionsHandler::HandleQuestionAction(const std::shared_ptr<ISpotModel>& spot,
                                               const std::shared_ptr<QuestionActionResponse>& question,
                                               std::function<void(const QuestionActionResponse::Answer&)> onAnswer) {
    // Without a question no dialog appears and `onAnswer` is not called.
    if (!question) return;
    std::vector<std::string> items;
    // The items keep the order of Answers(), so the index the dialog returns can be used on that
    // list directly.
    for (const auto& answer : question->Answers()) items.push_back(answer.Content());
    std::weak_ptr<AppQuestionsHandler> weak = weak_from_this();
    native::OptionsDialog dialog(question->Title(), [weak, spot, question, onAnswer](int index) {
        if (auto self = weak.lock()) self->ShowFeedback(spot, question, onAnswer, static_cast<size_t>(index));
    });
    dialog.SetiOSMessage(question->Body())
        .SetItems(std::move(items))
        .SetCancelButton(LocalizationUtils::LocalizeTermForAlert("Question-Spot-Cancel-Button"), {});
    dialog.Show();
}

void AppQuestionsHandler::ShowFeedback(const std::shared_ptr<ISpotModel>& spot,
                                       const std::shared_ptr<QuestionActionResponse>& question,
                                       const std::function<void(const QuestionActionResponse::Answer&)>& onAnswer,
                                       size_t index) {
    // Also catches negative indexes: the cast to size_t turns -1 into the largest value, which is
    // beyond any answer count.
    if (index >= question->Answers().size()) return;
    const QuestionActionResponse::Answer answer = question->Answers()[index];
    native::Alert alert;
    alert.Title = answer.Content();
    // Holds its own copies of the callback and the answer, since it runs after this method has
    // returned.
    auto finish = [onAnswer, answer] {
        if (onAnswer) onAnswer(answer);
    };
    if (answer.IsCorrect()) {
        alert.Message = question->CorrectFeedback();
        alert.AddButton(native::AlertButtonRole::Positive,
                        LocalizationUtils::LocalizeTermForAlert("Question-Spot-Continue-Button"));
        alert.OnDismissed(finish);
    } else if (question->AllowRetries()) {
        // No dismissal action is set here, so `onAnswer` hears nothing of a wrong attempt that may
        // be retried; the button reopens the question instead.
        alert.Message = question->IncorrectFeedback();
        std::weak_ptr<AppQuestionsHandler> weak = weak_from_this();
        alert.AddButton(native::AlertButtonRole::Positive, LocalizationUtils::LocalizeTermForAlert("Question-Spot-Retry-Button"),
                        [weak, spot, question, onAnswer] {
                            if (auto self = weak.lock()) self->HandleQuestionAction(spot, question, onAnswer);
                        });
    } else {
        alert.Message = question->IncorrectFeedback();
        alert.AddButton(native::AlertButtonRole::Positive,
                        LocalizationUtils::LocalizeTermForAlert("Question-Spot-Continue-Button"));
        alert.OnDismissed(finish);
    }
    native::Native::Alerts().Show(std::move(alert));

    // Every attempt is reported, retried ones too; the outcome does not matter to the user.
    struct Report {
        DisposablePtr subscription;
        bool ended = false;
    };
    // The callbacks below share ownership of the collection and so do not need the handler itself
    // to be alive.
    auto reports = reports_;
    auto report = std::make_shared<Report>();
    // Taking the subscription out of the report also breaks the ownership circle between the
    // report, its subscription and the callbacks that hold the report.
    auto ended = [reports, report] {
        report->ended = true;
        if (auto subscription = std::exchange(report->subscription, nullptr)) reports->Remove(subscription);
    };
    auto subscription = backend_->ReportQuestionSpotAnswer(question->Uuid(), answer.Uuid())
                            .First()
                            .Subscribe([](const rx::Unit&) {}, [ended](std::exception_ptr) { ended(); }, ended);
    // The backend may answer while Subscribe is still running. `ended` has then run with no
    // subscription to remove, and adding it now would leave a finished report in the collection.
    if (!report->ended && !reports->IsDisposed()) {
        report->subscription = subscription;
        reports->Add(std::move(subscription));
    }
}

}  // namespace korvan::app
