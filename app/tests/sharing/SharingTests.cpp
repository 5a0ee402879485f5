// Sharing through the app commands on the fake share sheet and alerts: the texts of each record,
// the refusals of private records, the file rules per platform, the invitation and notebook
// texts, the analytics events and the shared-story report on the loopback backend.

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "app/sharing/AppShareController.h"
#include "app/tests/ShellFixture.h"
#include "platform/engine/Application.h"
#include "platform/l10n/LocalizationParamsProviders.h"

namespace korvan::app {
namespace {

using engine::RuntimePlatform;
using Journal = native::fakes::Journal;

constexpr const char* kUrl = "https://share.korvan.app/s/1";

// Two controllers listen to the same commands: share opens the sheet and reports the analytics
// event, and shared tells the backend about a shared story. Tests execute a command, then compare
// the journal of the fakes, the reported events or the server's requests. The card and the story
// are single objects that the cases change as they go.
class SharingTest : public testsupport::ShellFixture {
protected:
    SharingTest() {
        share->Initialize();
        shared->Initialize();
        card->Title = "Gallery";
        card->ShareText = "Come and see";
        card->ShareUrl = kUrl;
        story->Message = "Hello";
        story->ShareUrl = "https://share.korvan.app/u/7";
    }
    ~SharingTest() override {
        share->Dispose();
        shared->Dispose();
    }

    // The events reported so far, by name.
    std::vector<std::string> Events() const {
        // Gives each event as its name with its first parameter key, as in "ShareSpace(Space)".
        // Further keys are left out, so a test that cares about them has to look at the reporter
        // itself.
        std::vector<std::string> names;
        for (const auto& e : reporter->events) names.push_back(e.name + "(" + (e.Keys().empty() ? "" : e.Keys()[0]) + ")");
        return names;
    }
    // Writes a real file, because the media rules depend on whether the path exists.
    std::string File(const std::string& name) { return WriteFile(name, "picture"); }
    // Nothing takes the page off again, so whatever a test does afterwards still runs under a deep
    // link.
    void OpenDeepLinkedSpacePage() { navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::DeepLinkedSpaceDetail)); }

    std::shared_ptr<AppShareController> share = std::make_shared<AppShareController>(commands, navigation, reporter);
    std::shared_ptr<AppUserStorySharedController> shared =
        std::make_shared<AppUserStorySharedController>(commands, std::static_pointer_cast<IAppBackendService>(service_));
    std::shared_ptr<SpaceCardResponse> card = testsupport::SpaceCard(backendtests::kA);
    std::shared_ptr<UserStoryCardResponse> story = testsupport::StoryCard(backendtests::kB);
};

// A journal entry reads title, text and file, parted by bars. The record's text and its address
// are joined by a line break.
TEST_F(SharingTest, EachRecordSharesItsTextUnderItsTitleAndReportsItsEvent) {
    auto company = std::make_shared<CompanyPageResponse>();
    company->SetName("Acme");
    company->ShareUrl = "https://share.korvan.app/c/3";
    auto user = std::make_shared<UserProfileResponse>();
    user->Name = "Ana";
    user->ShareUrl = "https://share.korvan.app/p/4";
    struct Case {
        const char* name;
        std::function<void()> share;
        std::string sheet;
        std::string event;
    };
    // The cases run in order on the same card and story, so a change made in one holds for the
    // later ones. Moving a case can change what it expects.
    const Case cases[] = {
        {"space", [&] { commands->ShareSpace.Execute(card); },
         "Share.Share(Share this space | Come and see\nhttps://share.korvan.app/s/1 | )", "ShareSpace(Space)"},
        {"space without share text",
         [&] {
             // Without a share text the card's title stands in, so the sheet shows "Gallery" in
             // place of "Come and see".
             card->ShareText.clear();
             card->PrivacyMode = SpacePrivacyModes::Public;
             commands->ShareSpace.Execute(card);
         },
         "Share.Share(Share this space | Gallery\nhttps://share.korvan.app/s/1 | )", "ShareSpace(Space)"},
        {"unlisted space",
         [&] {
             // Unlisted spaces may be shared like public ones; only Private is refused. The text
             // is still the title, since the case before cleared the share text.
             card->PrivacyMode = SpacePrivacyModes::Unlisted;
             commands->ShareSpace.Execute(card);
         },
         "Share.Share(Share this space | Gallery\nhttps://share.korvan.app/s/1 | )", "ShareSpace(Space)"},
        {"company", [&] { commands->ShareCompany.Execute(company); },
         "Share.Share(Share this company | Acme\nhttps://share.korvan.app/c/3 | )", "ShareCompany(Company)"},
        {"user", [&] { commands->ShareUser.Execute(user); },
         "Share.Share(Share this profile | Ana\nhttps://share.korvan.app/p/4 | )", "ShareUser(User)"},
        {"story", [&] { commands->ShareUserStory.Execute(story); },
         "Share.Share(Share this story | Hello\nhttps://share.korvan.app/u/7 | )", "ShareUserStory(UserStory)"},
        {"story without message",
         [&] {
             // With no message the text is the address alone, without a line break in front of it.
             story->Message.clear();
             commands->ShareUserStory.Execute(story);
         },
         "Share.Share(Share this story | https://share.korvan.app/u/7 | )", "ShareUserStory(UserStory)"},
        {"plain text", [&] { commands->ShareText.Execute("just this"); }, "Share.Share( | just this | )", ""},
    };
    for (const auto& c : cases) {
        // Clearing both records lets each case compare whole lists, so an extra alert, sheet or
        // event fails the case too.
        fake.journal->clear();
        reporter->events.clear();
        c.share();
        EXPECT_EQ(*fake.journal, Journal{c.sheet}) << c.name;
        EXPECT_EQ(Events(), c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event}) << c.name;
    }
}

