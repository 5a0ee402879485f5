// The AI avatar: its recorder and voice, the expression morpher and face parts, and the spot built
// from its template holding conversations against stand-ins of the three services.

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/testing/SourceDir.h"
#include "core/actions/Actions.h"
#include "core/data/LocalizationProvider.h"
#include "core/input/SpaceInputModel.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/di/GameObjectContext.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Microphone.h"
#include "platform/render/Renderer.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"
#include "spots/ai-avatar/AIAvatarSpot.h"
#include "spots/ai-avatar/AIServiceSettings.h"
#include "spots/ai-avatar/AudioRecorder.h"
#include "spots/ai-avatar/LipSync.h"
#include "spots/ai-avatar/LipSyncCharacter.h"
#include "spots/gltf/GLTFFilesDownloader.h"
#include "spots/tests/GltfTestDoubles.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
using ai::AudioRecorder;
using ai::LipSync;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::LoopbackServer;

// Built on the source directory, so the fixtures are found whatever directory the tests are
// started from.
const fs::path kFixtures = korvan::testing::SourceDir() + "/testdata/gltf";
// The length checks below are products of this rate, so they hold whatever output rate the engine
// is built with.
constexpr int kRate = media::AudioOutput::kSampleRate;

// Every log line written while it lives.
struct LogLines : testing::Warnings {
    // Debug lets through the progress messages some tests look for; tests that wait for a failure
    // build Warnings with LogLevel::Error instead, so that the first line they get is the failure.
    LogLines() : Warnings(LogLevel::Debug) {}
};

// The microphone hears what the test pushes, at the engine's output rate.
struct MicrophoneFeed {
    // The microphone is one instance shared by the whole process, so the input is installed for
    // the life of this object and taken out again in the destructor; otherwise the next test would
    // still hear it.
    MicrophoneFeed() { media::Microphone::Instance().SetInput(input); }
    ~MicrophoneFeed() { media::Microphone::Instance().SetInput(nullptr); }
    // Pushes the whole stretch at once, as seconds * kRate equal samples. Nothing is recorded
    // until the test ticks the runtime, so calls to Speak are followed by ticks that cover at
    // least the same time.
    void Speak(double seconds, float level = 0.25f) {
        const std::vector<float> samples(static_cast<size_t>(seconds * kRate), level);
        input->Push(samples);
    }
    std::shared_ptr<media::SampleMicrophoneInput> input = std::make_shared<media::SampleMicrophoneInput>(kRate);
};

// A recorder with its voice and indicator sources and two short indicator clips.
struct RecorderRig {
    // Needs a live engine runtime, since it creates scene objects; the fixture therefore declares
    // its runtime before the rig.
    RecorderRig() {
        auto object = engine::GameObject::Create("Recorder");
        recorder = object->AddComponent<AudioRecorder>();
        recorder->_audioSourceForPreviews = object->AddComponent<media::AudioSource>();
        recorder->_audioSourceForPreviews->SetPlayOnAwake(false);
        auto indicator = engine::GameObject::Create("Indicator");
        recorder->_audioSourceForIndicator = indicator->AddComponent<media::AudioSource>();
        // 100 samples are a very short sound: at 48000 Hz about 2 ms. The tests rely on it being
        // over within three frames.
        recorder->_recordingAudioIndicator = media::AudioClip::Create("start", 100, 1, kRate, false, false);
        recorder->_recordingStopAudioIndicator = media::AudioClip::Create("stop", 100, 1, kRate, false, false);
        // Both callbacks write into this rig, which is why the destructor disposes the two
        // subscriptions.
        recorded = recorder->OnAudioRecorded().Subscribe([this](const std::shared_ptr<media::AudioClip>& clip) { clips.push_back(clip); });
        finished = recorder->OnFinishedPlaying().Subscribe([this] { ++finishes; });
    }
    ~RecorderRig() {
        recorded->Dispose();
        finished->Dispose();
    }
    bool IndicatorPlaying() const { return recorder->_audioSourceForIndicator->IsPlayingOneShot(); }

    engine::Ref<AudioRecorder> recorder;
    std::vector<std::shared_ptr<media::AudioClip>> clips;
    int finishes = 0;
    DisposablePtr recorded, finished;
};

TEST(AudioRecorderLimitTest, RecordingsStayWithinTheByteCap) {
    EXPECT_EQ(AudioRecorder::RecordingLimit(10, 44100), 10);
    // At two bytes a sample, 297 s at 44100 Hz are 26,195,400 bytes and 273 s at 48000 Hz are
    // 26,208,000. One second more would give 26,283,600 and 26,304,000, so both results are the
    // last whole second under the same cap. A request below it, such as 10 s, comes back
    // unchanged.
    EXPECT_EQ(AudioRecorder::RecordingLimit(600, 44100), 297);
    EXPECT_EQ(AudioRecorder::RecordingLimit(600, 48000), 273);
}

class AudioRecorderTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the microphone feed and the rig are set up and torn
    // down while the runtime still exists.
    testing::TestRuntime runtime;
    MicrophoneFeed microphone;
    RecorderRig rig;
};

