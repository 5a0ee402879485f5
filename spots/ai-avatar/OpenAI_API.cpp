/*
 * Keeps one conversation and exchanges it with the service over HTTP. A question is appended to
 * the history, the history is trimmed to the token budget and copied into a ChatPrompt, and the
 * answer is appended when it arrives, so the next question carries it along. Transcription uses
 * the same request setup but leaves the history alone. Parsing is strict about the overall
 * structure of an answer and lenient about single fields.
 */
#include "spots/ai-avatar/OpenAI_API.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace korvan::ai {

namespace {

// A field that is missing, null or of another type reads as empty text, so a null "finish_reason"
// does not fail the whole answer.
std::string TextOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

template <class T>
T NumberOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<T>() : T{};
}

// Turns the JSON library's parse errors into std::runtime_error, with `what` naming the expected
// record. The object check lets callers look up keys without testing the type again.
nlohmann::json ParseObject(const std::string& text, const char* what) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(std::string("The answer is not ") + what + ": it is not JSON (" + error.what() + ")");
    }
    if (!json.is_object()) throw std::runtime_error(std::string("The answer is not ") + what + ": it is not a JSON object");
    return json;
}

}  // namespace

// ordered_json keeps the order of insertion, where plain json would sort the keys. Texts must be
// valid UTF-8, or the dump in ToString throws.
nlohmann::ordered_json ChatPrompt::AsJSON() const {
    nlohmann::ordered_json json;
    json["model"] = model;
    // The float's shortest text, so that 0.7 goes out as 0.7 and not as its double expansion.
    json["temperature"] = std::stod(fmt::format("{}", temperature));
    json["max_tokens"] = max_tokens;
    json["messages"] = nlohmann::ordered_json::array();
    for (const auto& message : messages) {
        nlohmann::ordered_json entry;
        entry["role"] = message.role;
        entry["content"] = message.content;
        json["messages"].push_back(std::move(entry));
    }
    return json;
}

// Created at the first call and shared by all callers. ChatPrompt has its own model text and does
// not read this one.
Model& Model::DefaultModel() {
    static Model model = DavinciText();
    return model;
}

std::string CompletionResult::ToString() const {
    if (Completions.empty()) return "CompletionResult " + Id + " has no valid output";
    return Completions.front().ToString();
}

CompletionResult CompletionResult::Parse(const std::string& text) {
    const nlohmann::json json = ParseObject(text, "a chat completion");
    CompletionResult result;
    if (const auto created = json.find("created"); created != json.end() && created->is_number_integer())
        result.CreatedUnixTime = created->get<std::int64_t>();
    result.Model = ai::Model(TextOf(json, "model"));
    result.Object = TextOf(json, "object");
    result.Id = TextOf(json, "id");
    // Missing or null choices leave Completions empty without an error, which the caller has to
    // check; any other value that is not an array throws.
    if (const auto choices = json.find("choices"); choices != json.end() && !choices->is_null()) {
        if (!choices->is_array()) throw std::runtime_error("The answer is not a chat completion: \"choices\" is not an array");
        for (const auto& entry : *choices) {
            if (!entry.is_object()) throw std::runtime_error("The answer is not a chat completion: a choice is not an object");
            Choice choice;
            // Without a message object the choice is still kept, and its ToString gives empty
            // text.
            if (const auto message = entry.find("message"); message != entry.end() && message->is_object())
                choice.message = ai::Message{TextOf(*message, "role"), TextOf(*message, "content")};
            choice.Index = NumberOf<int>(entry, "index");
            choice.FinishReason = TextOf(entry, "finish_reason");
            result.Completions.push_back(std::move(choice));
        }
    }
    if (const auto usage = json.find("usage"); usage != json.end() && usage->is_object()) {
        result.Usage.PromptTokens = NumberOf<int>(*usage, "prompt_tokens");
        result.Usage.TotalTokens = NumberOf<int>(*usage, "total_tokens");
        result.Usage.CompletionTokens = NumberOf<std::int16_t>(*usage, "completion_tokens");
    }
    return result;
}

TranscriptionResult TranscriptionResult::Parse(const std::string& body) {
    const nlohmann::json json = ParseObject(body, "a transcription");
    return TranscriptionResult{TextOf(json, "text")};
}

// Null settings are replaced by default ones, so the other methods use settings_ without a check.
OpenAI_API::OpenAI_API(std::shared_ptr<const OpenAISettings> settings)
    : settings_(settings ? std::move(settings) : std::make_shared<OpenAISettings>()) {}

