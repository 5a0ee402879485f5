// The AI avatar spot object (language and voice checks, conversation commands and events) and the
// 3D text spot object (text, and the change reported to the host).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/api/ContentSpots.h"
#include "blocks/api/CoreModule.h"
#include "blocks/api/MediaSpots.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/api/WebModule.h"
#include "blocks/tests/TestHost.h"
#include "core/tests/space/TestSpots.h"
#include "platform/engine/GameObject.h"
#include "spots/ai-avatar/AIAvatarSpot.h"
#include "spots/text3d/Text3DSpot.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;

namespace {

// Builds a spot model on a new scene object, with a test record of the same name, so the name
// given here is the one scripts pass to Space.getSpot. Initialize has already run on the result.
// Nothing here disposes the model: the avatar fixture does so in its destructor and the 3D text
// test at its end.
template <class Model, class Record>
std::shared_ptr<Model> MakeSpot(const std::string& name) {
    auto object = engine::GameObject::Create(name);
    auto model = std::make_shared<Model>(std::make_shared<engine::Ref<engine::GameObject>>(object),
                                         korvan::testing::Spot<Record>(name));
    model->Initialize();
    return model;
}

// Finds the module by its dynamic type, so its place in the host's list doesn't matter. A missing
// module throws, which fails the test there instead of handing back a reference to nothing.
SpaceModule& SpaceOf(const TestHost& host) {
    for (const auto& module : host.modules())
        if (auto* space = dynamic_cast<SpaceModule*>(module.get())) return *space;
    throw std::logic_error("no Space module");
}

// Puts a start script under globalEvents.init of a JSON text. Going through dump() escapes the
// quotes and line breaks of the raw string scripts used below.
std::string Script(const char* init = "") { return nlohmann::json{{"globalEvents", {{"init", init}}}}.dump(); }

// The avatar's conversation settings and the commands it was given, as its controller would see them.
struct Conversation {
    // The tests flip this themselves to play the microphone; the model gets a read-only property
    // on it.
    bool listening = false;
    std::optional<std::string> prompt;
    int maxSeconds = 10;
    float volume = 1, spatialization = 1;
    std::string language = "NL";
    int voice = 0;
    // The lists keep the arguments of each command in call order; the counters below serve the
    // commands that carry no value.
    std::vector<int> listens;
    std::vector<AIAvatarAskArgs> asks;
    std::vector<AIAvatarSayArgs> says;
    int repeats = 0, stops = 0, aborts = 0;
};

class AIAvatarSpotTest : public ::testing::Test {
protected:
    AIAvatarSpotTest() : avatar(MakeSpot<AIAvatarSpotModel, AIAvatarSpotResponse>("Guide")) {
        // The delegates and subscriptions capture this shared pointer by value, so the record
        // lives as long as any of them and doesn't depend on the fixture.
        auto c = conversation;
        // The delegates are matched by position. Spatialization comes before volume and both are
        // float, so swapping the two would still compile and send each level to the wrong field.
        avatar->SetConversation(AIAvatarSpotModel::Delegates{
            DelegatedReadProperty<bool>([c] { return c->listening; }),
            DelegatedProperty<std::optional<std::string>>([c] { return c->prompt; },
                                                          [c](std::optional<std::string> p) { c->prompt = std::move(p); }),
            DelegatedProperty<int>([c] { return c->maxSeconds; }, [c](int s) { c->maxSeconds = s; }),
            DelegatedProperty<float>([c] { return c->spatialization; }, [c](float s) { c->spatialization = s; }),
            DelegatedProperty<float>([c] { return c->volume; }, [c](float v) { c->volume = v; }),
            DelegatedProperty<std::string>([c] { return c->language; }, [c](std::string l) { c->language = std::move(l); }),
            DelegatedProperty<int>([c] { return c->voice; }, [c](int v) { c->voice = v; }),
        });
        subscriptions.Add(avatar->StartListening().Subscribe([c](int seconds) { c->listens.push_back(seconds); }));
        subscriptions.Add(avatar->StopListening().Subscribe([c](rx::Unit) { ++c->stops; }));
        subscriptions.Add(avatar->Ask().Subscribe([c](const AIAvatarAskArgs& args) { c->asks.push_back(args); }));
        subscriptions.Add(avatar->Say().Subscribe([c](const AIAvatarSayArgs& args) { c->says.push_back(args); }));
        subscriptions.Add(avatar->Repeat().Subscribe([c](rx::Unit) { ++c->repeats; }));
        subscriptions.Add(avatar->Abort().Subscribe([c](rx::Unit) { ++c->aborts; }));
        // The spot has to be in the Space module before a test starts its engine, because the init
        // scripts look up 'Guide' straight away.
        SpaceOf(host).AddSpots({avatar});
    }
    ~AIAvatarSpotTest() override {
        // The listeners are detached before the model they listen to is disposed.
        subscriptions.Dispose();
        avatar->Dispose();
    }

