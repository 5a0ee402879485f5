// The options sheets of spaces, users and companies: the entries per kind, owner, stored records
// and download state, and what choosing an entry reports and starts.

#include <gmock/gmock.h>

#include "backend/records/MySpaceCardResponse.h"
#include "backend/tests/controllers/ContentTestSupport.h"
#include "platform/rx/Creation.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;

// Fixture that turns an open options sheet into a short list of names, so that a whole menu can be
// compared in one line.
class OptionsMenusTest : public ContentControllerTest {
protected:
    // The entries of the sheet the command opened, without the "Space-Options-Option-" (and so on)
    // prefix and without the cancel entry; the sheet is closed afterwards.
    std::vector<std::string> Entries(const std::string& prefix) {
        std::vector<std::string> entries;
        auto all = SheetEntries();
        // Stopping one short drops the cancel entry, and writing it as i + 1 keeps an empty list
        // from underflowing. "Space-Options-Option-Edit" becomes "Edit"; an entry without the
        // prefix is kept whole, so a wrong key stands out in the comparison.
        for (size_t i = 0; i + 1 < all.size(); ++i)
            entries.push_back(all[i].rfind(prefix, 0) == 0 ? all[i].substr(prefix.size()) : all[i]);
        // Closes the sheet so that a later count of open sheets starts from zero.
        native_.optionSheets->CloseWithoutChoice();
        return entries;
    }
    // Reads the sheet directly after the command without stepping frames, so the command has to
    // open it at once.
    std::vector<std::string> SpaceSheet(const std::shared_ptr<SpaceCardResponse>& card) {
        commands_->OpenSpaceOptions.Execute(card);
        return Entries("Space-Options-Option-");
    }
};

// Builds up the menu from one owner to the next: the user's own space, one of the own company,
// then one of a stranger. Flag and Block appear for the stranger's space alone.
TEST_F(OptionsMenusTest, TheSpaceSheetOffersWhatTheOwnerAndTheStoredRecordsAllow) {
    const Guid myCompany = Guid::Parse("dddddddd-0000-4000-8000-00000000000d");
    LogIn(kMe, myCompany);
    using V = std::vector<std::string>;

    // The card's type marks the space as the user's own. That brings Edit and Heatmaps, and it
    // leaves out liking.
    auto own = std::make_shared<MySpaceCardResponse>(kA);
    own->IsBookmarked = true;
    EXPECT_EQ(SpaceSheet(own), (V{"Edit", "Heatmaps", "Bookmark-Remove", "Download-Start", "Share"}));

    auto companySpace = CompanySpace(kB, myCompany);
    // The card names a company, but no page is stored for it yet, so there is no subscribe entry.
    // Adding the page below makes it appear with the same card.
    EXPECT_EQ(SpaceSheet(companySpace), (V{"Bookmark-Add", "Like-Add", "Download-Start", "Share"}));
    auto myCompanyPage = Company(myCompany, "Mine");
    companies_->Add(myCompanyPage);
    EXPECT_EQ(SpaceSheet(companySpace), (V{"Bookmark-Add", "Like-Add", "Company-Subscribe", "Download-Start", "Share"}));

    auto other = CompanySpace(kC, kB);
    // Liked and subscribed are both set, so the two entries turn into their opposites, Like-Remove
    // and Company-Unsubscribe.
    other->IsLiked = true;
    auto otherCompany = Company(kB, "Other");
    otherCompany->SetIsSubscribed(true);
    companies_->Add(otherCompany);
    EXPECT_EQ(SpaceSheet(other),
              (V{"Bookmark-Add", "Like-Remove", "Company-Unsubscribe", "Download-Start", "Flag", "Block", "Share"}));

    // The stored card speaks for a copy; the download state picks the download entry.
    cards_->Add(other);
    // A bare card with the id of the stored one. It carries neither the like nor the company, so
    // the full menu can come only from the stored card.
    auto copy = Space(kC);
    struct Case {
        DownloadState state;
        const char* entry;
    };
    for (const auto& c : {Case{DownloadState::Pending, "Download-Start"}, Case{DownloadState::Downloading, "Download-Options"},
                          Case{DownloadState::Ready, "Download-Options"}}) {
        downloads_->states = {{kC, c.state}};
        // Position 3 is the download entry, after the bookmark, like and company entries. It would
        // be a different entry if the stored card were not used. The state is printed because the
        // loop has no trace of its own.
        EXPECT_EQ(SpaceSheet(copy).at(3), c.entry) << static_cast<int>(c.state);
    }
    commands_->OpenSpaceOptions.Execute(copy);
    EXPECT_EQ(native_.optionSheets->Top().Sheet.Title, other->Title);
    EXPECT_EQ(SheetEntries().back(), "Space-Options-Cancel-Button");
}

