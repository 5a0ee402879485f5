// The user-story sheets and the deletion of an own story against the loopback backend: the
// entries per owner, privacy, restricted content and open viewer; opening the story's space
// directly or behind the loading page; the delete confirmation, the loading page until the last
// answer, the reload of the own stories and the failure alerts.

#include <gmock/gmock.h>

#include "backend/buckets/FeedCardsBucket.h"
#include "backend/controllers/UserStoryDeleteController.h"
#include "backend/controllers/UserStoryOptionsController.h"
#include "backend/records/FeedResponse.h"
#include "backend/tests/controllers/ContentTestSupport.h"
#include "platform/rx/Creation.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;

// These are text keys. A test that defines no Terms sees the keys themselves in the sheet, so
// entries can be compared without any translation.
constexpr const char* kShare = "UserStory-Options-Option-Share";
constexpr const char* kSpacePage = "UserStory-Options-Option-SpacePage";
constexpr const char* kDelete = "UserStory-Options-Option-Delete";
constexpr const char* kLike = "UserStory-Options-Option-Like-Add";
constexpr const char* kUnlike = "UserStory-Options-Option-Like-Remove";
constexpr const char* kFlag = "UserStory-Options-Option-Flag";
constexpr const char* kBlock = "UserStory-Options-Option-Block";
constexpr const char* kCancel = "UserStory-Options-Cancel-Button";

// Fixture shared by the sheet tests and, through UserStoryDeleteTest, the deletion tests. Its
// stories have an author, a space, a share link and a date, so a test only changes what it is
// about.
class UserStoryControllersTest : public ContentControllerTest {
protected:
    // A stored story of `author` recorded in space kC.
    std::shared_ptr<UserStoryCardResponse> StoredStory(const Guid& id, const Guid& author) {
        // The story is stored and returned as the same object. Tests change it afterwards, for
        // example its SpaceUuid, and the controllers see the change.
        auto story = Story(id);
        story->User = User(author, "Author");
        // The story points to space kC, but that space is not stored here. Whether it opens
        // directly or is fetched depends on the test adding its card.
        story->SpaceUuid = kC;
        story->ShareUrl = "https://share.example/story";
        story->PublishDate = "2026-05-01";
        cards_->Add(story);
        return story;
    }
    std::vector<app::FeedCardOrigin<SpaceCardResponse>> OpenedSpaces() {
        // The first call starts the recording and later calls only read, so a space is not
        // recorded twice. Call it before the command under test, as earlier openings are missed.
        if (!opened_)
            opened_ = commands_->OpenSpaceDetail.Subscribe(
                [this](const app::FeedCardOrigin<SpaceCardResponse>& origin) { spaces_.push_back(origin); });
        return spaces_;
    }
    // Route of a single card without the "/api/v2" prefix, which is added for server_.On but not
    // for AwaitRequests.
    std::string CardPath(const Guid& id) const { return "/Feed/" + id.ToString(); }

    DisposablePtr opened_;
    std::vector<app::FeedCardOrigin<SpaceCardResponse>> spaces_;
};