    // Declared first and so destroyed last, after the fixture has let go of the avatar and the
    // subscriptions.
    TestHost host;
    std::shared_ptr<Conversation> conversation = std::make_shared<Conversation>();
    std::shared_ptr<AIAvatarSpotModel> avatar;
    CompositeDisposable subscriptions;
};

}  // namespace

// The rows run in order against one engine and one conversation, so each gives the whole state
// after its write. A refused write repeats the values of the row before: 'DE' leaves the "EN" that
// 'En' stored, and voice 3 leaves 2. Moving or adding a row changes what the later ones must
// expect.
TEST_F(AIAvatarSpotTest, LanguageAndVoiceAreCheckedBeforeTheyReachTheAvatar) {
    auto& engine = host.Engine(Script("var guide = Space.getSpot('Guide');"));
    struct Case {
        const char* write;
        // Accepted codes arrive in upper case: 'nl' becomes NL and 'zh' becomes ZH.
        std::string language;
        int voice;
        // Null marks a write that must go through without an error.
        const char* error;
    } cases[] = {
        {"guide.language = 'nl'", "NL", 0, nullptr},
        {"guide.language = 'En'", "EN", 0, nullptr},
        {"guide.language = 'DE'", "EN", 0, "Invalid language code"},
        {"guide.language = 'ENG'", "EN", 0, "Invalid language code"},
        {"guide.language = null", "EN", 0, "Invalid language code"},
        {"guide.language = 'zh'", "ZH", 0, nullptr},
        {"guide.voice = 2", "ZH", 2, nullptr},
        {"guide.voice = 3", "ZH", 2, "Invalid voice"},
        {"guide.voice = -1", "ZH", 2, "Invalid voice"},
        {"guide.voice = 1", "ZH", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        host.errors.clear();
        engine.ExecuteScript(std::string(c.write) + ";");
        EXPECT_EQ(conversation->language, c.language);
        EXPECT_EQ(conversation->voice, c.voice);
        // Comparing the whole list also catches a second error for one write, or an error raised
        // by a write that was accepted.
        EXPECT_EQ(host.errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    }
    EXPECT_EQ(engine.Evaluate("[guide.language, guide.voice]"), ScriptValue::parse(R"(["ZH", 1])"));

    // Speaking uses the checked language and voice.
    engine.ExecuteScript("guide.say('Hello');");
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(conversation->says.size(), 1u);
    EXPECT_EQ(conversation->says[0].text, "Hello");
    EXPECT_EQ(conversation->says[0].languageCode, "ZH");
    EXPECT_EQ(conversation->says[0].voice, 1);
}

TEST_F(AIAvatarSpotTest, ConversationCommandsChainAndRepeatWaitsForTheMicrophone) {
    auto& engine = host.Engine(Script("var guide = Space.getSpot('Guide');"));
    // startListening passes on the maxRecordingTime in force when it is called, so it has to
    // follow the assignment for 7 to arrive instead of the initial 10.
    engine.ExecuteScript(R"(guide.maxRecordingTime = 7; guide.startListening();
        var chained = guide.ask('Where am I?').ask('Quietly', true).abort() === guide;
        guide.volume = 2; guide.spatialization = -1; guide.promptContext = 'You guide visitors.';)");
    EXPECT_EQ(conversation->listens, std::vector<int>{7});
    ASSERT_EQ(conversation->asks.size(), 2u);
    EXPECT_EQ(conversation->asks[0].text, "Where am I?");
    // Leaving out the second argument of ask means not silent.
    EXPECT_FALSE(conversation->asks[0].silent);
    EXPECT_TRUE(conversation->asks[1].silent);
    EXPECT_EQ(conversation->aborts, 1);
    EXPECT_EQ(engine.Evaluate("chained"), true);
    // Levels outside 0 to 1 are pulled to the nearer end and not refused: 2 gives 1 and -1 gives
    // 0.
    EXPECT_EQ(conversation->volume, 1.0f);
    EXPECT_EQ(conversation->spatialization, 0.0f);
    EXPECT_EQ(conversation->prompt, "You guide visitors.");

    conversation->listening = true;
    engine.ExecuteScript("guide.repeat(); var listening = guide.isListening;");
    // A repeat during listening is dropped, not kept for later: once listening ends, the second
    // call brings the count to 1 and not 2.
    EXPECT_EQ(conversation->repeats, 0);
    EXPECT_EQ(engine.Evaluate("listening"), true);
    conversation->listening = false;
    engine.ExecuteScript("guide.repeat(); guide.stopListening();");
    EXPECT_EQ(conversation->repeats, 1);
    EXPECT_EQ(conversation->stops, 1);
}

// Each engine has its own global 'heard', so the two lists show which handlers ran in which
// engine. Both register for the user's transcription, and one event must reach both.
TEST_F(AIAvatarSpotTest, ConversationEventsReachTheHandlersOfEveryEngineUntilRemoved) {
    auto& first = host.Engine(Script(R"(var heard = [];
        Space.getSpot('Guide').onUserTranscription(function (text) { heard.push('user:' + text); })
            .onAIResponse(function (text) { heard.push('answer:' + text); })
            .onStartListening(function () { heard.push('start'); })
            .onSpeechFinished(function () { heard.push('done'); });)"),
                               "First");
    auto& second = host.Engine(Script(R"(var heard = [];
        Space.getSpot('Guide').onSpeechTranscription(function (text) { heard.push('spoken:' + text); })
            .onUserTranscription(function (text) { heard.push('user:' + text); });)"),
                                "Second");
    avatar->OnStartRecording().Execute();
    avatar->OnSTTTranscription().Execute(std::string("hello"));
    avatar->OnGPT_TTSTranscription().Execute(std::string("welcome"));
    avatar->OnSpeechTranscription().Execute(std::string("welcome"));
    avatar->OnStopRecording().Execute();  // no handler anywhere
    avatar->OnSpeechFinished().Execute();
    // The first engine has no onSpeechTranscription handler, so its only "welcome" is the one from
    // the AI response. The list also fixes the order in which the events arrived.
    EXPECT_EQ(first.Evaluate("heard"), ScriptValue::parse(R"(["start", "user:hello", "answer:welcome", "done"])"));
    EXPECT_EQ(second.Evaluate("heard"), ScriptValue::parse(R"(["user:hello", "spoken:welcome"])"));

    // Null removes only the calling engine's handler.
    first.ExecuteScript("Space.getSpot('Guide').onUserTranscription(null); heard = [];");
    // Both lists are emptied so that the next event alone decides what they hold.
    second.ExecuteScript("heard = [];");
    avatar->OnSTTTranscription().Execute(std::string("again"));
    EXPECT_EQ(first.Evaluate("heard"), ScriptValue::parse("[]"));
    EXPECT_EQ(second.Evaluate("heard"), ScriptValue::parse(R"(["user:again"])"));
}

TEST(Text3DSpotObjectTest, ANullTextShowsNothingAndTheHostHearsOfTheRebuiltLetters) {
    std::vector<std::string> changed;
    // The module list is spelled out so that the Space module can be made with a callback for
    // changed spots. The callback refers to 'changed', which is declared before the host and
    // therefore outlives it.
    std::vector<ModuleFactory> modules = {
        [](IBlocksController& c) { return std::make_shared<CoreModule>(c); },
        [](IBlocksController& c) { return std::make_shared<QuestionModule>(c); },
        [](IBlocksController& c) { return std::make_shared<VideoModule>(c); },
        [&changed](IBlocksController& c) {
            // Starts without spots; the sign is added through AddSpots once it exists.
            return std::make_shared<SpaceModule>(c, std::vector<std::shared_ptr<ISpotModel>>{}, SpaceModule::Factories{},
                                                 [&changed](BlocksSpot& spot) { changed.push_back(spot.name()); });
        },
    };
    TestHost host(modules);
    auto sign = MakeSpot<Text3DSpotModel, Text3DSpotResponse>("Sign");
    // The letters are rebuilt at every change of the text, as the spot's controller does.
    auto rebuild = sign->Text().Subscribe([raw = sign.get()](const std::string&) { raw->NotifyTextUpdated(); });
    SpaceOf(host).AddSpots({sign});
    auto& engine = host.Engine(Script("var sign = Space.getSpot('Sign'); sign.text = 'Welcome';"));
    EXPECT_EQ(sign->Text().Value(), "Welcome");
    // Lets the report for 'Welcome' come through first, so that after the clear only the change to
    // null can add a name.
    host.runtime.Tick(2);
    changed.clear();

    engine.ExecuteScript("sign.text = null; var shown = sign.text;");
    EXPECT_EQ(sign->Text().Value(), "");
    EXPECT_EQ(engine.Evaluate("shown"), "");
    EXPECT_TRUE(changed.empty());  // the letters come a frame later
    host.runtime.Tick(2);
    // One text change gives one report, even over two frames.
    EXPECT_EQ(changed, std::vector<std::string>{"Sign"});
    // MatchesRegex has to match the whole string, so a member added to the spot's text form fails
    // here. The id differs from run to run and is checked by its 36 characters alone.
    EXPECT_THAT(engine.Evaluate("String(sign)").get<std::string>(),
                ::testing::MatchesRegex("Text3DSpot 'Sign': id: [0-9a-f-]{36}, position: \\(0, 0, 0\\), "
                                        "rotationEuler: \\(0, 0, 0\\), color: null, text: ''"));
    // Ends the subscription while the model it points to still exists.
    rebuild->Dispose();
    sign->Dispose();
}
