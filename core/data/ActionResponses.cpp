// Member tables of the action records.

#include "core/data/IsolateSpotActionResponse.h"
#include "core/data/OpenUrlActionResponse.h"
#include "core/data/QuestionActionResponse.h"
#include "core/data/SpaceSwitchActionResponse.h"
#include "core/data/ToggleSpotsActionResponse.h"
#include "core/data/ToggleSpotsOverruleActionResponse.h"
#include "core/data/UnisolateSpotActionResponse.h"
#include "platform/json/JsonFields.h"

namespace korvan {

// Reached through a record held by its base type, this gives the table of the concrete class, so
// the link is not lost when only an ActionResponse is known.
const JsonContract& OpenUrlActionResponse::DynamicJsonContract() const { return ContractOf<OpenUrlActionResponse>(); }
void OpenUrlActionResponse::Describe(JsonFields<OpenUrlActionResponse>& fields) {
    fields("Url", &OpenUrlActionResponse::url_);
}

const JsonContract& SpaceSwitchActionResponse::DynamicJsonContract() const {
    return ContractOf<SpaceSwitchActionResponse>();
}
// This table, the isolate one and the unisolate one each have the single key "id". The JSON
// members alone therefore do not tell these records apart; the record's class does.
void SpaceSwitchActionResponse::Describe(JsonFields<SpaceSwitchActionResponse>& fields) {
    fields("id", &SpaceSwitchActionResponse::SpaceUuid);
}

const JsonContract& ToggleSpotsActionResponse::DynamicJsonContract() const {
    return ContractOf<ToggleSpotsActionResponse>();
}
// The two lists are independent, and an id may stand in both. ToggleSpotsAction applies "off"
// before "on", so "on" wins.
void ToggleSpotsActionResponse::Describe(JsonFields<ToggleSpotsActionResponse>& fields) {
    fields("on", &ToggleSpotsActionResponse::SpotsOn);
    fields("off", &ToggleSpotsActionResponse::SpotsOff);
}

const JsonContract& ToggleSpotsOverruleActionResponse::DynamicJsonContract() const {
    return ContractOf<ToggleSpotsOverruleActionResponse>();
}
// Same keys as the plain toggle record; only the class decides whether visibility or the overrule
// is changed.
void ToggleSpotsOverruleActionResponse::Describe(JsonFields<ToggleSpotsOverruleActionResponse>& fields) {
    fields("on", &ToggleSpotsOverruleActionResponse::SpotsOn);
    fields("off", &ToggleSpotsOverruleActionResponse::SpotsOff);
}

const JsonContract& IsolateSpotActionResponse::DynamicJsonContract() const {
    return ContractOf<IsolateSpotActionResponse>();
}
void IsolateSpotActionResponse::Describe(JsonFields<IsolateSpotActionResponse>& fields) {
    fields("id", &IsolateSpotActionResponse::Uuid);
}

const JsonContract& UnisolateSpotActionResponse::DynamicJsonContract() const {
    return ContractOf<UnisolateSpotActionResponse>();
}
void UnisolateSpotActionResponse::Describe(JsonFields<UnisolateSpotActionResponse>& fields) {
    fields("id", &UnisolateSpotActionResponse::Uuid);
}

// Describes one element of the question's "answers" list. It is a plain nested value without a
// dynamic contract of its own.
void QuestionActionResponse::Answer::Describe(JsonFields<Answer>& fields) {
    fields("id", &Answer::uuid_);
    fields("correct", &Answer::isCorrect_);
    fields("content", &Answer::content_);
}

const JsonContract& QuestionActionResponse::DynamicJsonContract() const {
    return ContractOf<QuestionActionResponse>();
}
// Covers only what the JSON carries. FinishedSpotsOn, FinishedSpotsOff and OnAnswered, which
// QuestionAction uses after an answer, have no entry here and must be set by code.
void QuestionActionResponse::Describe(JsonFields<QuestionActionResponse>& fields) {
    fields("id", &QuestionActionResponse::uuid_);
    fields("title", &QuestionActionResponse::title_);
    fields("body", &QuestionActionResponse::body_);
    fields("correctFeedback", &QuestionActionResponse::correctFeedback_);
    fields("incorrectFeedback", &QuestionActionResponse::incorrectFeedback_);
    fields("answers", &QuestionActionResponse::answers_);
    // The key and the member differ in name, so renaming one must not be carried over to the
    // other.
    fields("allowMultipleAttempts", &QuestionActionResponse::allowRetries_);
    // Read by the QuestionAction constructor, which then shuffles the list filled from "answers".
    fields("randomizeAnswers", &QuestionActionResponse::randomizeAnswers_);
}

}  // namespace korvan