TEST_F(UserStoryControllersTest, TheSheetsOfferEntriesByOwnerPrivacyRestrictionAndOpenViewer) {
    LogIn();
    // mine and mySheet are separate because the sheet does not follow from the owner. The last row
    // opens an own story in the other sheet: Flag and Block disappear, but Delete is not offered.
    struct Case {
        std::string name;
        bool mine;        // the story is the user's own
        bool mySheet;     // opened through the own-story sheet
        bool isPrivate, liked, restrictedHidden, viewerOpen;
        std::vector<std::string> entries;  // without the cancel entry
    };
    // Hidden restricted content removes Share and SpacePage from both sheets, and an open viewer
    // removes only SpacePage. A private story loses Share in the own sheet but keeps it in the
    // other one.
    const std::vector<Case> cases = {
        {"own sheet", true, true, false, false, false, false, {kShare, kSpacePage, kDelete}},
        {"own sheet, private story", true, true, true, false, false, false, {kSpacePage, kDelete}},
        {"own sheet, restricted space hidden", true, true, false, false, true, false, {kDelete}},
        {"own sheet, viewer open", true, true, false, false, false, true, {kShare, kDelete}},
        {"other's sheet", false, false, false, false, false, false, {kLike, kShare, kSpacePage, kFlag, kBlock}},
        {"other's sheet, private and liked", false, false, true, true, false, false,
         {kUnlike, kShare, kSpacePage, kFlag, kBlock}},
        {"other's sheet, restricted space hidden", false, false, false, false, true, false, {kLike, kFlag, kBlock}},
        {"other's sheet, viewer open", false, false, false, false, false, true, {kLike, kShare, kFlag, kBlock}},
        {"own story in the other's sheet", true, false, false, false, false, false, {kLike, kShare, kSpacePage}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation_->ClearStack();
        if (c.viewerOpen) {
            // The Heatmaps page lies under a Detail page, so the viewer has to be found further
            // down the stack and not just on top.
            navigation_->AddToStack(std::make_shared<app::AppNavigationPage>(app::AppPages::Heatmaps));
            navigation_->AddToStack(std::make_shared<app::AppNavigationPage>(app::AppPages::Detail));
        }
        // The command below gets a bare Story(kA). The flags set here can reach the sheet only
        // through this stored card, which the controller has to look up by id.
        auto story = StoredStory(kA, c.mine ? kMe : kB);
        story->IsLiked = c.liked;
        story->SpaceHasRestrictedContent = c.restrictedHidden;
        // The story's own mark and the setting that hides restricted content are switched
        // together, so the rows cover both off and both on.
        restricted_->hidden = c.restrictedHidden;
        if (c.isPrivate) story->PrivacyMode = UserStoryPrivacyModes::Private;
        (c.mySheet ? commands_->OpenMyUserStoryOptions : commands_->OpenUserStoryOptions).Execute(Story(kA));
        // The comparison includes the order, and the cancel entry is always last.
        auto expected = c.entries;
        expected.push_back(kCancel);
        EXPECT_EQ(SheetEntries(), expected);
        EXPECT_EQ(native_.optionSheets->Top().Sheet.Title, "UserStory-Options-Title");
        // Closes the sheet without an entry being chosen, so the next row starts with no sheet
        // open.
        native_.optionSheets->CloseWithoutChoice();
    }
}

TEST_F(UserStoryControllersTest, ChoosingAnEntryReportsItsButtonAndRunsItsAction) {
    Terms({{"UserStory-Options-Title", "Story by {[userstory-username]} of {[userstory-date]}"}});
    LogIn();
    auto story = StoredStory(kA, kB);
    std::vector<Guid> shared;
    auto sharing = commands_->ShareUserStory.Subscribe([&](const auto& s) { shared.push_back(s->Uuid()); });
    std::vector<Guid> flagged;
    // Flagging is a command whose handler returns an observable. rx::Return delivers its value
    // immediately, so the test needs no wait.
    auto flagging = commands_->FlagUserStory->Subscribe([&](const auto& s) {
        flagged.push_back(s->Uuid());
        return rx::Return(rx::Unit{});
    });

    commands_->OpenUserStoryOptions.Execute(story);
    // Both placeholders are filled from the stored story: the author's name and the publish date,
    // which is shown as it was received.
    EXPECT_EQ(native_.optionSheets->Top().Sheet.Title, "Story by Author of 2026-05-01");
    native_.optionSheets->ChooseText(kShare);
    // Choosing an entry closes the sheet, so it is opened again for the next choice. That is why
    // "UserStoryOptions:-" appears three times in the steps.
    commands_->OpenUserStoryOptions.Execute(story);
    native_.optionSheets->ChooseText(kFlag);
    commands_->OpenUserStoryOptions.Execute(story);
    native_.optionSheets->ChooseText(kCancel);
    EXPECT_THAT(shared, ElementsAre(kA));
    EXPECT_THAT(flagged, ElementsAre(kA));
    EXPECT_THAT(analytics_->Steps(), ElementsAre("UserStoryOptions:-", "UserStoryShareButton:-", "UserStoryOptions:-",
                                                 "UserStoryFlagButton:-", "FlagUserStory:Options", "UserStoryOptions:-",
                                                 "UserStoryOptionsCancel:-"));
    // The opening event carries no parameters. The button events name the story and, under
    // "Button", the sheet the choice was made in.
    EXPECT_TRUE(analytics_->events[0].parameters.empty());
    EXPECT_THAT(analytics_->events[1].Keys(), ElementsAre("UserStory", "Button"));
    EXPECT_EQ(analytics_->events[1].Find("Button")->Text, "UserStoryOptions");
}

TEST_F(UserStoryControllersTest, AStoredSpaceOpensAtOnceAndAnotherIsFetchedBehindTheLoadingPage) {
    OpenedSpaces();
    auto story = StoredStory(kA, kB);
    auto stored = Space(kC);
    cards_->Add(stored);
    commands_->OpenUserStorySpace.Execute(story);
    ASSERT_EQ(spaces_.size(), 1u);
    // The very card from the store is passed on, not a copy, and there is no wait: a stored space
    // needs no request.
    EXPECT_EQ(spaces_[0].Response, stored);
    EXPECT_EQ(spaces_[0].OriginType, app::FeedCardOrigins::UserStory);
    EXPECT_EQ(analytics_->events[0].name, "UserStoryLoadSpaceDirect");
    // The command was run directly and not from a sheet, so the button name is empty. The second
    // half goes through the own-story sheet and gets "MyUserStoryOptions".
    EXPECT_EQ(analytics_->events[0].Find("Button")->Text, "");

    // A space whose card is not stored yet.
    Gate answer;
    story->SpaceUuid = kB;
    // The gate holds the answer back, so the loading page can be checked while the request is
    // surely still open.
    server_.On("GET", "/api/v2" + CardPath(kB))
        .Reply(200, R"({"contentType":0,"guid":")" + kB.ToString() + R"(","title":"Fetched"})", "application/json")
        .Handle(answer.Wait());
    commands_->OpenMyUserStoryOptions.Execute(story);
    native_.optionSheets->ChooseText(kSpacePage);
    EXPECT_TRUE(LoadingShown());
    answer.Open();
    ASSERT_TRUE(RunUntil([&] { return spaces_.size() == 2; }));
    // The loading page must already be gone when the space opens, as nothing is awaited in
    // between.
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(spaces_[1].Response->Title, "Fetched");
    EXPECT_EQ(analytics_->Steps().back(), "UserStoryLoadSpace:Success");
    EXPECT_EQ(analytics_->events.back().Find("Button")->Text, "MyUserStoryOptions");
}

TEST_F(UserStoryControllersTest, ASpaceThatCannotBeFetchedIsToldByItsAlertAndTheLoadingPageWaitsForTheLastAnswer) {
    OpenedSpaces();
    Gate empty, failing;
    // The request succeeds, but the card in it does not count as a space. This leads to the
    // NoResult alert, while the analytics still report a success, as "Success Null".
    server_.On("GET", "/api/v2" + CardPath(kB)).Reply(200, R"({"contentType":4,"guid":")" + kB.ToString() + R"("})", "application/json")
        .Handle(empty.Wait());
    server_.On("GET", "/api/v2" + CardPath(kC)).Reply(404, "", "application/json").Handle(failing.Wait());
    auto noCard = StoredStory(kA, kB);
    // The two stories get different spaces, kB and kC, so each has its own route and gate and the
    // test can decide which answer comes first.
    noCard->SpaceUuid = kB;
    auto failed = StoredStory(kMe, kB);

    commands_->OpenUserStorySpace.Execute(noCard);
    commands_->OpenUserStorySpace.Execute(failed);
    // Makes sure the second fetch has reached the server before the first one is answered.
    // Otherwise the check that the loading page stays would prove little.
    ASSERT_TRUE(AwaitRequests("GET", CardPath(kC)));
    empty.Open();
    ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() == 1; }));
    EXPECT_EQ(TopAlert().Title, "UserStory-LoadSpace-Failed-NoResult-Title");
    EXPECT_TRUE(LoadingShown());  // the second fetch still waits
    EXPECT_EQ(analytics_->Steps().back(), "UserStoryLoadSpace:Success Null");

    failing.Open();
    // The first alert was not closed, so the second one brings the number on screen to 2.
    ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() == 2; }));
    EXPECT_EQ(TopAlert().Title, "UserStory-LoadSpace-Failed-HttpError-Title");
    EXPECT_EQ(TopAlert().Buttons.at(0).Text, "UserStory-LoadSpace-Failed-Continue-Button");
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(analytics_->Steps().back(), "UserStoryLoadSpace:Failed");
    EXPECT_THAT(analytics_->events.back().Keys(), ElementsAre("Event", "Button", "Error", "UserStory"));
    EXPECT_TRUE(spaces_.empty());
}