// Returns the request addressed, authorised and current, but not sent: the caller still adds the
// payload and the callback, then calls Post.
std::shared_ptr<WebRequest> OpenAI_API::NewRequest(const std::string& path) {
    auto request = std::make_shared<WebRequest>(settings_->Address + path);
    request->Bearer(settings_->BearerToken).Header("OpenAI-Organization", settings_->OrganizationID);
    request->Timeout(settings_->TimeoutSeconds);
    webRequest = request;
    return request;
}

int OpenAI_API::EstimateTokens(const std::vector<ChatPromptMessage>& messages) {
    // About four characters make a token in English; three bytes per token also covers scripts
    // of several bytes per character. Each message costs a few tokens of framing.
    int tokens = 3;
    // The + 2 rounds the division up. A lone "user" message "Hello" takes 4 + (4 + 5 + 2) / 3 = 7
    // tokens, 10 with the starting 3.
    for (const auto& message : messages)
        tokens += 4 + static_cast<int>((message.role.size() + message.content.size() + 2) / 3);
    return tokens;
}

// With 4096 context tokens and 1000 for the answer, the history may take 3096 by the estimate.
void OpenAI_API::TrimHistory(int answerTokens) {
    const int budget = settings_->ContextTokens - answerTokens;
    // The system entry and the newest message stay; the oldest exchange after the system entry goes
    // first, an answer with its question.
    const size_t first = !chatPromptMessages_.empty() && chatPromptMessages_.front().role == "system" ? 1 : 0;
    // The size test protects the newest message, so a history that is still too large with only
    // that and the system entry left is sent as it is.
    while (EstimateTokens(chatPromptMessages_) > budget && chatPromptMessages_.size() > first + 1) {
        auto begin = chatPromptMessages_.begin() + static_cast<std::ptrdiff_t>(first);
        auto end = begin + 1;
        // The assistant entry goes along only if it is not the newest message. In system, user,
        // assistant, user, the middle two are erased together; a question without an answer goes
        // alone.
        if (begin->role == "user" && end != chatPromptMessages_.end() - 1 && end->role == "assistant") ++end;
        chatPromptMessages_.erase(begin, end);
    }
}

void OpenAI_API::SendToOpenAI_ChatGPT(const std::string& systemPrompt, const std::string& prompt,
                                      std::function<void(const std::string&)> onAnswerReceived) {
    // The system prompt counts only while the history is empty; a different one passed later is
    // ignored.
    if (chatPromptMessages_.empty() && !systemPrompt.empty()) chatPromptMessages_.emplace_back("system", systemPrompt);
    if (!prompt.empty()) chatPromptMessages_.emplace_back("user", prompt);

    ChatPrompt chat;
    TrimHistory(chat.max_tokens);
    // Copied after trimming, so the request holds just what fits while the history stays here for
    // the next question.
    chat.messages = chatPromptMessages_;

    auto request = NewRequest("/v1/chat/completions");
    request->OnComplete([this, callback = std::move(onAnswerReceived)](const WebResult& result) {
        const CompletionResult completion = CompletionResult::Parse(result.text);
        // Without choices the callback is not called, and the question stays in the history.
        if (completion.Completions.empty()) return;
        const std::string answer = completion.Completions.front().ToString();
        // Stored before the callback runs, so a follow-up question sent from inside it already
        // includes this answer. An empty answer is delivered but not stored.
        if (!answer.empty()) chatPromptMessages_.emplace_back("assistant", answer);
        if (callback) callback(answer);
    });
    request->Payload(JsonPayload{chat.ToString()});
    request->Post();
}

void OpenAI_API::SendToOpenAI_Transcribe(std::vector<std::uint8_t> fileData,
                                         std::function<void(const std::string&)> onTranscribed) {
    auto request = NewRequest("/v1/audio/transcriptions");
    Form form;
    form.AddField("model", "whisper-1");
    form.AddBinaryData("file", std::move(fileData), "file.wav", "audio/wav");
    request->Payload(std::move(form));
    // Hands over the body unparsed; TranscriptionResult::Parse can extract the text from it.
    request->OnComplete([callback = std::move(onTranscribed)](const WebResult& result) {
        if (callback) callback(result.text);
    });
    request->Post();
}

}  // namespace korvan::ai