// Chooses one entry after another and checks both the command it starts and the button event it
// reports.
TEST_F(OptionsMenusTest, ChoosingASpaceEntryReportsItAndStartsItsAction) {
    LogIn();
    Answer("POST", "/Space/" + kA.ToString() + "/Bookmark");
    std::vector<Guid> edited, flagged;
    auto editing = commands_->StartAREditor.Subscribe([&](const app::StartViewerParams& p) { edited.push_back(p.SpaceCard->Uuid()); });
    // This command's handlers return an observable, so the test's handler ends with one that
    // completes at once. The real flag controller runs as well, which is why "FlagSpace:Options"
    // is among the steps.
    auto flagging = commands_->FlagSpace->Subscribe([&](const std::shared_ptr<SpaceCardResponse>& card) {
        flagged.push_back(card->Uuid());
        return rx::Return(rx::Unit{});
    });
    auto own = std::make_shared<MySpaceCardResponse>(kA);
    cards_->Add(own);

    commands_->OpenSpaceOptions.Execute(own);
    native_.optionSheets->ChooseText("Space-Options-Option-Edit");
    commands_->OpenSpaceOptions.Execute(own);
    native_.optionSheets->ChooseText("Space-Options-Option-Bookmark-Add");
    // Read before any frame has been stepped, so the card is changed without waiting for the
    // server's answer.
    EXPECT_TRUE(own->IsBookmarked);
    commands_->OpenSpaceOptions.Execute(Space(kB));
    native_.optionSheets->ChooseText("Space-Options-Option-Flag");
    // The reason sheet opened by the flag controller has not been answered, so this options sheet
    // opens on top of it.
    commands_->OpenSpaceOptions.Execute(Space(kB));
    native_.optionSheets->ChooseText("Space-Options-Cancel-Button");
    EXPECT_THAT(edited, ElementsAre(kA));
    EXPECT_THAT(flagged, ElementsAre(kB));
    // The bookmark's own event follows its request, so frames have to be stepped first. It
    // therefore ends the list, after the events of the two later sheets.
    ASSERT_TRUE(RunUntil([&] { return analytics_->Steps().back() == "SpaceBookmark:AddBookmark"; }));
    EXPECT_THAT(analytics_->Steps(),
                ElementsAre("SpaceOptions:Show", "EditSpaceButton:-", "SpaceOptions:Show", "AddBookmarkButton:-",
                            "SpaceOptions:Show", "FlagSpaceButton:-", "FlagSpace:Options", "SpaceOptions:Show", "SpaceOptions:Cancel",
                            "SpaceBookmark:AddBookmark"));
    // Event 1 is the Edit button. It carries the sheet's name under "Button" and has no "Event"
    // parameter, hence the dash in its step.
    EXPECT_THAT(analytics_->events[1].Keys(), ElementsAre("Button", "Space"));
    EXPECT_EQ(analytics_->events[1].Find("Button")->Text, "SpaceOptions");
}

