// Spot states: polymorphic reading by type number, writing, arrival-corrected media times, and the
// state controller base.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/data/ImageSpotResponse.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/spots/SpotStateControllerBase.h"
#include "core/spots/SpotStatesJsonConverter.h"
#include "core/tests/space/TestSpots.h"
#include "platform/di/GameObjectContext.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;
using namespace korvan::testing;

namespace korvan::testing {

// A media state of the video type's number, as the video spot type defines it.
class VideoLikeState final : public MediaBasedSpotState {
public:
    VideoLikeState() : VideoLikeState(std::string()) {}
    // The number is set in the constructor because Register<VideoLikeState>() is given none; the
    // tests expect the class under 2.
    explicit VideoLikeState(std::string uuid) : MediaBasedSpotState(std::move(uuid)) { Type = 2; }
    // Returns the contract of the concrete class, so a state held by a base pointer is still
    // written with the media fields.
    const JsonContract& DynamicJsonContract() const override { return ContractOf<VideoLikeState>(); }
    // Adds no fields of its own; all of its JSON comes from the media base.
    static void Describe(JsonFields<VideoLikeState>& fields) { fields.Base<MediaBasedSpotState>(); }
};

}  // namespace korvan::testing

namespace {

std::shared_ptr<SpotStatesJsonConverter> ConverterWithVideo() {
    auto types = std::make_shared<SpotStateTypes>();
    types->Register<VideoLikeState>();
    return std::make_shared<SpotStatesJsonConverter>(types);
}

// Built on first use and then shared by all tests in this program, so no test may depend on a
// converter with other registrations.
const JsonDotNetSerializer& Serializer() {
    static const JsonDotNetSerializer serializer(std::vector<std::shared_ptr<IJsonConverter>>{ConverterWithVideo()});
    return serializer;
}

// Asks for the base pointer type, the one type the converter accepts, so the number in the JSON
// decides which class is created.
std::shared_ptr<SpotStateBase> ReadState(const std::string& json) {
    return Serializer().Deserialize<std::shared_ptr<SpotStateBase>>(json);
}

// One JSON text and the state expected from it. `type` is the number the state keeps, even where
// the class falls back to the undefined one.
struct ReadCase {
    const char* name;
    const char* json;
    const char* className;
    std::string uuid;
    bool isActive;
    int type;
};

class SpotStateReadTest : public ::testing::TestWithParam<ReadCase> {};

}  // namespace

TEST_P(SpotStateReadTest, ReadsTheClassOfTheTypeNumber) {
    const auto& c = GetParam();
    auto state = ReadState(c.json);
    ASSERT_TRUE(state);
    // Dereferencing gives the dynamic class rather than the base. A null pointer would make typeid
    // throw, hence the assertion above.
    EXPECT_EQ(di::TypeName(typeid(*state)), c.className);
    EXPECT_EQ(state->Uuid, c.uuid);
    EXPECT_EQ(state->IsActive, c.isActive);
    EXPECT_EQ(state->Type, c.type);
}

