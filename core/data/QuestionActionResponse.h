#pragma once
// A question with answers, read from a question spot's "question". Its members come from JSON and
// are read-only outside the record, except the answers' order, which a question action shuffles in
// place; the finished-spot lists are handed over by the spot record after reading. OnAnswered is
// used on the main thread only.

#include <string>
#include <vector>

#include "core/data/ActionResponse.h"
#include "platform/engine/Guid.h"
#include "platform/rx/ReactiveCommand.h"

namespace korvan {

class QuestionActionResponse final : public ActionResponse {
public:
    class Answer {
    public:
        const Guid& Uuid() const { return uuid_; }
        bool IsCorrect() const { return isCorrect_; }
        const std::string& Content() const { return content_; }

        static void Describe(JsonFields<Answer>& fields);

    private:
        Guid uuid_;
        bool isCorrect_ = false;
        std::string content_;
    };

    const Guid& Uuid() const { return uuid_; }
    const std::string& Title() const { return title_; }
    const std::string& Body() const { return body_; }
    const std::string& CorrectFeedback() const { return correctFeedback_; }
    const std::string& IncorrectFeedback() const { return incorrectFeedback_; }
    // In display order.
    const std::vector<Answer>& Answers() const { return answers_; }
    std::vector<Answer>& Answers() { return answers_; }
    bool AllowRetries() const { return allowRetries_; }
    bool RandomizeAnswers() const { return randomizeAnswers_; }

    // Spots shown and hidden once the question is finished: the spot's "buttonSpotsOn" and
    // "buttonSpotsOff". Not JSON members.
    std::vector<Guid> FinishedSpotsOn;
    std::vector<Guid> FinishedSpotsOff;
    // Fires with the final answer once the question is finished. Not a JSON member.
    rx::ReactiveCommand<Answer> OnAnswered;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<QuestionActionResponse>& fields);

private:
    Guid uuid_;
    std::string title_;
    std::string body_;
    std::string correctFeedback_;
    std::string incorrectFeedback_;
    std::vector<Answer> answers_;
    bool allowRetries_ = false;
    bool randomizeAnswers_ = false;
};

}  // namespace korvan