// Compares the user's own menu with that of somebody else, and then checks which record is used, a
// page without a user, and the Block entry.
TEST_F(OptionsMenusTest, TheUserSheetOffersOnlySharingToTheUserHimself) {
    Terms({{"User-Options-Message", "About {[username]}"}});
    LogIn();
    using V = std::vector<std::string>;
    // The name is taken from the first two characters of the id, so kMe gives "Name of ee" and kA
    // gives "Name of aa".
    auto page = [&](const Guid& id, bool subscribed) {
        auto p = std::make_shared<UserDetailPageResponse>();
        p->User = User(id, "Name of " + id.ToString().substr(0, 2));
        p->IsSubscribed = subscribed;
        return p;
    };
    commands_->OpenUserOptions.Execute(page(kMe, false));
    EXPECT_EQ(native_.optionSheets->Top().Sheet.Title, "Name of ee");
    EXPECT_EQ(Entries("User-Options-Option-"), (V{"Share"}));

    commands_->OpenUserOptions.Execute(page(kA, false));
    EXPECT_EQ(native_.optionSheets->Top().Sheet.Message, "About Name of aa");
    EXPECT_EQ(Entries("User-Options-Option-"), (V{"Subscribe", "Share", "Flag", "Block"}));
    userPages_->Add(page(kA, true));  // the stored page speaks for the given one
    // The given page says not subscribed and the stored one says subscribed; Unsubscribe shows
    // that the stored one decides.
    commands_->OpenUserOptions.Execute(page(kA, false));
    EXPECT_EQ(Entries("User-Options-Option-"), (V{"Unsubscribe", "Share", "Flag", "Block"}));

    auto noUser = std::make_shared<UserDetailPageResponse>();
    commands_->OpenUserOptions.Execute(noUser);
    // Without a user no sheet opens. The count is meaningful because Entries closed the earlier
    // sheets.
    EXPECT_EQ(native_.optionSheets->ShownCount(), 0);

    std::vector<Guid> blocked;
    // Subscribes next to the real block controller, which also receives the user and opens its
    // confirmation. That accounts for the "BlockUser:Prompt" step at the end.
    auto blocking = commands_->BlockUser.Subscribe([&](const auto& user) { blocked.push_back(user->Uuid()); });
    commands_->OpenUserOptions.Execute(page(kA, false));
    native_.optionSheets->ChooseText("User-Options-Option-Block");
    EXPECT_THAT(blocked, ElementsAre(kA));
    const auto steps = analytics_->Steps();
    EXPECT_THAT(std::vector<std::string>(steps.end() - 2, steps.end()), ElementsAre("UserBlockButton:-", "BlockUser:Prompt"));
}

// Opens the sheet for a foreign company and for the user's own, each first without and then with a
// stored page.
TEST_F(OptionsMenusTest, TheCompanySheetNeedsTheStoredPageForSubscribingAndSharing) {
    const Guid myCompany = kC;
    LogIn(kMe, myCompany);
    using V = std::vector<std::string>;
    commands_->OpenCompanyOptions.Execute(Company(kA, "A"));
    EXPECT_EQ(native_.optionSheets->Top().Sheet.Title, "A");
    EXPECT_EQ(Entries("Company-Options-Option-"), (V{"Flag", "Block"}));
    commands_->OpenCompanyOptions.Execute(Company(myCompany, "Mine"));
    // The own company offers neither Flag nor Block, and without a stored page nothing else
    // remains once the cancel entry is dropped.
    EXPECT_EQ(Entries("Company-Options-Option-"), V{});

    auto stored = Company(kA, "A");
    stored->SetIsSubscribed(true);
    // Sharing depends on this address: the stored page of the user's own company has none, and its
    // menu below shows Subscribe alone.
    stored->ShareUrl = "https://share.example/a";
    companies_->Add(stored);
    commands_->OpenCompanyOptions.Execute(Company(kA, "A"));
    EXPECT_EQ(Entries("Company-Options-Option-"), (V{"Unsubscribe", "Share", "Flag", "Block"}));
    auto mine = Company(myCompany, "Mine");
    companies_->Add(mine);
    commands_->OpenCompanyOptions.Execute(Company(myCompany, "Mine"));
    EXPECT_EQ(Entries("Company-Options-Option-"), (V{"Subscribe"}));

    std::vector<std::shared_ptr<CompanyPageResponse>> shared;
    auto sharing = commands_->ShareCompany.Subscribe([&](const auto& page) { shared.push_back(page); });
    commands_->OpenCompanyOptions.Execute(Company(kA, "A"));
    native_.optionSheets->ChooseText("Company-Options-Option-Share");
    ASSERT_EQ(shared.size(), 1u);
    // Compares pointers and not contents: the command was given a fresh page for kA, but the
    // stored instance is what gets shared.
    EXPECT_EQ(shared[0], stored);
    EXPECT_EQ(analytics_->Steps().back(), "ShareCompanyButton:-");
    EXPECT_THAT(analytics_->events.back().Keys(), ElementsAre("Button", "Company"));
}

}  // namespace
}  // namespace korvan::backendtests
