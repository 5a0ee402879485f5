#pragma once
// The script objects of code spots (another code spot's variables and functions), question spots
// (start the question, hear the answer), 3D text spots (text and colour) and AI avatar spots
// (listening, asking, speaking and the conversation's events). Made by the Space module with the
// spot object; their subscriptions end with it. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "blocks/BlocksAction.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/documentation/Documentation.h"

namespace korvan {
class AIAvatarSpotModel;
class BlocksCodeSpotModel;
class QuestionActionResponse;
class Text3DSpotModel;
}  // namespace korvan

namespace korvan::blocks {

class BlocksEngine;

// Another code spot of the space. Every access first makes sure that code spot's engine exists
// (creating and initialising it on demand); a code spot without an engine answers null.
class BlocksCodeSpot final : public BlocksSpot {
public:
    BlocksCodeSpot(SpaceModule& module, std::shared_ptr<BlocksCodeSpotModel> model);

    std::vector<std::pair<std::string, HostFunction>> Members() override;

    void SetVar(const std::string& name, const ScriptValue& value);
    // `name` is evaluated as script in that engine.
    ScriptValue GetVar(const std::string& name);
    ScriptValue Invoke(const std::string& name, const std::vector<ScriptValue>& parameters);

    static docs::DocPtr GetDocumentation();

private:
    // The code spot's engine after the dependency hint; kept once found.
    BlocksEngine* Engine();

    std::shared_ptr<BlocksCodeSpotModel> codeSpot_;
    BlocksEngine* engine_ = nullptr;
};

// The answer a question handler receives.
class SpotQuestionAnswerParameters final : public IBlocksAPIObject {
public:
    SpotQuestionAnswerParameters(bool isCorrect, std::string answer) : isCorrect_(isCorrect), answer_(std::move(answer)) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    std::vector<Property> Properties() override;
    std::string ToString() override { return "SpotQuestionAnswerParameters"; }

private:
    bool isCorrect_;
    std::string answer_;
};

// `question` of a question spot: starts the question and hands every engine's handler the answer.
class SpotQuestion final : public BlocksAPIBaseObject {
public:
    // Listens to the record's answers until the Question module ends.
    SpotQuestion(BlocksAPIBaseModule& module, std::shared_ptr<ISpotModel> spotModel,
                 std::shared_ptr<QuestionActionResponse> response);

    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::string ToString() override { return "SpotQuestion"; }

    // Clicks the spot, which opens its question; nothing when the spot cannot be clicked.
    void Start();

private:
    std::shared_ptr<ISpotModel> spotModel_;
    std::shared_ptr<QuestionActionResponse> response_;
    BlocksEngineAction<ScriptValue> onAnswered_;
};

class BlocksQuestionSpot final : public BlocksSpot {
public:
    BlocksQuestionSpot(SpaceModule& module, std::shared_ptr<ISpotModel> spotModel, BlocksAPIBaseModule& questionModule,
                       std::shared_ptr<QuestionActionResponse> response);
    std::vector<Property> Properties() override;
    const std::shared_ptr<SpotQuestion>& question() const { return question_; }

private:
    std::shared_ptr<SpotQuestion> question_;
};

// Publishes nothing: scripts reach SpotQuestion through `question` of a spot object.
class QuestionModule final : public BlocksAPIBaseModule {
public:
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    std::vector<Mapping> Register() override { return {}; }
    static docs::BDModule GetDocumentation();
};

class BlocksText3DSpot final : public BlocksSpot {
public:
    // `onTextChanged` hears every rebuild of the letters (the host refreshes the spot's colliders).
    BlocksText3DSpot(SpaceModule& module, std::shared_ptr<Text3DSpotModel> model,
                     std::function<void(BlocksText3DSpot&)> onTextChanged);

    std::vector<Property> Properties() override;
    // "Text3DSpot 'NAME': id: ID, position: (x, y, z), rotationEuler: (x, y, z), color: C, text: 'TEXT'"
    std::string ToString() override;

    static docs::DocPtr GetDocumentation();

private:
    std::shared_ptr<Text3DSpotModel> text3d_;
    std::vector<std::function<void(BlocksText3DSpot&)>> onTextChanged_;
};

class BlocksAIAvatarSpot final : public BlocksSpot {
public:
    // The language codes `language` accepts.
    static const std::vector<std::string>& LanguageCodes();

    BlocksAIAvatarSpot(SpaceModule& module, std::shared_ptr<AIAvatarSpotModel> model);

    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;

    // Refused with the error log "Invalid voice" outside 0 to 2.
    void SetVoice(int voice);
    // Upper-cased; refused with the error log "Invalid language code" unless one of LanguageCodes.
    void SetLanguage(const std::string& code);

    static docs::DocPtr GetDocumentation();

private:
    AIAvatarSpotModel& avatar() const { return *avatar_; }

    std::shared_ptr<AIAvatarSpotModel> avatar_;
    BlocksEngineAction<ScriptValue> onUserTranscription_, onSpeechTranscription_, onAIResponseTranscription_;
    BlocksEngineAction<> onStartRecording_, onStopRecording_, onSpeechFinished_;
};

}  // namespace korvan::blocks
