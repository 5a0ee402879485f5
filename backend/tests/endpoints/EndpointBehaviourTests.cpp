// What the endpoints do beyond their request shape: the avatar form, the selected team's company,
// answers of another card kind, and uploads of files that are not there.

#include <gmock/gmock.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/records/CompanyPageResponse.h"
#include "backend/records/CreateUserStoryRequest.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/UploadAvatarRequest.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/records/UserTeamResponse.h"
#include "backend/tests/endpoints/EndpointSupport.h"

namespace korvan::backendtests {
namespace {

// One route registered up front serves both passes, so each pass must look at the newest request
// rather than the first one the server logged.
TEST_F(EndpointTest, TheAvatarGoesAsOneFilePartWithTheFormsOwnContentType) {
    Answer("POST", "/Profile/UploadAvatar", R"({"displayName":"Ann"})");
    // Lives outside the loop because both request callbacks write to it by reference. After the
    // loop its last value belongs to the PNG upload.
    std::vector<float> progress;
    for (const auto& [type, name, partType] :
         {std::tuple{UploadAvatarRequest::ImageTypes::JPG, "avatar.jpg", "image/jpg"},
          std::tuple{UploadAvatarRequest::ImageTypes::PNG, "avatar.png", "image/png"}}) {
        SCOPED_TRACE(name);
        // The six bytes include a zero and 0xff, so a form that handled the image as text or
        // stopped at a zero byte would be caught below.
        UploadAvatarRequest request(type, {0x89, 'I', 'M', 'G', 0x00, 0xff},
                                    [&progress](float value) { progress.push_back(value); });
        auto outcome = Await(service_->UploadAvatar(request));
        ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
        EXPECT_EQ(outcome.values[0]->Name, "Ann");
        const auto sent = server_.Requests("POST", "/api/v2/Profile/UploadAvatar").back();
        ASSERT_EQ(sent.Parts.size(), 1u);
        const auto* part = sent.Part("file");
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->FileName, name);
        EXPECT_EQ(part->ContentType, partType);
        // The length is given because the literal holds a zero: built without it, the string would
        // end after four characters and lose the last two.
        EXPECT_EQ(part->Content, std::string("\x89IMG\0\xff", 6));
        EXPECT_THAT(sent.Header("Content-Type").value_or(""), ::testing::StartsWith("multipart/form-data; boundary="));
    }
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(EndpointTest, MySpacesCarryTheSelectedTeamsCompanyOnlyWhenThereIsOne) {
    Answer("GET", "/Feed/My/Spaces", R"({"rowCount":0,"isLastPage":true})");
    auto team = std::make_shared<UserTeamResponse>();
    // The company is put into this same team object later, without selecting it again. The second
    // load therefore passes only if the service looks the company up when it loads, not when the
    // team is selected.
    service_->SetSelectedTeam(team);  // a team without a company
    Await(service_->LoadMySpaces(1));
    team->Company = std::make_shared<CompanyPageResponse>();
    team->Company->SetUuid(kB);
    Await(service_->LoadMySpaces(2));
    service_->SetSelectedTeam(nullptr);
    Await(service_->LoadMySpaces(3));

    // Each load was awaited before the next began, so the index follows the load: 0 is the team
    // without a company, 1 the team with one, 2 no team at all.
    const auto sent = server_.Requests("GET", "/api/v2/Feed/My/Spaces");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Header("companyId"), std::nullopt);
    EXPECT_EQ(sent[1].Header("companyId"), kB.ToString());
    EXPECT_EQ(sent[2].Header("companyId"), std::nullopt);
    EXPECT_EQ(sent[1].Param("PageNr"), "2");
}

TEST_F(EndpointTest, ACardOfAnotherKindIsDeliveredAsNone) {
    // Content type 4 is a user story, 0 a space and 5 a my-space card. The first two answers are
    // valid cards, just not of the kind their call asks for.
    Answer("GET", "/Feed/" + kA.ToString(), R"({"contentType":4,"guid":")" + kA.ToString() + R"("})");
    Answer("GET", "/UserStory/" + kB.ToString(), R"({"contentType":0,"guid":")" + kB.ToString() + R"("})");
    Answer("GET", "/Feed/" + kC.ToString(), R"({"contentType":5,"guid":")" + kC.ToString() + R"("})");

    auto space = Await(service_->LoadSpaceCard(kA));
    // Exactly one value that is null: the caller is told there is no such card, which differs from
    // a stream that fails or ends without a value.
    ASSERT_EQ(space.values.size(), 1u) << space.ErrorText();
    EXPECT_EQ(space.values[0], nullptr);
    auto story = Await(service_->LoadUserStory(kB));
    ASSERT_EQ(story.values.size(), 1u) << story.ErrorText();
    EXPECT_EQ(story.values[0], nullptr);
    // A my-space card is a kind of space card.
    auto mySpace = Await(service_->LoadSpaceCard(kC));
    ASSERT_EQ(mySpace.values.size(), 1u) << mySpace.ErrorText();
    ASSERT_NE(mySpace.values[0], nullptr);
    EXPECT_EQ(mySpace.values[0]->Uuid(), kC);
}

TEST_F(EndpointTest, AnUploadOfAFileThatIsNotThereFailsWithoutSendingSomethingElse) {
    // The route is ready to answer 200, so a request sent by mistake would deliver a value and
    // fail the check for an empty result.
    Answer("POST", "/UserStory/UsingRequestBody");
    for (const std::string& path : {std::string(), (folder_ / "missing.png").string()}) {
        SCOPED_TRACE(path);
        CreateUserStoryRequest request(path, "image/png", "", kA, UserStoryPrivacyModes::Public, nullptr);
        auto outcome = Await(service_->UserStoryCreate(request));
        EXPECT_TRUE(outcome.values.empty());
        EXPECT_TRUE(outcome.error);
    }
    for (const auto& sent : server_.Requests()) EXPECT_EQ(sent.Body.find("FilePath"), std::string::npos);
}

TEST_F(EndpointTest, ServerFailuresReachTheCallerAsTheirKind) {
    // The answer is a JSON record with a status and a title, so the caller gets the backend's own
    // exception with that title instead of a general web failure.
    server_.On("POST", "/api/v2/Space/" + kA.ToString() + "/Like")
        .Reply(409, R"({"status":409,"title":"already liked","instance":"x"})", "application/problem+json");
    auto outcome = Await(service_->AddSpaceLike(kA));
    EXPECT_TRUE(outcome.values.empty());
    outcome.CheckError<KorvanBackendException>(
        [](const KorvanBackendException& error) { EXPECT_EQ(error.Title, "already liked"); });
}

}  // namespace
}  // namespace korvan::backendtests