// The event tells that the user asked to share, not that a sheet opened, so a refusal still
// reports it. Only a call without a record reports nothing.
TEST_F(SharingTest, RefusedSharesShowNoSheetYetReportTheirEvent) {
    auto user = std::make_shared<UserProfileResponse>();
    user->Name = "Ana";  // no share address
    auto company = std::make_shared<CompanyPageResponse>();
    struct Case {
        const char* name;
        std::function<void()> share;
        Journal shown;
        std::string event;
    };
    const Case cases[] = {
        {"private space",
         [&] {
             // The alert is the only journal entry expected, which also shows that no sheet opened
             // behind it.
             card->PrivacyMode = SpacePrivacyModes::Private;
             commands->ShareSpace.Execute(card);
         },
         {"Alerts.Show(Private space | This space is private, so it cannot be shared. | Positive:OK)"},
         "ShareSpace(Space)"},
        {"private story",
         [&] {
             story->PrivacyMode = UserStoryPrivacyModes::Private;
             commands->ShareUserStory.Execute(story);
         },
         {"Alerts.Show(Private story | This story is private, so it cannot be shared. | Positive:OK)"},
         "ShareUserStory(UserStory)"},
        {"private story without share address",
         [&] {
             // The story is still private from the case before, yet no alert is expected: a
             // missing address ends the share before privacy is looked at.
             story->ShareUrl.clear();
             commands->ShareUserStory.Execute(story);
         },
         {}, "ShareUserStory(UserStory)"},
        {"user without share address", [&] { commands->ShareUser.Execute(user); }, {}, "ShareUser(User)"},
        {"company without share address", [&] { commands->ShareCompany.Execute(company); }, {}, "ShareCompany(Company)"},
        {"space under a deep-linked space page",
         [&] {
             // Undoes the private mode set by the first case; otherwise the alert would appear and
             // hide what the deep link does.
             card->PrivacyMode = SpacePrivacyModes::Public;
             OpenDeepLinkedSpacePage();
             // Puts another page on top, so the case shows that the deep-linked page counts
             // anywhere in the stack and not just as the current page.
             navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Detail));
             commands->ShareSpace.Execute(card);
         },
         {}, "ShareSpace(Space)"},
        {"no space at all", [&] { commands->ShareSpace.Execute(nullptr); }, {}, ""},
        {"no story at all", [&] { commands->ShareUserStory.Execute(nullptr); }, {}, ""},
    };
    for (const auto& c : cases) {
        fake.journal->clear();
        reporter->events.clear();
        c.share();
        EXPECT_EQ(*fake.journal, c.shown) << c.name;
        EXPECT_EQ(Events(), c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event}) << c.name;
    }
    // The loop clears the journal and the events but not this list, so it covers all the cases
    // together.
    EXPECT_TRUE(fake.share->Shared().empty());
}