class UserStoryDeleteTest : public UserStoryControllersTest {
protected:
    // Listens to the bucket of the user's own stories from the start. A reset of it is how the
    // tests recognise that these stories are to be loaded again.
    UserStoryDeleteTest() {
        auto bucket = container_->Resolve<FeedCardsBucket::Factory>()->Create(
            std::make_shared<FeedResponse>("", Guid::Empty(), FeedTypes::MyUserStories));
        reset_ = bucket->Reset().Subscribe([this](const std::shared_ptr<LoadFeedCardsPageResponse>&) { ++resets_; });
    }
    std::string StoryPath(const Guid& id) const { return "/UserStory/" + id.ToString(); }

    // Increased by the subscription in reset_, which the fixture holds so that the counting goes
    // on through the whole test.
    int resets_ = 0;
    DisposablePtr reset_;
};

TEST_F(UserStoryDeleteTest, TheConfirmationNamesTheStoryAndCancellingSendsNothing) {
    Terms({{"UserStory-Delete-Prompt-Body", "Delete the story of {[userstory-username]} from {[userstory-date]}?"}});
    auto story = StoredStory(kA, kMe);
    // The name is changed on the stored card only. The command gets a bare Story(kA), so "Me" in
    // the text shows which of the two was read.
    story->User->Name = "Me";
    commands_->DeleteUserStory.Execute(Story(kA));  // the stored card speaks for it
    EXPECT_EQ(TopAlert().Message, "Delete the story of Me from 2026-05-01?");
    native_.alerts->Press(native::AlertButtonRole::Negative);

    auto anonymous = Story(kB);
    commands_->DeleteUserStory.Execute(anonymous);
    // This story is not stored and was given no author or date. The placeholders become empty
    // text, which leaves the double space after "of", and the prompt still appears.
    EXPECT_EQ(TopAlert().Message, "Delete the story of  from ?");
    native_.alerts->Press(native::AlertButtonRole::Negative);
    // Cancelling ends at the prompt: no loading page, and no event besides showing and cancelling.
    EXPECT_FALSE(LoadingShown());
    EXPECT_THAT(analytics_->Steps(), ElementsAre("UserStoryDeletePrompt:Show", "UserStoryDeletePrompt:Cancel",
                                                 "UserStoryDeletePrompt:Show", "UserStoryDeletePrompt:Cancel"));
}