TEST_F(AudioRecorderTest, AStoppedRecordingIsDeliveredWholeAfterTheStopIndicator) {
    // Spoken before the recording starts: the input holds the samples until they are read, so they
    // land at the very beginning of the clip.
    microphone.Speak(2.0);
    rig.recorder->RecStart(10);
    EXPECT_TRUE(rig.IndicatorPlaying());
    // Lets the start sound run out, so that the silence checked after the second RecStart proves
    // that call was ignored.
    runtime.Tick(3);
    EXPECT_FALSE(rig.IndicatorPlaying());
    rig.recorder->RecStart(10);  // already recording: no second sound
    EXPECT_FALSE(rig.IndicatorPlaying());
    runtime.TickSeconds(2.0);
    EXPECT_TRUE(rig.recorder->IsRecording());
    // The argument says whether to cancel: false delivers the clip to OnAudioRecorded during the
    // call, true drops it.
    rig.recorder->RecStop(false);
    EXPECT_FALSE(rig.recorder->IsRecording());
    EXPECT_TRUE(rig.IndicatorPlaying());
    ASSERT_EQ(rig.clips.size(), 1u);
    const auto samples = rig.clips[0]->GetData();
    // The clip keeps the full 10 s asked for although only about 2 s were recorded. The recorder
    // does not trim; the rest is zeros, and the silence is cut only when the avatar sends the
    // recording off.
    ASSERT_EQ(samples.size(), static_cast<size_t>(10 * kRate));
    EXPECT_EQ(samples[0], 0.25f);
    EXPECT_EQ(samples[2 * kRate - 1], 0.25f);
    EXPECT_TRUE(std::all_of(samples.begin() + 2 * kRate, samples.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(rig.recorder->lastRecording(), rig.clips[0]);
}

TEST_F(AudioRecorderTest, ARecordingThatRunsIntoItsLimitOrIsCanceledIsDropped) {
    // Half-second frames make the limit cheap to reach: three of them are 1.5 s, past the limit of
    // 1 s.
    runtime.SetFrameSeconds(0.5);
    rig.recorder->RecStart(1);
    runtime.Tick(3);
    EXPECT_FALSE(rig.recorder->IsRecording());
    rig.recorder->RecStart(4);
    rig.recorder->RecStop(true);
    EXPECT_FALSE(rig.recorder->IsRecording());
    // One more frame, so that a clip delivered late would also be caught by the check below.
    runtime.Tick();
    EXPECT_TRUE(rig.clips.empty());

    // Without microphone access the start sounds, and the next frame clears the flag.
    media::Microphone::Instance().SetAccessGranted(false);
    rig.recorder->RecStart(4);
    EXPECT_TRUE(rig.recorder->IsRecording());
    runtime.Tick();
    EXPECT_FALSE(rig.recorder->IsRecording());
    // The access flag sits on the shared microphone and would otherwise stay refused for the tests
    // that follow.
    media::Microphone::Instance().SetAccessGranted(true);
    EXPECT_TRUE(rig.clips.empty());
}

TEST_F(AudioRecorderTest, AnotherRecordingOfTheMicrophoneCountsAsRecording) {
    EXPECT_FALSE(rig.recorder->IsRecording());
    // Started on the microphone directly, past the recorder: IsRecording must also look at the
    // device and not just at what the recorder itself began.
    auto clip = media::Microphone::Instance().Start({}, false, 5, 16000);
    EXPECT_TRUE(rig.recorder->IsRecording());
    media::Microphone::Instance().End({});
    EXPECT_FALSE(rig.recorder->IsRecording());
}

TEST_F(AudioRecorderTest, RawSpeechPlaysAsAClipAndReportsItsEndUnlessStopped) {
    // 32000 bytes are 16000 samples of 16 bits, one second at 16 kHz. That is why the end is not
    // yet reported after 0.9 s but is after 1.1 s.
    std::vector<std::uint8_t> raw(32000);
    // Samples are little-endian: the bytes 00 80 read as 0x8000, which is -32768, and dividing by
    // 32768 gives exactly -1. The largest positive value, 32767, therefore stays just below 1.
    raw[0] = 0x00, raw[1] = 0x80;  // -32768
    raw[2] = 0xFF, raw[3] = 0x7F;  // 32767
    rig.recorder->Play(raw);
    const auto clip = rig.recorder->AsAudioClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "LoadedAudioClip");
    EXPECT_EQ(clip->Samples(), 16000);
    EXPECT_EQ(clip->Frequency(), 16000);
    float first[2];
    clip->GetData(first, 0);
    EXPECT_EQ(first[0], -1.0f);
    EXPECT_FLOAT_EQ(first[1], 32767.0f / 32768.0f);
    runtime.TickSeconds(0.9);
    EXPECT_EQ(rig.finishes, 0);
    runtime.TickSeconds(0.2);
    EXPECT_EQ(rig.finishes, 1);

    // Stopped halfway and then ticked well past where the clip would have ended: the count staying
    // at 1 shows that a stopped playback does not report an end.
    rig.recorder->Play(raw);
    runtime.TickSeconds(0.5);
    rig.recorder->StopPlayback();
    runtime.TickSeconds(1.0);
    EXPECT_EQ(rig.finishes, 1);

    rig.recorder->Play(std::vector<std::uint8_t>{7});  // fewer than two bytes: nothing plays
    EXPECT_FALSE(rig.recorder->IsPlaying());
}

TEST_F(AudioRecorderTest, PlayLastNeedsARecording) {
    LogLines log;
    rig.recorder->PlayLast();
    EXPECT_THAT(log.All(), HasSubstr("Something went wrong."));
    EXPECT_FALSE(rig.recorder->AsAudioSource()->IsPlayingOneShot());
}

// A face mesh with the shapes "mouthOpen", "mouthSmile_L", "eyeBlink" and "jaw".
engine::Ref<render::SkinnedMeshRenderer> FaceRenderer(engine::GameObject& parent) {
    // The renderer hangs on a child of the given parent, so the code under test has to search the
    // children to find it.
    auto object = engine::GameObject::Create("Face", &parent.GetTransform());
    auto renderer = object->AddComponent<render::SkinnedMeshRenderer>();
    auto mesh = std::make_shared<render::Mesh>();
    mesh->SetVertices({Vector3(0.0f), Vector3(1, 0, 0), Vector3(0, 1, 0)});
    // The order fixes the indices by which the tests read weights: 0 mouthOpen, 1 mouthSmile_L, 2
    // eyeBlink, 3 jaw. The vertex offsets are left empty because only the weights are looked at.
    for (const char* name : {"mouthOpen", "mouthSmile_L", "eyeBlink", "jaw"}) mesh->AddBlendShapeFrame(name, {100.0f, {}, {}, {}});
    renderer->SetSharedMesh(mesh);
    return renderer;
}

// Drives the morpher on a four-shape face. A test fills morphStates, calls Morph to choose an
// expression and ticks, because the weights move in the frame update and not in Morph itself.
class LipSyncTest : public ::testing::Test {
protected:
    LipSyncTest() {
        root = engine::GameObject::Create("Character");
        face = FaceRenderer(*root);
        lips = root->AddComponent<LipSync>();
        lips->_applyMorphsOnRootAndChildren = &root->GetTransform();
    }
    std::vector<float> Weights() const {
        std::vector<float> weights;
        for (int i = 0; i < 4; ++i) weights.push_back(face->GetBlendShapeWeight(i));
        return weights;
    }

    testing::TestRuntime runtime;
    engine::Ref<engine::GameObject> root;
    engine::Ref<render::SkinnedMeshRenderer> face;
    engine::Ref<LipSync> lips;
};

TEST_F(LipSyncTest, ExpressionsMoveTheMatchingShapesAndReplaceEachOther) {
    using E = LipSync::Expressions;
    // The patterns are matched against the shape names, and one that fits no shape, such as
    // "missing", is passed over. Emotion_Sad has no entry here, which a later step depends on.
    lips->morphStates = {
        {E::Emotion_Happy, {{"mouthSmile_L", 80}, {"eye*", 10}}},
        {E::Phoneme_AE, {{"mouth*", 50}, {"missing", 100}}},
        {E::Default, {{"*", 0}}},
    };
    EXPECT_EQ(lips->morphStates[1].name(), "Phoneme_AE");
    lips->Morph(E::Emotion_Happy);
    // The test leaves _morphSpeed at its default, with which a single frame reaches the targets
    // exactly.
    runtime.Tick();
    EXPECT_THAT(Weights(), ElementsAre(0, 80, 10, 0));
    // Pulled back when someone else moves a target.
    face->SetBlendShapeWeight(1, 5);
    runtime.Tick();
    EXPECT_EQ(face->GetBlendShapeWeight(1), 80);

    lips->Morph(E::Phoneme_AE);  // the pattern matches "mouth" wherever it stands
    runtime.Tick();
    // A new expression does not reset the shapes of the one before: eyeBlink keeps its 10 because
    // no pattern of Phoneme_AE matches it, while mouthSmile_L goes from 80 to 50.
    EXPECT_THAT(Weights(), ElementsAre(50, 50, 10, 0));

    lips->Morph(E::Emotion_Sad);  // no entry: the weights stay, nothing pulls them any more
    face->SetBlendShapeWeight(3, 30);
    runtime.Tick();
    EXPECT_THAT(Weights(), ElementsAre(50, 50, 10, 30));

    // Weights are left where they are until something targets them, so returning to a neutral face
    // takes an entry like this one, whose star drives all four shapes to 0.
    lips->Morph(E::Default);
    runtime.Tick();
    EXPECT_THAT(Weights(), ElementsAre(0, 0, 0, 0));
}

TEST_F(LipSyncTest, ASlowMorphMovesItsShareOfTheRemainingDistanceEachFrame) {
    lips->morphStates = {{LipSync::Expressions::Emotion_Angry, {{"jaw", 100}}}};
    lips->_morphSpeed = 2;
    runtime.SetFrameSeconds(0.02);
    lips->Morph(LipSync::Expressions::Emotion_Angry);
    runtime.Tick();
    // The share is speed times frame time, 2 * 0.02 = 0.04. The first frame covers 0.04 of 100 and
    // reaches 4; the second covers 0.04 of the remaining 96, which is 3.84, and reaches 7.84. The
    // weight nears its target in ever smaller steps.
    EXPECT_NEAR(face->GetBlendShapeWeight(3), 4.0f, 1e-4);
    runtime.Tick();
    EXPECT_NEAR(face->GetBlendShapeWeight(3), 4.0f + 96 * 0.04f, 1e-4);
}

TEST(LipSyncPatternTest, StarsStandForAnyRunAndTheMatchMayLieAnywhere) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A pattern with a star may begin and end inside the name: "m*th" fits "xmouthy" from the m to
    // the h. Without a star the whole name must be equal, so "jaw" does not fit "jawOpen". The
    // pieces must come in order, which "acb" fails for "a*b*c", and case counts.
    const Case cases[] = {
        {"mouth*", "mouthOpen", true},   {"mouth*", "Face_mouthOpen", true}, {"mouth*", "Mouth", false},
        {"m*th", "xmouthy", true},       {"a*b*c", "abc", true},             {"a*b*c", "acb", false},
        {"jaw", "jawOpen", false},       {"jaw", "jaw", true},               {"*", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(LipSync::Matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(LipSyncCharacterTest, TheSetUpAddsThePartsTheFaceAllowsAndTheMouthFollowsTheVoice) {
    testing::TestRuntime runtime;
    auto character = engine::GameObject::Create("Character");
    auto face = FaceRenderer(*character);
    // Looks at the character's face and adds the three parts fetched below. They do not start by
    // themselves: the test hands over the voice and initialises each one.
    ai::LipSyncCharacter::Setup(*character);
    auto lips = character->GetComponent<ai::SpeechLipSync>();
    auto eyes = character->GetComponent<ai::EyeMotion>();
    auto emotion = character->GetComponent<ai::FaceEmotion>();
    ASSERT_TRUE(lips && eyes && emotion);

    auto voice = engine::GameObject::Create("Voice")->AddComponent<media::AudioSource>();
    voice->SetPlayOnAwake(false);
    lips->AudioInput = voice;
    lips->Initialize();
    eyes->Initialize();
    eyes->RefreshExpressionControllers();
    emotion->Initialize();
    // The four shapes are shared out between the parts: speech takes mouthOpen and emotion takes
    // mouthSmile_L, so the two do not fight over one weight.
    EXPECT_EQ(lips->Shapes().size(), 1u);     // mouthOpen
    EXPECT_EQ(emotion->Shapes().size(), 1u);  // mouthSmile_L

    // One second of a constant level. After 0.3 s it still plays and holds the mouth open; after
    // 1.8 s it has been over for 0.8 s, time enough for the mouth to close.
    auto clip = media::AudioClip::Create("speech", 16000, 1, 16000, false, false);
    clip->SetData(std::vector<float>(16000, 0.3f), 0);
    voice->SetClip(clip);
    voice->Play();
    runtime.TickSeconds(0.3);
    EXPECT_GT(face->GetBlendShapeWeight(0), 50.0f);
    runtime.TickSeconds(1.5);  // the voice has ended
    EXPECT_LT(face->GetBlendShapeWeight(0), 1.0f);

    // The eyes close for a moment every few seconds.
    float closed = 0;
    // A blink is short and the test does not know its moment, so it keeps the largest weight seen
    // over 300 frames instead of checking a single one.
    for (int i = 0; i < 300; ++i) {
        runtime.Tick();
        closed = std::max(closed, face->GetBlendShapeWeight(2));
    }
    EXPECT_GT(closed, 50.0f);
}

// Settings as the app's configuration would hand them out.
class FixedSettings final : public ISettingsProvider {
public:
    // Looks the settings up by type and wraps the current chat or speech object in a new asset at
    // each call. The fixture and the tests can thus change the fields up to the moment a spot asks
    // for them. Other types give null.
    std::shared_ptr<SettingsAsset<>> GetSettingsAsset(std::type_index type) const override {
        if (type == typeid(ai::OpenAISettings)) return std::make_shared<ai::OpenAISettingsAsset>("OpenAI", chat);
        if (type == typeid(ai::MicrosoftSpeechSettings))
            return std::make_shared<ai::MicrosoftSpeechSettingsAsset>("MicrosoftSpeech", speech);
        return nullptr;
    }
    std::shared_ptr<ai::OpenAISettings> chat = std::make_shared<ai::OpenAISettings>();
    std::shared_ptr<ai::MicrosoftSpeechSettings> speech = std::make_shared<ai::MicrosoftSpeechSettings>();
};

// A chat reply with one choice. The extra braces around that choice matter: they make "choices" an
// array holding one object, where nlohmann would turn a bare list of name and value pairs into an
// object.
std::string Completion(const std::string& content) {
    return nlohmann::json{{"id", "c"}, {"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}}}}}.dump();
}

// Runs a whole avatar spot without outside services. The container binds fakes for the files and
// settings, a loopback server answers transcription, chat and speech, and Create builds the spot
// from its template and records its events. Tests execute commands on the model, then tick until
// the expected event arrives. Answers cross a real local connection, so they are waited for with
// Until and not expected at once.
class AIAvatarSpotTest : public ::testing::Test {
protected:
    AIAvatarSpotTest() {
        project->Bind<IAssetDownloader<DownloadedFile>>().FromInstance(std::static_pointer_cast<IAssetDownloader<DownloadedFile>>(files));
        project->Bind<IRuntimeShaders>().FromInstance(
            std::static_pointer_cast<IRuntimeShaders>(std::make_shared<testing::NoRuntimeShaders>()));
        project->Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();
        project->Bind<ISpaceInputModel>().To<SpaceInputModel>().AsSingle();
        project->Bind<ActionFactory>().FromInstance(std::static_pointer_cast<ActionFactory>(std::make_shared<testing::NoActions>()));
        project->Bind<SpaceModel>().FromInstance(space);
        project->Bind<ISettingsProvider>().FromInstance(std::static_pointer_cast<ISettingsProvider>(settings));
        project->Initialize();

        // This model lies in a folder of its archive together with its .bin file, the face model
        // alone at the archive's root, so both layouts are loaded by the tests.
        files->files["http://models/tall.zip"] = testing::ZipBytes({{"model/tall.gltf", testing::ReadFile(kFixtures / "tall/tall.gltf")},
                                                                    {"model/tall.bin", testing::ReadFile(kFixtures / "tall/tall.bin")}});
        const std::string face = testing::ReadFile(kFixtures / "face.gltf");
        files->files["http://models/face.zip"] = testing::ZipBytes({{"face.gltf", face}});

        // Easily recognised values: the first conversation looks for them in the request header,
        // where the token belongs, and in the log, where they must not appear.
        settings->chat->BearerToken = "sk-secret-key";
        settings->chat->OrganizationID = "org-secret";
        // One second keeps the timeout cases quick: they delay the reply by 2500 ms, and the
        // failure still comes well within the 5 s that Until waits.
        settings->chat->TimeoutSeconds = 1;
        settings->speech->Key = "0123456789abcdef0123456789abcdef";
        settings->speech->TimeoutSeconds = 1;
        Serve();
    }

    // New stand-ins of the three services, at the settings' addresses; the service at
    // `failingPath` first answers as `fail` says, once.
    void Serve(const std::string& failingPath = {}, const std::function<void(LoopbackServer::Route&)>& fail = {}) {
        // The request log belongs to the server, so a new one also makes Calls count from zero.
        server.reset();
        server = std::make_unique<LoopbackServer>();
        // The chat address is a base to which the transcription and chat paths are added, while
        // the speech address is the full path. Calling Serve overwrites both, so a test that wants
        // another address sets it afterwards and before it creates its spot.
        settings->chat->Address = server->Url("");
        settings->speech->Address = server->Url("/tts");
        // Registered ahead of the normal route for the same path and good for one request: the
        // first call fails, and the next one gets the regular answer.
        if (!failingPath.empty()) fail(server->On("POST", failingPath).Times(1));
        server->On("POST", "/v1/audio/transcriptions").Reply(200, R"({"text":"What is this?"})", "application/json");
        // The text before the first bar names the language and the rest is the answer. "en|It is a
        // | statue." gives "en" and "It is a | statue."; the second bar belongs to the text.
        server->On("POST", "/v1/chat/completions").Reply(200, Completion("en|It is a | statue."), "application/json");
        // 0.2 s of raw 16 kHz speech.
        server->On("POST", "/tts").Reply(200, std::string(6400, '\x10'), "audio/raw");
    }
    ~AIAvatarSpotTest() override {
        // The container goes first, then the downloader's cache. The cache is static and would
        // otherwise hand files loaded by this test to the next one.
        project->Dispose();
        GLTFFilesDownloader::ClearCache();
    }

    // Builds the record from JSON, as it would arrive from the service, so type 20 has to resolve
    // to the avatar's response class. The url is the character model, and an empty one gives an
    // avatar without a model. The height is in centimetres, with 0 for no set height. Loading is
    // left to the test.
    std::shared_ptr<AIAvatarSpotModel> Create(const std::string& url = {}, int heightInCm = 0, bool recalculatePivot = false) {
        const nlohmann::json json = {{"type", 20},          {"uuid", Guid::NewGuid().ToString()}, {"textBlob", url},
                                     {"model3DHeight", heightInCm}, {"calculatePivot", recalculatePivot}};
        auto record = std::dynamic_pointer_cast<AIAvatarSpotResponse>(
            testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(json.dump()));
        auto spot = std::dynamic_pointer_cast<AIAvatarSpotModel>(
            di::CreateFromTemplate<ISpotModel>(*project, *AIAvatarSpotTemplate(), nullptr, record));
        spot->IsActiveSelf().SetValue(true);
        // Subscribed once the spot is built and active, so anything raised during its creation is
        // not in the list.
        Record(*spot);
        return spot;
    }

    // Every event of the spot, in order.
    void Record(AIAvatarSpotModel& spot) {
        // All spots of one test write into the same list. The prefix tells the sources apart, as
        // the same sentence can arrive both as "gpt:" and as "say:".
        auto add = [this](std::string event) { events.push_back(std::move(event)); };
        subscriptions.Add(spot.OnStartRecording().Subscribe([add] { add("start"); }));
        subscriptions.Add(spot.OnStopRecording().Subscribe([add] { add("stop"); }));
        // A missing text is written as "<null>", so that a failed transcription can be told from
        // an empty question, which gives plain "stt:".
        subscriptions.Add(spot.OnSTTTranscription().Subscribe(
            [add](const std::optional<std::string>& text) { add("stt:" + text.value_or("<null>")); }));
        subscriptions.Add(spot.OnGPT_TTSTranscription().Subscribe([add](const std::string& text) { add("gpt:" + text); }));
        subscriptions.Add(spot.OnSpeechTranscription().Subscribe([add](const std::string& text) { add("say:" + text); }));
        subscriptions.Add(spot.OnSpeechFinished().Subscribe([add] { add("finished"); }));
    }

    // Ticks until done holds or a limit is reached, and returns false in the second case, which is
    // why callers wrap it in ASSERT_TRUE.
    bool Until(const std::function<bool()>& done, double seconds = 5) { return runtime.RunUntil(done, 10000, seconds); }
    bool Heard(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    // Records `seconds` of speech and stops.
    void Listen(AIAvatarSpotModel& spot, double seconds = 0.5) {
        spot.StartListening().Execute(10);
        microphone.Speak(seconds);
        // The extra 0.2 s make sure that all the pushed speech is in the recording before it is
        // stopped, and the total stays far below the 10 s limit.
        runtime.TickSeconds(seconds + 0.2);
        spot.StopListening().Execute();
    }
    size_t Calls(const char* path) const { return server->Requests("POST", path).size(); }

    // Must stay ahead of the other members: the space below creates a scene object in its
    // initialiser, and members are destroyed in reverse order, so the runtime outlives them.
    testing::TestRuntime runtime;
    MicrophoneFeed microphone;
    std::unique_ptr<LoopbackServer> server;
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
    std::shared_ptr<testing::FakeFileDownloader> files = std::make_shared<testing::FakeFileDownloader>();
    std::shared_ptr<SpaceModel> space =
        std::make_shared<SpaceModel>(std::make_shared<engine::Ref<engine::GameObject>>(engine::GameObject::Create("Space")));
    std::shared_ptr<FixedSettings> settings = std::make_shared<FixedSettings>();
    CompositeDisposable subscriptions;
    std::vector<std::string> events;
};

TEST_F(AIAvatarSpotTest, AConversationRunsFromListeningToTheSpokenAnswer) {
    LogLines log;
    auto spot = Create();
    spot->Load().Execute();
    EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);  // no model: loaded at once
    EXPECT_FALSE(spot->IsListening().Value());

    // Two seconds are asked for, but the avatar records for at least four. The 2.5 s ticked below
    // therefore do not run into the limit, and the kept clip is 4 * kRate samples long.
    spot->StartListening().Execute(2);
    EXPECT_TRUE(spot->IsListening().Value());
    microphone.Speak(1.5);
    runtime.TickSeconds(2.5);
    spot->StopListening().Execute();
    EXPECT_FALSE(spot->IsListening().Value());
    ASSERT_TRUE(Until([&] { return Heard("finished"); }));
    // The language prefix is gone from both events, though the log line checked further down still
    // shows the raw answer.
    EXPECT_THAT(events, ElementsAre("start", "stop", "stt:What is this?", "gpt:It is a | statue.",
                                    "say:It is a | statue.", "finished"));

    // The recording went out as a WAV of the spoken part only: trailing silence is cut.
    const auto transcription = server->Requests("POST", "/v1/audio/transcriptions").at(0);
    const std::string wav = transcription.Part("file")->Content;
    // 44 bytes is the size of a plain PCM WAV header, in which the sample rate stands at byte 24
    // and the size of the data at byte 40, both little-endian. The check has to come before the
    // reads at those offsets.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    std::uint32_t dataBytes = 0, rate = 0;
    std::memcpy(&rate, wav.data() + 24, 4);
    std::memcpy(&dataBytes, wav.data() + 40, 4);
    EXPECT_EQ(rate, static_cast<std::uint32_t>(kRate));
    // 1.5 s of speech at two bytes a sample, for example 144,000 bytes at 48000 Hz. The second of
    // silence recorded after it is missing from the upload but still in the recorder's own clip.
    EXPECT_EQ(dataBytes, static_cast<std::uint32_t>(1.5 * kRate) * 2);
    EXPECT_EQ(spot->SceneObject()->GetComponentInChildren<AudioRecorder>()->lastRecording()->Samples(), 4 * kRate);

    // The question with the system prompt, then the answer spoken in the language it named.
    const auto chat = nlohmann::json::parse(server->Requests("POST", "/v1/chat/completions").at(0).Body);
    // PromptContext is not set here, so the list holds the user's question and nothing else.
    EXPECT_EQ(chat["messages"], nlohmann::json::parse(R"([{"role":"user","content":"What is this?"}])"));
    const auto speech = server->Requests("POST", "/tts").at(0);
    // The voice follows the "en" in the answer and not the "NL" that LanguageCode reads by
    // default: the default does not count as an override.
    EXPECT_EQ(speech.Body, "<speak version='1.0' xml:lang='en-US'><voice xml:lang='en-US' xml:gender='Female' "
                           "name='en-US-JennyNeural'>It is a | statue.</voice></speak>");
    EXPECT_THAT(log.All(), HasSubstr("Transcribing audio ..."));
    EXPECT_THAT(log.All(), HasSubstr("Asking: \"What is this?\""));
    EXPECT_THAT(log.All(), HasSubstr("ChatGPT: en|It is a | statue."));
    // The secrets stay in the headers.
    EXPECT_EQ(transcription.Header("Authorization"), "Bearer sk-secret-key");
    EXPECT_THAT(log.All(), Not(HasSubstr("sk-secret-key")));
    EXPECT_THAT(log.All(), Not(HasSubstr("org-secret")));
    EXPECT_THAT(log.All(), Not(HasSubstr(settings->speech->Key)));
}

TEST_F(AIAvatarSpotTest, ThePropertiesReadTheirDefaultsAndTheOverridesSteerTheVoice) {
    auto spot = Create();
    EXPECT_EQ(spot->LanguageCode().Value(), "NL");
    EXPECT_EQ(spot->Voice().Value(), 0);
    EXPECT_EQ(spot->MaxRecordingTimeInSeconds().Value(), 4);
    EXPECT_EQ(spot->PromptContext().Value(), std::nullopt);
    EXPECT_FLOAT_EQ(spot->Spatialization().Value(), 1.0f);
    spot->Volume().SetValue(0.5f);
    EXPECT_FLOAT_EQ(spot->Volume().Value(), 0.5f);

    spot->PromptContext().SetValue("Answer with a language code and |.");
    // A language that has been set wins over the one in the answer: the chat still replies with
    // "en|", yet the speech request below names a French voice.
    spot->LanguageCode().SetValue("FR");
    // 1 selects the male voice; the default 0 gave the female one in the conversation test.
    spot->Voice().SetValue(1);
    spot->Ask().Execute({"Bonjour?", false});
    // Waits for the request itself and not for an event, since the request bodies are what is
    // checked.
    ASSERT_TRUE(Until([&] { return Calls("/tts") == 1; }));
    const auto chat = nlohmann::json::parse(server->Requests("POST", "/v1/chat/completions").at(0).Body);
    // The context goes out as a system message ahead of the question.
    EXPECT_EQ(chat["messages"][0], nlohmann::json({{"role", "system"}, {"content", "Answer with a language code and |."}}));
    EXPECT_THAT(server->Requests("POST", "/tts").at(0).Body, HasSubstr("xml:gender='Male' name='fr-FR-HenriNeural'"));
}

TEST_F(AIAvatarSpotTest, SilentQuestionsEmptyQuestionsAndMutedVoicesSpeakNothing) {
    LogLines log;
    auto spot = Create();
    // An empty question is still announced as "stt:" but goes no further: no answer follows it.
    spot->Ask().Execute({"", false});
    EXPECT_THAT(events, ElementsAre("stt:"));
    EXPECT_THAT(log.All(), HasSubstr("No question specified."));

    // The flag asks for a silent answer: the text arrives as an event, but no speech is requested.
    spot->Ask().Execute({"Quiet please", true});
    ASSERT_TRUE(Until([&] { return Heard("gpt:It is a | statue."); }));
    // Ten more frames give an unwanted speech request time to show up before the count is taken.
    runtime.Tick(10);
    EXPECT_EQ(Calls("/tts"), 0u);

    // With the volume at 0 the text is still announced, but the speech service is not called, and
    // without a voice there is no "finished" either. Code that waits for that event has to allow
    // for this.
    spot->Volume().SetValue(0.0f);
    spot->Say().Execute({"Hello", "EN", std::nullopt});
    EXPECT_TRUE(Heard("say:Hello"));
    runtime.Tick(10);
    EXPECT_EQ(Calls("/tts"), 0u);
    EXPECT_FALSE(Heard("finished"));

    // While recording a question is dropped.
    spot->StartListening().Execute(10);
    // Removes the "start" just recorded, so an empty list afterwards speaks for the dropped
    // question alone.
    events.clear();
    spot->Ask().Execute({"Now?", false});
    EXPECT_TRUE(events.empty());
}

TEST_F(AIAvatarSpotTest, AnEmptyTranscriptionAsksNothing) {
    Serve("/v1/audio/transcriptions", [](auto& route) { route.Reply(200, R"({"text":""})", "application/json"); });
    LogLines log;
    auto spot = Create();
    Listen(*spot);
    ASSERT_TRUE(Until([&] { return Heard("stt:<null>"); }));
    EXPECT_THAT(log.All(), HasSubstr("Unable to transcribe audio, please try again."));
    runtime.Tick(5);
    EXPECT_EQ(Calls("/v1/chat/completions"), 0u);
}

TEST_F(AIAvatarSpotTest, ARecordingThatRunsIntoItsLimitIsDroppedAndSilenceIsNotSent) {
    // With quarter-second frames, 3.5 s is still short of the four-second limit and 4.5 s is past
    // it.
    runtime.SetFrameSeconds(0.25);
    auto spot = Create();
    spot->StartListening().Execute(2);  // at least 4 seconds
    microphone.Speak(1.0);
    runtime.TickSeconds(3.5);
    EXPECT_TRUE(spot->IsListening().Value());
    runtime.TickSeconds(1.0);
    EXPECT_FALSE(spot->IsListening().Value());
    // Running into the limit ends the listening without a "stop" event; IsListening is what tells
    // of it.
    EXPECT_THAT(events, ElementsAre("start"));

    spot->StartListening().Execute(4);
    runtime.TickSeconds(1.0);  // nothing heard
    spot->StopListening().Execute();
    runtime.Tick(10);
    // Covers both recordings: the first was dropped at its limit, and the second held nothing but
    // silence.
    EXPECT_EQ(Calls("/v1/audio/transcriptions"), 0u);
}

TEST_F(AIAvatarSpotTest, AbortStopsTheRecordingAndEverythingAfterIt) {
    auto spot = Create();
    spot->StartListening().Execute(10);
    microphone.Speak(0.5);
    runtime.TickSeconds(0.7);
    // Raises "stop" like an ordinary end, but no transcription may follow, which the second check
    // confirms a second later.
    spot->Abort().Execute();
    EXPECT_THAT(events, ElementsAre("start", "stop"));
    runtime.TickSeconds(1.0);
    EXPECT_THAT(events, ElementsAre("start", "stop"));
    // The recording is kept: Repeat plays it.
    spot->Repeat().Execute();
    EXPECT_TRUE(spot->SceneObject()->GetComponentInChildren<AudioRecorder>()->AsAudioSource()->IsPlayingOneShot());

    // An abort while nothing runs does not swallow the next answer.
    runtime.TickSeconds(1.0);
    spot->Abort().Execute();
    spot->Say().Execute({"Still here", "NL", std::nullopt});
    ASSERT_TRUE(Until([&] { return Heard("finished"); }));
}

TEST_F(AIAvatarSpotTest, StartingToListenCutsTheVoiceOffWithoutAFinishEvent) {
    auto spot = Create();
    auto recorder = spot->SceneObject()->GetComponentInChildren<AudioRecorder>();
    spot->Say().Execute({"Een lang verhaal", std::nullopt, std::nullopt});
    // The voice must really be playing before it is cut off, or the test would pass without having
    // tested anything.
    ASSERT_TRUE(Until([&] { return recorder->IsPlaying(); }));
    spot->StartListening().Execute(4);
    EXPECT_FALSE(recorder->IsPlaying());
    // Longer than the 0.2 s of speech the server sends, so a voice still running in the background
    // would have reported its end by now.
    runtime.TickSeconds(0.5);
    EXPECT_FALSE(Heard("finished"));
}

TEST_F(AIAvatarSpotTest, EachFailingServiceEndsTheConversationAndTheAvatarKeepsListening) {
    struct Case {
        const char* name;
        const char* path;  // the failing service
        std::function<void(LoopbackServer::Route&)> fail;
        const char* error;
        const char* lastEvent;  // the last event before the failure
    };
    // Bad status codes show up as ProtocolError, timeouts and dropped connections as
    // ConnectionError, and unusable bodies as parse messages. The last event tells how far the
    // conversation got: "stop" when transcription fails, "stt:" when the chat does, and "say:"
    // when the speech does, because the text is announced before the voice is fetched.
    const std::vector<Case> cases = {
        {"transcription 401", "/v1/audio/transcriptions", [](auto& r) { r.Reply(401, "no key"); }, "ProtocolError", "stop"},
        {"transcription 500", "/v1/audio/transcriptions", [](auto& r) { r.Reply(500, "down"); }, "ProtocolError", "stop"},
        {"transcription malformed", "/v1/audio/transcriptions", [](auto& r) { r.Reply(200, "[1,2"); }, "is not JSON", "stop"},
        {"transcription timeout", "/v1/audio/transcriptions", [](auto& r) { r.Delay(std::chrono::milliseconds(2500)).Reply(200, "{}"); },
         "ConnectionError", "stop"},
        {"chat dropped", "/v1/chat/completions", [](auto& r) { r.Drop(); }, "ConnectionError", "stt:What is this?"},
        {"chat 401", "/v1/chat/completions", [](auto& r) { r.Reply(401, "no key"); }, "ProtocolError", "stt:What is this?"},
        {"chat malformed", "/v1/chat/completions", [](auto& r) { r.Reply(200, "\"just text\""); }, "is not a JSON object",
         "stt:What is this?"},
        {"speech 500", "/tts", [](auto& r) { r.Reply(500, "down"); }, "ProtocolError", "say:It is a | statue."},
        {"speech timeout", "/tts", [](auto& r) { r.Delay(std::chrono::milliseconds(2500)).Reply(200, "ab"); }, "ConnectionError",
         "say:It is a | statue."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before Create, so the new spot talks to this case's server; the addresses change
        // with each one.
        Serve(c.path, c.fail);
        events.clear();
        testing::Warnings errors(LogLevel::Error);
        auto spot = Create();
        Listen(*spot);
        ASSERT_TRUE(Until([&] { return !errors.lines.empty(); }));
        EXPECT_THAT(errors.lines[0], HasSubstr(c.error));
        EXPECT_THAT(errors.lines[0], Not(HasSubstr("sk-secret-key")));
        runtime.Tick(5);
        EXPECT_EQ(events.back(), c.lastEvent);

        // The next conversation works as before.
        events.clear();
        // The same spot again: the failing route was good for one request, so this time the three
        // services answer normally.
        Listen(*spot);
        ASSERT_TRUE(Until([&] { return Heard("finished"); }));
        // Clear and not Dispose, because the next round adds its subscriptions to the same
        // collection. Without it, disposing this spot could still write into the shared list.
        subscriptions.Clear();
        spot->Dispose();
    }
}

TEST_F(AIAvatarSpotTest, AServiceThatRefusesConnectionsIsLoggedAndTheAvatarGoesOn) {
    // Set after the fixture's Serve and before the spot is created. Transcription uses the chat
    // address too, so the conversation already fails at its first request.
    settings->chat->Address = LoopbackServer::RefusedUrl("");
    testing::Warnings errors(LogLevel::Error);
    auto spot = Create();
    Listen(*spot);
    ASSERT_TRUE(Until([&] { return !errors.lines.empty(); }));
    EXPECT_THAT(errors.lines[0], HasSubstr("ConnectionError Connection Error: "));
    // A failed request must not leave the avatar busy: a new recording starts at once.
    spot->StartListening().Execute(4);
    EXPECT_TRUE(spot->IsListening().Value());
}

TEST_F(AIAvatarSpotTest, TheCharacterStandsAtItsHeightAroundItsPivotAndGetsItsFaceParts) {
    // The model is 2 m tall and is to stand 100 cm high, so its scale is 1 / 2 = 0.5. The
    // recalculated pivot moves it down by half its scaled height, 0.5 m.
    auto spot = Create("http://models/tall.zip", 100, true);
    spot->Load().Execute();
    ASSERT_TRUE(Until([&] { return spot->LoadState().Value() == LoadStates::Loaded; }));
    EXPECT_FLOAT_EQ(spot->OriginalHeightInMeters().Value(), 2.0f);
    auto& content = spot->SceneObject()->GetComponent<AIAvatarSpotView>()->ContentContainer->GetTransform();
    auto& model = content.GetChild(0);
    EXPECT_TRUE(Approximately(model.LocalScale(), Vector3(0.5f)));
    EXPECT_TRUE(Approximately(model.LocalPosition(), Vector3(0, -0.5f, 0)));
    float height = 0;
    // The state comes back through a callback as an std::any. It holds the scale at the start of
    // the gesture, here 0.5, and is handed back with the factor.
    spot->GetScaleState().Execute([&](std::any value) { height = std::any_cast<float>(value); });
    // The factor applies to the saved state: 0.5 * 2 = 1. The offset grows with it, to half of the
    // full 2 m, so the character stays centred on its pivot.
    spot->UpdateScale().Execute({std::any(height), 2.0f});
    EXPECT_TRUE(Approximately(model.LocalScale(), Vector3(1.0f)));
    EXPECT_TRUE(Approximately(model.LocalPosition(), Vector3(0, -1, 0)));

    // A character with a face rig gets its parts once the space has loaded, fed by the voice.
    LogLines log;
    auto face = Create("http://models/face.zip");
    face->Load().Execute();
    ASSERT_TRUE(Until([&] { return face->LoadState().Value() == LoadStates::Loaded; }));
    // The face parts wait for the space and not for the model. The tall character from above is
    // still alive and reacts to the same change, which is where the message about the missing part
    // comes from.
    space->LoadState().SetValue(LoadStates::Loaded);
    runtime.Tick(2);
    auto lips = face->SceneObject()->GetComponentInChildren<ai::SpeechLipSync>(true);
    ASSERT_NE(lips, nullptr);
    EXPECT_TRUE(lips->IsInitialized());
    // The mouth must listen to the very source the recorder plays answers through, or it would
    // stay shut while the avatar speaks.
    EXPECT_EQ(lips->AudioInput, face->SceneObject()->GetComponentInChildren<AudioRecorder>()->AsAudioSource());
    EXPECT_TRUE(face->SceneObject()->GetComponentInChildren<ai::EyeMotion>(true)->IsInitialized());
    EXPECT_TRUE(face->SceneObject()->GetComponentInChildren<ai::FaceEmotion>(true)->IsInitialized());
    EXPECT_THAT(log.All(), HasSubstr("_spaceModel:not null"));
    // The tall model has no face rig: the missing parts are named.
    EXPECT_THAT(log.All(), HasSubstr("the character has no SpeechLipSync part"));
}

// The scene downloader turns an unusable file into an empty scene and logs the cause.
TEST_F(AIAvatarSpotTest, AnUnusableModelFileLoadsAnEmptyCharacterAtScaleOne) {
    // The right first four bytes but far too short for a GLB header of 12 bytes, so the file is
    // recognised and then fails to parse.
    files->files["http://models/broken.glb"] = {'g', 'l', 'T', 'F', '?'};
    testing::Warnings warnings;
    auto spot = Create("http://models/broken.glb", 150, true);
    spot->Load().Execute();
    ASSERT_TRUE(Until([&] { return spot->LoadState().Value() == LoadStates::Loaded; }));
    EXPECT_THAT(warnings.All(), HasSubstr("http://models/broken.glb"));
    // An empty scene has no height, so there is nothing to divide the wanted 1.5 m by. The scale
    // has to stay 1 instead of becoming infinite, and the spot still counts as loaded.
    EXPECT_EQ(spot->OriginalHeightInMeters().Value(), 0.0f);
    auto& content = spot->SceneObject()->GetComponent<AIAvatarSpotView>()->ContentContainer->GetTransform();
    EXPECT_TRUE(Approximately(content.GetChild(0).LocalScale(), Vector3(1.0f)));
}

}  // namespace
}  // namespace korvan