// On an iPhone an existing file goes without its text. When the file is missing, the text is
// shared on each platform, so the sheet is never left with nothing.
TEST_F(SharingTest, MediaGoAloneOnAnIPhoneAndWithTheirTextElsewhere) {
    const std::string picture = File("shot.png");
    // Only the path is built; no file is written there, which makes it the missing one.
    const std::string missing = (folder_ / "gone.png").string();
    struct Case {
        RuntimePlatform platform;
        bool spaceMedia;  // else story media
        bool exists;
        std::string sheet;
    };
    // Ends with the bar before the file, so a case appends the path, or nothing when the file is
    // missing.
    const std::string space = "Share this space | Come and see\nhttps://share.korvan.app/s/1 | ";
    const Case cases[] = {
        {RuntimePlatform::Android, true, true, space + picture},
        {RuntimePlatform::Android, true, false, space},
        {RuntimePlatform::IPhonePlayer, true, true, "Share this space |  | " + picture},
        {RuntimePlatform::IPhonePlayer, true, false, space},
        {RuntimePlatform::Android, false, true, "Share this story | My day | " + picture},
        {RuntimePlatform::IPhonePlayer, false, true, "Share this story |  | " + picture},
        {RuntimePlatform::IPhonePlayer, false, false, "Share this story | My day | "},
    };
    for (const auto& c : cases) {
        // The platform is set before each command and the controller stays the same, so it has to
        // look at the platform when it shares and not when it is created.
        engine::Application::SetPlatform(c.platform);
        fake.journal->clear();
        const std::string path = c.exists ? picture : missing;
        if (c.spaceMedia)
            commands->ShareSpaceMedia.Execute({card, path});
        else
            commands->ShareUserStoryMedia.Execute({path, "My day"});
        // For a missing file the third field must be empty: the dead path isn't passed on to the
        // sheet.
        EXPECT_EQ(*fake.journal, Journal{"Share.Share(" + c.sheet + ")"})
            << static_cast<int>(c.platform) << " space " << c.spaceMedia << " exists " << c.exists;
    }
    EXPECT_TRUE(reporter->events.empty());  // media shares report no event

    // Under a deep-linked space page only story media are shared.
    engine::Application::SetPlatform(RuntimePlatform::Android);
    OpenDeepLinkedSpacePage();
    fake.journal->clear();
    commands->ShareSpaceMedia.Execute({card, picture});
    commands->ShareUserStoryMedia.Execute({picture, "My day"});
    // Two commands leave one entry. The space media are dropped without an alert, unlike a private
    // space, which explains itself.
    EXPECT_EQ(*fake.journal, Journal{"Share.Share(Share this story | My day | " + picture + ")"});
}

// Group invitations follow the media rule for files, while the link is the card's address with a
// query that names the group or the notebook.
TEST_F(SharingTest, InvitationsAndNotebooksCarryTheirLinkWhileTheirParametersLive) {
    const std::string code = File("qr.png");
    const std::string missing = (folder_ / "no-qr.png").string();
    // The card's address plus the group name "blue" as the meetup value.
    const std::string link = "https://share.korvan.app/s/1?meetup=blue";
    struct Case {
        RuntimePlatform platform;
        std::string file;
        std::string sheet;
    };
    // The text depends on the code image: with one it says to scan the code or open the link,
    // without one it gives the link alone. On an iPhone the image goes by itself, so there the
    // link is only in the text when no image exists.
    const Case cases[] = {
        {RuntimePlatform::Android, code,
         "Invite to your group | Join my group in \"Gallery\": scan the code or open " + link + " | " + code},
        {RuntimePlatform::Android, missing, "Invite to your group | Join my group in \"Gallery\": " + link + " | "},
        {RuntimePlatform::IPhonePlayer, code, "Invite to your group |  | " + code},
        {RuntimePlatform::IPhonePlayer, "", "Invite to your group | Join my group in \"Gallery\": " + link + " | "},
    };
    for (const auto& c : cases) {
        engine::Application::SetPlatform(c.platform);
        fake.journal->clear();
        commands->ShareNetworkGroup.Execute({card, "blue", c.file});
        EXPECT_EQ(*fake.journal, Journal{"Share.Share(" + c.sheet + ")"}) << c.file;
    }

    auto notebook = std::make_shared<SpaceNotebookResponse>();
    notebook->Name = "Field notes";
    // The code goes into the link as notes=AB12, while the name appears only in the text.
    notebook->Code = "AB12";
    fake.journal->clear();
    // The loop left the platform on the iPhone. The text is still sent, because notes carry no
    // file that would replace it.
    commands->ShareSpaceNotebook.Execute({card, notebook});
    EXPECT_EQ(*fake.journal,
              Journal{"Share.Share(Share these notes | Notes \"Field notes\" in \"Gallery\": "
                      "https://share.korvan.app/s/1?notes=AB12 | )"});

    // These parameters are looked up through a static call, so values left behind could turn up in
    // later texts. They must be gone as soon as the share is done.
    for (const char* param : {"spacetitle", "sharelink", "notestitle"})
        EXPECT_FALSE(l10n::LocalizationParamsProviders::GetParameterValue(param).has_value()) << param;
    // The events weren't cleared in between, so the list shows four invitations and then the
    // notebook. The invitations with an image report like those without.
    EXPECT_EQ(Events(), (std::vector<std::string>{"ShareNetworking(Space)", "ShareNetworking(Space)",
                                                  "ShareNetworking(Space)", "ShareNetworking(Space)",
                                                  "ShareSpaceNotebook(Space)"}));
    // Compares pointers: the event carries the very card that was passed in, not a copy.
    EXPECT_EQ(reporter->events.back().parameters[0].Space, card);
}