TEST_F(UserStoryDeleteTest, TheLoadingPageStaysUntilTheLastDeleteIsAnsweredAndSuccessReloadsTheOwnStories) {
    Terms({{"UserStory-Delete-Failed-HttpError-Body", "Status {[http-code]}"}});
    // Two gates keep both deletes open at once and fix the order of the answers: first the success
    // for kA, then the 410 for kB.
    Gate first, second;
    server_.On("DELETE", "/api/v2" + StoryPath(kA)).Reply(200, "{}", "application/json").Handle(first.Wait());
    server_.On("DELETE", "/api/v2" + StoryPath(kB)).Reply(410, "", "application/json").Handle(second.Wait());

    commands_->DeleteUserStory.Execute(StoredStory(kA, kMe));
    native_.alerts->Press(native::AlertButtonRole::Positive);
    commands_->DeleteUserStory.Execute(StoredStory(kB, kMe));
    native_.alerts->Press(native::AlertButtonRole::Positive);
    // Waits until the second delete has reached the server, so that both are running when the
    // first gate opens.
    ASSERT_TRUE(AwaitRequests("DELETE", StoryPath(kB)));
    EXPECT_TRUE(LoadingShown());

    first.Open();
    ASSERT_TRUE(RunUntil([&] { return resets_ == 1; }));
    // One delete is answered and one is still open, so the loading page has to stay.
    EXPECT_TRUE(LoadingShown());
    std::shared_ptr<UserStoryCardResponse> kept;
    EXPECT_TRUE(cards_->TryGet(kA, kept));  // the card stays until the feeds say otherwise

    second.Open();
    // Both confirmation prompts were closed by their button, so the single alert on screen is the
    // failure.
    ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() == 1; }));
    EXPECT_FALSE(LoadingShown());
    // Still 1: the failed delete does not reload the stories, only the successful one did.
    EXPECT_EQ(resets_, 1);
    EXPECT_EQ(TopAlert().Title, "UserStory-Delete-Failed-HttpError-Title");
    EXPECT_EQ(TopAlert().Message, "Status 410");
    EXPECT_EQ(TopAlert().Buttons.at(0).Text, "UserStory-Delete-Failed-Continue-Button");
    EXPECT_EQ(analytics_->Steps().back(), "UserStoryDelete:Failed");
    EXPECT_THAT(analytics_->events.back().Keys(), ElementsAre("Event", "Error", "UserStory"));
}

TEST_F(UserStoryDeleteTest, AnOfflineDeleteShowsTheNoInternetTexts) {
    SetOnline(false);
    commands_->DeleteUserStory.Execute(StoredStory(kA, kMe));
    native_.alerts->Press(native::AlertButtonRole::Positive);
    // The prompt is closed by the press, so the one alert awaited here is the failure and not the
    // confirmation.
    ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() == 1; }));
    // The key is spelled NoInternet here, whereas the bookmark texts use No-Internet. The two
    // spellings are separate keys and cannot be swapped.
    EXPECT_EQ(TopAlert().Title, "UserStory-Delete-Failed-NoInternet-Title");
    EXPECT_EQ(TopAlert().Message, "UserStory-Delete-Failed-NoInternet-Body");
    SetOnline(true);
}

}  // namespace
}  // namespace korvan::backendtests