// A number without a registered class still yields a state, and the number survives: 99 reads as
// an UndefinedSpotState whose Type is 99. Only a missing "type" gives -1. Uuid and IsActive are
// read in both situations.
INSTANTIATE_TEST_SUITE_P(
    States, SpotStateReadTest,
    ::testing::Values(
        ReadCase{"Empty", "{}", "korvan::UndefinedSpotState", "", false, -1},
        ReadCase{"UnregisteredNumber", R"({"id": "a-b", "type": 99, "open": true})", "korvan::UndefinedSpotState",
                 "a-b", true, 99},
        ReadCase{"NoType", R"({"id": "a-b", "open": true})", "korvan::UndefinedSpotState", "a-b", true, -1},
        ReadCase{"NumberOfATypeNotInThisBuild", R"({"id": "c", "type": 17})", "korvan::UndefinedSpotState", "c", false,
                 17},
        ReadCase{"ParticleRecordNumberIsNoState", R"({"type": 22})", "korvan::UndefinedSpotState", "", false, 22},
        ReadCase{"Registered", R"({"id": "v", "type": 2, "time": 0.25})", "korvan::testing::VideoLikeState", "v", false, 2}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(SpotStatesJsonConverter, RefusesANumberRegisteredTwiceAndReadsOnlyTheBase) {
    SpotStateTypes types;
    types.Register<VideoLikeState>();
    try {
        // Registering the same class again is refused too, since the check is on the number. The
        // message names the class that already holds it.
        types.Register<VideoLikeState>();
        FAIL() << "2 is registered already";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "2 is already registered to korvan::testing::VideoLikeState");
    }
    // A null factory is refused and leaves no entry behind, so creating number 3 afterwards gives
    // null rather than an error.
    EXPECT_THROW(types.Register(3, "Nothing", nullptr), std::invalid_argument);
    EXPECT_EQ(types.Create(3), nullptr);
    ASSERT_TRUE(types.Create(2));
    EXPECT_NE(types.Create(2), types.Create(2));  // a new state each time

    // These questions need no registered types. Only the exact base pointer is claimed; a pointer
    // to a derived state is left to that class's own contract, and writing is left to the
    // contracts altogether.
    SpotStatesJsonConverter converter(nullptr);
    EXPECT_TRUE(converter.CanConvert(typeid(std::shared_ptr<SpotStateBase>)));
    EXPECT_FALSE(converter.CanConvert(typeid(std::shared_ptr<VideoLikeState>)));
    EXPECT_FALSE(converter.CanWrite());
    // A state must be a JSON object; an array raises an error instead of falling back to the
    // undefined state.
    EXPECT_THROW(ReadState("[1]"), JsonException);
}

TEST(SpotStates, AreWrittenByTheirOwnClass) {
    std::shared_ptr<SpotStateBase> video = std::make_shared<VideoLikeState>("v");
    // The pointer is to the base, yet "playing" and "time" are written, which shows that the
    // contract of the dynamic class is used.
    EXPECT_EQ(Serializer().Serialize(video), R"({"id":"v","open":false,"type":2,"playing":true,"time":0.0})");

    auto read = std::dynamic_pointer_cast<VideoLikeState>(ReadState(R"({"id": "v", "type": 2})"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsPlaying);  // a missing "playing" reads as true
}

TEST(MediaBasedSpotState, CorrectsTheTimeByTheWaitSinceArrival) {
    TestRuntime runtime;
    runtime.Runtime().SetUtcNow(std::chrono::system_clock::now());  // the clock follows the stepped frames
    // All three states are read before the clock moves, so each has waited the same two seconds
    // when its time is corrected.
    auto playing = std::dynamic_pointer_cast<VideoLikeState>(ReadState(R"({"type": 2, "time": 0.5})"));
    auto paused =
        std::dynamic_pointer_cast<VideoLikeState>(ReadState(R"({"type": 2, "time": 0.5, "playing": false})"));
    auto beyond = std::dynamic_pointer_cast<VideoLikeState>(ReadState(R"({"type": 2, "time": 1.5})"));
    ASSERT_TRUE(playing && paused && beyond);
    ASSERT_TRUE(playing->Timestamp);
    runtime.TickSeconds(2.0);
    // Time is a fraction of the duration: 0.5 of 10 s is 5 s, plus 2 s of waiting gives 7. The
    // tolerance is wide because elapsed time enters the result.
    EXPECT_NEAR(playing->CorrectedTime(10), 7.0, 0.05);
    // A paused state does not advance, so it stays at 0.5 × 10 = 5.
    EXPECT_NEAR(paused->CorrectedTime(10), 5.0, 1e-9);
    // 1.5 × 10 would be 15, but the result is limited to the duration.
    EXPECT_NEAR(beyond->CorrectedTime(10), 10.0, 1e-9);
    // The arrival time has meaning only on the receiving side, so it must not appear in the
    // written JSON.
    EXPECT_EQ(Serializer().Serialize(std::shared_ptr<SpotStateBase>(playing)).find("Timestamp"), std::string::npos);
}

namespace {

// Records the time of each state the base class lets through, so the tests can see which ones were
// filtered out.
class ImageStateController final : public SpotStateControllerBase<VideoLikeState> {
public:
    explicit ImageStateController(std::shared_ptr<ISpotModel> spot) : SpotStateControllerBase(std::move(spot)) {}
    std::vector<float> applied;

protected:
    void SetState(const std::shared_ptr<VideoLikeState>& state, const SetStateOptions&) override {
        applied.push_back(state->Time);
    }
    // Null means there is no state of its own to report; the base then answers with an undefined
    // state carrying the spot's uuid and visibility.
    std::shared_ptr<VideoLikeState> GetState() override { return nullptr; }
};

}  // namespace

TEST(SpotStateControllerBase, AppliesStatesOfItsSpotAndShowsButNeverHides) {
    TestRuntime runtime;
    auto project = di::DiContainer::Create();
    project->Initialize();
    auto record = std::make_shared<ImageSpotResponse>();
    record->Uuid = Guid::NewGuid();
    auto spot = di::CreateFromTemplate<ISpotModel>(*project, *DrivenSpotTemplate<ImageSpotResponse>(), nullptr, record);
    // Made by hand rather than by the container, so the test must dispose it itself, which it does
    // before disposing the project.
    ImageStateController controller(spot);
    const std::string uuid = record->Uuid.ToString();

    auto state = [&](const std::string& id, bool open, float time) {
        auto made = std::make_shared<VideoLikeState>(id);
        made->IsActive = open;
        made->Time = time;
        return made;
    };
    spot->SetState().Execute(SpotSetStateArgs(state(uuid, true, 0.5f)));
    EXPECT_THAT(controller.applied, ::testing::ElementsAre(0.5f));
    EXPECT_TRUE(spot->IsActiveSelf().Value());  // a hidden spot is shown
    spot->SetState().Execute(SpotSetStateArgs(state(uuid, false, 0.25f)));
    EXPECT_TRUE(spot->IsActiveSelf().Value());  // a shown one stays shown at this level
    // Neither a state with another id nor a null one reaches the controller, so the list below
    // still has two entries.
    spot->SetState().Execute(SpotSetStateArgs(state("another", true, 0.75f)));
    spot->SetState().Execute(SpotSetStateArgs(nullptr));
    EXPECT_THAT(controller.applied, ::testing::ElementsAre(0.5f, 0.25f));

    // The command returns nothing; the answer is put into this shared holder while the command
    // executes.
    auto result = std::make_shared<SpotStateResult>();
    spot->GetState().Execute(result);
    ASSERT_TRUE(result->Value());
    EXPECT_EQ(di::TypeName(typeid(*result->Value())), "korvan::UndefinedSpotState");
    EXPECT_EQ(result->Value()->Uuid, uuid);
    EXPECT_TRUE(result->Value()->IsActive);
    controller.Dispose();
    project->Dispose();
}