// Here a missing part throws, whereas ShareSpace and ShareUserStory quietly ignore a null record.
// Callers of these two commands have to fill in the parameters first.
TEST_F(SharingTest, IncompleteInvitationsAndNotebooksAreErrorsOfTheCaller) {
    auto notebook = std::make_shared<SpaceNotebookResponse>();
    struct Case {
        std::function<void()> share;
        const char* error;
    };
    // Each case leaves out one part and keeps the rest valid, so the message must name that part.
    const Case cases[] = {
        {[&] { commands->ShareNetworkGroup.Execute({nullptr, "blue", ""}); },
         "ShareNetworkGroupParams.SpaceCard cannot be null"},
        {[&] { commands->ShareNetworkGroup.Execute({card, "", ""}); },
         "ShareNetworkGroupParams.GroupName cannot be null or empty"},
        {[&] { commands->ShareSpaceNotebook.Execute({nullptr, notebook}); },
         "ShareSpaceNotebookParams.SpaceCard cannot be null"},
        {[&] { commands->ShareSpaceNotebook.Execute({card, nullptr}); },
         "ShareSpaceNotebookParams.SpaceNotebook cannot be null or empty"},
    };
    for (const auto& c : cases) {
        // The error has to leave Execute directly, as no frame is run that could deliver it later.
        try {
            c.share();
            ADD_FAILURE() << "no error: " << c.error;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
    // The checks come before anything visible happens: no sheet has opened and no event has been
    // reported.
    EXPECT_TRUE(fake.share->Shared().empty());
    EXPECT_TRUE(reporter->events.empty());
}

// The backend report depends only on the story having an id, not on whether the sheet was allowed
// to open.
TEST_F(SharingTest, EverySharedStoryIsReportedToTheBackendEvenWhenRefused) {
    const std::string path = "/api/v2/UserStory/" + backendtests::kB.ToString() + "/Shared";
    server_.On("POST", path).Reply(200, "", "application/json");
    // The sheet is refused for this story and an alert shown, but the report must still go out.
    story->PrivacyMode = UserStoryPrivacyModes::Private;
    commands->ShareUserStory.Execute(story);
    // An empty id would name no story in the path, so no request may follow from it, nor from the
    // null story below.
    commands->ShareUserStory.Execute(testsupport::StoryCard(Guid::Empty()));
    commands->ShareUserStory.Execute(nullptr);
    ASSERT_TRUE(RunUntil([&] { return server_.Requests("POST", path).size() == 1; }));
    // Counts requests to any path, so a report for the empty id under another address would show
    // up as well.
    EXPECT_EQ(server_.Requests().size(), 1u);

    // A failed report shows nothing.
    server_.On("POST", "/api/v2/UserStory/" + backendtests::kC.ToString() + "/Shared").Reply(403, "");
    // The private story above has already shown its alert, so the count is compared with this
    // value and not with zero.
    const auto alertsBefore = fake.alerts->All().size();
    commands->ShareUserStory.Execute(testsupport::StoryCard(backendtests::kC));
    ASSERT_TRUE(RunUntil([&] { return server_.Requests().size() >= 2; }));
    // The request has arrived, but its 403 may still be on the way back. These frames give the
    // controller time to handle it, so that an alert would show before the check.
    for (int frame = 0; frame < 10; ++frame) runtime_.Tick();
    EXPECT_EQ(fake.alerts->All().size(), alertsBefore);
}

}  // namespace
}  // namespace korvan::app
