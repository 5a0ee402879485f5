#pragma once
// The AI avatar's client of the chat-completion and transcription service: recorded WAV files to
// text, and questions to answers within the conversation of its spot.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "spots/ai-avatar/AIWebRequest.h"

namespace korvan::ai {

// Where the service is and who calls it. The key and the organisation id are secrets: they go
// only into the request headers, never into a log line or an error text.
struct OpenAISettings {
    std::string Address = "https://api.openai.com";  // scheme and host; the paths are fixed
    std::string BearerToken;                          // the API key
    std::string OrganizationID;                       // the organisation identifier
    double TimeoutSeconds = 60;                       // each request; 0: none
    // Tokens the model takes in and gives out together; the history sent is kept below this,
    // less the answer's max_tokens.
    int ContextTokens = 4096;
};

struct ChatPromptMessage {
    ChatPromptMessage() = default;
    ChatPromptMessage(std::string role, std::string content) : role(std::move(role)), content(std::move(content)) {}
    std::string role;  // "system", "user" or "assistant"
    std::string content;
    bool operator==(const ChatPromptMessage&) const = default;
};

struct ChatPrompt {
    std::string model = "gpt-3.5-turbo";
    float temperature = 0.7f;
    int max_tokens = 1000;
    std::vector<ChatPromptMessage> messages;

    // The members in the order above.
    nlohmann::ordered_json AsJSON() const;
    std::string ToString() const { return AsJSON().dump(); }
};

struct Permissions {
    std::string Id, Object;
    std::int64_t CreatedUnixTime = 0;
    bool AllowCreateEngine = false, AllowSampling = false, AllowLogProbs = false, AllowSearchIndices = false,
         AllowView = false, AllowFineTuning = false, IsBlocking = false;
    std::string Organization, Group;
};

// A model description; converts to and from its id text.
struct Model {
    Model() = default;
    Model(std::string id, std::string ownedBy = {}) : ModelID(std::move(id)), OwnedBy(std::move(ownedBy)) {}
    std::string ModelID, OwnedBy, Object;
    std::optional<std::int64_t> CreatedUnixTime;
    std::vector<Permissions> Permission;
    std::string Root, Parent;
    operator std::string() const { return ModelID; }

    static Model AdaText() { return {"text-ada-001", "openai"}; }
    static Model BabbageText() { return {"text-babbage-001", "openai"}; }
    static Model CurieText() { return {"text-curie-001", "openai"}; }
    static Model DavinciText() { return {"text-davinci-003", "openai"}; }
    static Model CushmanCode() { return {"code-cushman-001", "openai"}; }
    static Model DavinciCode() { return {"code-davinci-002", "openai"}; }
    static Model AdaTextEmbedding() { return {"text-embedding-ada-002", "openai"}; }
    static Model ChatGPTTurbo() { return {"gpt-3.5-turbo", "openai"}; }
    static Model ChatGPTTurbo0301() { return {"gpt-3.5-turbo-0301", "openai"}; }
    static Model GPT4() { return {"gpt-4", "openai"}; }
    static Model GPT4_32k_Context() { return {"gpt-4-32k", "openai"}; }
    static Model TextModerationStable() { return {"text-moderation-stable", "openai"}; }
    static Model TextModerationLatest() { return {"text-moderation-latest", "openai"}; }
    // Shared and writable; DavinciText at first.
    static Model& DefaultModel();
};

struct Message {
    std::string role, content;
};

struct Logprobs {
    std::vector<std::string> Tokens;
    std::vector<std::optional<double>> TokenLogprobs;
    std::vector<std::map<std::string, double>> TopLogprobs;
    std::vector<int> TextOffsets;
};

struct Choice {
    std::optional<ai::Message> message;
    int Index = 0;
    std::optional<ai::Logprobs> Logprobs;
    std::string FinishReason;
    std::string ToString() const { return message ? message->content : std::string(); }
};

struct Usage {
    int PromptTokens = 0, TotalTokens = 0;
};

struct CompletionUsage : Usage {
    std::int16_t CompletionTokens = 0;
};

struct ApiResultBase {
    std::optional<std::int64_t> CreatedUnixTime;
    ai::Model Model;
    std::string Object;
};

struct CompletionResult : ApiResultBase {
    std::string Id;
    std::vector<Choice> Completions;
    CompletionUsage Usage;
    std::string ToString() const;

    // Fails with std::runtime_error saying what was wrong when `text` is not a completion record.
    static CompletionResult Parse(const std::string& text);
};

struct TranscriptionResult {
    std::string text;
    // Fails with std::runtime_error saying what was wrong when `body` is not a transcription record.
    static TranscriptionResult Parse(const std::string& body);
};

// One per AI avatar spot; main thread only. Each call builds a new request and makes it current:
// the one before is no longer advanced and delivers nothing.
class OpenAI_API : public BaseRESTAPI {
public:
    explicit OpenAI_API(std::shared_ptr<const OpenAISettings> settings);

    // Adds the question (and, to an empty history, the system prompt) to the history, sends the
    // history and delivers the answer's text. Before sending, the oldest exchanges are dropped
    // while the history would not fit the model's context with room for the answer.
    void SendToOpenAI_ChatGPT(const std::string& systemPrompt, const std::string& prompt,
                              std::function<void(const std::string&)> onAnswerReceived);
    // Sends WAV bytes; delivers the answer's body (the JSON of a transcription record).
    void SendToOpenAI_Transcribe(std::vector<std::uint8_t> fileData, std::function<void(const std::string&)> onTranscribed);

    const std::vector<ChatPromptMessage>& ChatPromptMessages() const { return chatPromptMessages_; }

    // A cautious estimate of the tokens `messages` take in a request.
    static int EstimateTokens(const std::vector<ChatPromptMessage>& messages);

private:
    std::shared_ptr<WebRequest> NewRequest(const std::string& path);
    void TrimHistory(int answerTokens);

    std::shared_ptr<const OpenAISettings> settings_;
    std::vector<ChatPromptMessage> chatPromptMessages_;
};

}  // namespace korvan::ai
