// Every endpoint of the app's REST client against the recording loopback server: method, path
// and query as sent, the headers of the call, and the body.

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/records/CategoryResponse.h"
#include "backend/records/CompanyPageResponse.h"
#include "backend/records/CreateUserStoryRequest.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "backend/records/MyHomePageResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/SpaceNoteIconResponse.h"
#include "backend/records/SpaceNotebookResponse.h"
#include "backend/records/UpdateUserProfileRequest.h"
#include "backend/records/UpdateUserStoryRequest.h"
#include "backend/records/UploadAvatarRequest.h"
#include "backend/records/UploadSpaceNoteAttachmentRequest.h"
#include "backend/records/UserDetailPageResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserProfileNotificationSettingsResponse.h"
#include "backend/records/UserProfileSettingsResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/records/UserTeamResponse.h"
#include "backend/service/ShadersPlatforms.h"
#include "backend/tests/endpoints/EndpointSupport.h"
#include "platform/rx/Operators.h"

namespace korvan::backendtests {
namespace {

using Call = std::function<rx::Observable<rx::Unit>(AppBackendService&)>;
// A header the call must send (with that value), or must not send (none).
using ExpectedHeaders = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Replaces a typed answer with a Unit, so that calls with different result types fit the one Call
// type of the table. The value is dropped but still counted, and errors pass through, which is
// what Check needs. Calls that already give a Unit are put in the table without it.
template <class T>
rx::Observable<rx::Unit> Done(rx::Observable<T> call) {
    return call.Select([](const T&) { return rx::Unit{}; });
}

// One row of the table: the call to make, the answer the server gives and what must have been
// sent. Rows are filled in member order and may stop early. The LoadSpaceCard row ends after its
// answer, so it expects an empty body and names no headers of its own.
struct Case {
    std::string name;
    Call call;
    std::string method;
    std::string target;  // below "/api/v2", path and query as sent
    std::string answer = "{}";
    // The default is an empty string and not none, so a row that says nothing about the body still
    // asserts that none was sent.
    std::optional<std::string> body = std::string();  // JSON is compared as JSON; none: not checked
    ExpectedHeaders headers = {};
};

// The route path of a target: its path, percent-decoded.
std::string RoutePath(const std::string& target) {
    // Without a question mark find gives npos, and substr then keeps the whole target. The query
    // is cut off because a route is registered by its path alone.
    const std::string path = target.substr(0, target.find('?'));
    std::string decoded;
    for (size_t i = 0; i < path.size(); ++i) {
        // Both hex digits must lie inside the path. In "/Feed/%2E%2E", twelve characters long, the
        // second escape starts at 9 and its last digit is at 11, so it still counts and the result
        // is "/Feed/..".
        if (path[i] == '%' && i + 2 < path.size()) {
            // Base 16 turns "2F" into 47, the slash. Each escape gives one byte, so a multi-byte
            // character comes out of several escapes in a row.
            decoded += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step moves past the percent sign.
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    return decoded;
}

// The shared header set carries this value as Content-Type, and Check expects it as Accept on each
// request as well.
const std::string kJson = "application/json; charset=utf-8";
// Content type 0 makes this a space card and 4 below makes a user story card. Calls for one kind
// deliver null for the other, so each row should answer with the kind it asks for.
const std::string kSpaceCard = R"({"contentType":0,"guid":"aaaaaaaa-0000-4000-8000-00000000000a"})";
const std::string kStoryCard = R"({"contentType":4,"guid":"aaaaaaaa-0000-4000-8000-00000000000a"})";
const std::string kPage = R"({"currentPage":1,"rowCount":0,"isLastPage":true,"results":[]})";

std::string A() { return kA.ToString(); }
std::string B() { return kB.ToString(); }
std::string C() { return kC.ToString(); }

// Each method returns the rows of one area and Check runs them. Building a row sends nothing: its
// call runs later against the service that Check passes in.
class EndpointTableTest : public EndpointTest {
protected:
    // The ids chosen here show up in the targets of the note rows: notebook B is in the path and
    // note C follows "/Notes/". Two calls give equal notes, so the upload and the other rows speak
    // of the same one.
    SpaceNoteResponse Note() const {
        SpaceNoteResponse note;
        note.Id = kC;
        note.NotebookId = kB;
        note.Message = "look here";
        note.Position = Vector3(1.23456f, 0, -2);
        return note;
    }
    // Writes an expected body with the client's own serializer, so that details such as the
    // rounding of a position are the same on both sides. Rows that use it check which record is
    // sent, while the shape of its JSON comes from that serializer.
    std::string Json(const auto& value) const { return api_->JsonSerializer()->Serialize(value); }

    std::vector<Case> SpaceAndFeedCases() {
        // Only the id is set, which is why the UpdateSpace row expects an empty JSON array. The
        // lambda captures the space by value because it runs after this method has returned; the
        // other methods do the same with their records.
        SpaceResponse space(kA);
        // Text is escaped differently by place. In a path a space becomes %20 and a slash %2F, so
        // "AB 12&/x" is sent as "AB%2012%26%2Fx" and stays one segment. In a query a space becomes
        // a plus and a real plus becomes %2B, so "chairs & tables+" is sent as
        // "chairs+%26+tables%2B". The feed rows share one path and differ in their Type number and
        // in the parameter that carries the text or id. The shader row takes its platform and
        // engine version from the running engine, so its target follows the machine.
        return {
            {"LoadSpace", [](auto& s) { return Done(s.LoadSpace(kA, nullptr)); }, "GET", "/Space/" + A(), "{}", "",
             {{"pincode", std::nullopt}, {"Authorization", "Bearer current"}, {"Content-Type", kJson}}},
            {"LoadSpaceRaw", [](auto& s) { return Done(s.LoadSpaceRaw(kA, nullptr)); }, "GET", "/Space/" + A(),
             R"({"raw":true})", "", {{"pincode", std::nullopt}}},
            {"LoadShaders", [](auto& s) { return Done(s.LoadShaders(std::nullopt)); }, "GET",
             "/Shaders?platform=" + ShadersPlatforms::FromRuntimePlatform(engine::Application::Platform()) +
                 "&engineVersion=" + std::string(engine::Application::EngineVersion()),
             "{}", "", {{"Authorization", "Bearer current"}, {"Content-Type", kJson}}},
            {"UpdateSpace", [space](auto& s) { return Done(s.UpdateSpace(space)); }, "POST",
             "/Spot/" + A() + "/TransformSpots", "{}", "[]", {{"Content-Type", kJson}}},
            {"LoadSpaceCard", [](auto& s) { return Done(s.LoadSpaceCard(kA)); }, "GET", "/Feed/" + A(), kSpaceCard},
            {"LoadSpaceCardRaw", [](auto& s) { return Done(s.LoadSpaceCardRaw(kA)); }, "GET", "/Feed/" + A(),
             kSpaceCard},
            {"LoadSpaceCardByCode", [](auto& s) { return Done(s.LoadSpaceCardByCode("AB 12&/x")); }, "GET",
             "/Feed/AB%2012%26%2Fx", kSpaceCard},
            // Dot segments would otherwise be removed from the path and reach another endpoint.
            {"LoadSpaceCardByCode of ..", [](auto& s) { return Done(s.LoadSpaceCardByCode("..")); }, "GET",
             "/Feed/%2E%2E", kSpaceCard},
            {"LoadSearchSpaceCards", [](auto& s) { return Done(s.LoadSearchSpaceCards("chairs & tables+", 2)); },
             "GET", "/Feed/Feed?PageNr=2&Type=5&PayLoad=chairs+%26+tables%2B", kPage},
            {"LoadCardsOfCategory", [](auto& s) { return Done(s.LoadCardsOfCategory(kA, 1)); }, "GET",
             "/Feed/Feed?PageNr=1&Type=4&PayLoad=" + A(), kPage},
            {"LoadCardsOfCompany", [](auto& s) { return Done(s.LoadCardsOfCompany(kB, 3)); }, "GET",
             "/Feed/Feed?PageNr=3&Type=0&companyID=" + B(), kPage},
            {"LoadMySpaces", [](auto& s) { return Done(s.LoadMySpaces(3)); }, "GET", "/Feed/My/Spaces?PageNr=3", kPage,
             "", {{"companyId", std::nullopt}}},
            {"LoadHistory", [](auto& s) { return Done(s.LoadHistory(2)); }, "GET", "/Feed/My/History?PageNr=2", kPage},
            {"LoadBookmarks", [](auto& s) { return Done(s.LoadBookmarks(1)); }, "GET", "/Feed/My/Bookmarks?PageNr=1",
             kPage},
            {"LoadUserLikes", [](auto& s) { return Done(s.LoadUserLikes(4)); }, "GET", "/Feed/My/Likes?PageNr=4", kPage},
            {"LoadSubscribedCompanies", [](auto& s) { return Done(s.LoadSubscribedCompanies(1)); }, "GET",
             "/Feed/My/SubscribedCompanies?PageNr=1", kPage},
            {"LoadSubscriptions", [](auto& s) { return Done(s.LoadSubscriptions(5)); }, "GET",
             "/Feed/My/SubscribedCompaniesFeed?PageNr=5", kPage},
            {"LoadCompanyData", [](auto& s) { return Done(s.LoadCompanyData(kB)); }, "GET", "/Company/" + B(),
             R"({"companyId":")" + B() + R"("})"},
            {"LoadMyHomePage", [](auto& s) { return Done(s.LoadMyHomePage("iOS")); }, "GET",
             "/HomePage/MyHomePage?PlatformType=iOS"},
            {"LoadMyHomePage by id", [](auto& s) { return Done(s.LoadMyHomePage(kA, "Android")); }, "GET",
             "/HomePage/" + A() + "/MyHomePage?PlatformType=Android"},
            {"LoadCategories", [](auto& s) { return Done(s.LoadCategories()); }, "GET", "/Feed/Categories", "[]"},
        };
    }

    // Covers calls that report something and hand back no data. Ten pairs give twenty rows and
    // twelve single calls follow, all answered with plain text.
    std::vector<Case> SocialCases() {
        std::vector<Case> cases;
        // Each pair: POST sets, DELETE unsets, on one URL.
        const std::vector<std::tuple<std::string, Call, Call, std::string>> pairs = {
            {"SpaceBookmark", [](auto& s) { return s.AddSpaceBookmark(kA); },
             [](auto& s) { return s.RemoveSpaceBookmark(kA); }, "/Space/" + A() + "/Bookmark"},
            {"SpaceLike", [](auto& s) { return s.AddSpaceLike(kA); }, [](auto& s) { return s.RemoveSpaceLike(kA); },
             "/Space/" + A() + "/Like"},
            {"CompanySubscription", [](auto& s) { return s.SubscribeToCompany(kB); },
             [](auto& s) { return s.UnsubscribeFromCompany(kB); }, "/Company/" + B() + "/Subscribe"},
            {"UserSubscription", [](auto& s) { return s.SubscribeToUser(kC); },
             [](auto& s) { return s.UnsubscribeFromUser(kC); }, "/Profile/" + C() + "/Subscribe"},
            {"SubscriptionNotifications", [](auto& s) { return s.EnableSubscriptionNotifications(kB); },
             [](auto& s) { return s.DisableSubscriptionNotifications(kB); },
             "/Company/" + B() + "/SubscriptionNotifications"},
            {"SpaceBlock", [](auto& s) { return s.BlockSpace(kA); }, [](auto& s) { return s.UnblockSpace(kA); },
             "/Space/" + A() + "/Block"},
            {"CompanyBlock", [](auto& s) { return s.BlockCompany(kB); }, [](auto& s) { return s.UnblockCompany(kB); },
             "/Company/" + B() + "/Block"},
            {"UserBlock", [](auto& s) { return s.BlockUser(kC); }, [](auto& s) { return s.UnblockUser(kC); },
             "/Profile/" + C() + "/Block"},
            {"UserStoryBlock", [](auto& s) { return s.BlockUserStory(kA); },
             [](auto& s) { return s.UnblockUserStory(kA); }, "/UserStory/" + A() + "/Block"},
            {"UserStoryLike", [](auto& s) { return s.AddUserStoryLike(kA); },
             [](auto& s) { return s.RemoveUserStoryLike(kA); }, "/UserStory/" + A() + "/Like"},
        };
        // Both rows of a pair share one URL, so the method alone tells setting from unsetting.
        for (const auto& [name, set, unset, url] : pairs) {
            // "ok" is not valid JSON. A call that tried to read the answer as a record would fail
            // here and deliver no value.
            cases.push_back({"set " + name, set, "POST", url, "ok"});
            cases.push_back({"unset " + name, unset, "DELETE", url, "ok"});
        }
        std::vector<Case> more = {
            {"FlagSpace", [](auto& s) { return s.FlagSpace(kA, SpaceFlagReasons::Spam, "a+b&c@x.org"); }, "POST",
             "/Space/" + A() + "/Flag?category=5&email=a%2Bb%26c%40x.org", "ok"},
            {"FlagSpace without e-mail", [](auto& s) { return s.FlagSpace(kA, SpaceFlagReasons::Other, ""); }, "POST",
             "/Space/" + A() + "/Flag?category=0&email=", "ok"},
            {"FlagUserStory", [](auto& s) { return s.FlagUserStory(kA, UserStoryFlagReasons::Other); }, "POST",
             "/UserStory/" + A() + "/Flag?category=0", "ok"},
            {"FlagUser", [](auto& s) { return s.FlagUser(kC, UserFlagReasons::Spam); }, "POST",
             "/Profile/" + C() + "/Flag?categoryId=5", "ok"},
            {"FlagCompany", [](auto& s) { return s.FlagCompany(kB, CompanyFlagReasons::SexualContent); }, "POST",
             "/Company/" + B() + "/Flag?categoryId=2", "ok"},
            {"AddSpaceVisit", [](auto& s) { return s.AddSpaceVisit(kA); }, "POST", "/Space/" + A() + "/Visit", "ok"},
            {"AddSpacePageVisit", [](auto& s) { return s.AddSpacePageVisit(kA, "iOS"); }, "POST",
             "/Space/" + A() + "/DetailPageVisit?appType=iOS", "ok"},
            {"AddHomePageBannerVisit", [](auto& s) { return s.AddHomePageBannerVisit(kA, "Android"); }, "POST",
             "/Banner/" + A() + "/visit?appType=Android", "ok"},
            {"ReportQuestionSpotAnswer", [](auto& s) { return s.ReportQuestionSpotAnswer(kA, kB); }, "POST",
             "/Spot/AnswerQuestion?questionId=" + A() + "&answerId=" + B(), "ok"},
            {"DeleteUserStory", [](auto& s) { return s.DeleteUserStory(kA); }, "DELETE", "/UserStory/" + A(), "ok"},
            {"AddUserStoryVisit", [](auto& s) { return s.AddUserStoryVisit(kA); }, "POST",
             "/UserStory/" + A() + "/Visit", "ok"},
            {"AddUserStoryShared", [](auto& s) { return s.AddUserStoryShared(kA); }, "POST",
             "/UserStory/" + A() + "/Shared", "ok"},
        };
        cases.insert(cases.end(), more.begin(), more.end());
        return cases;
    }

    std::vector<Case> StoryCases() {
        // The upload rows need real files, because the client gets a path and sends the content
        // found there. Both files stay until the fixture is destroyed, after Check has run the
        // rows.
        const auto thumbnail = WriteFile("thumb.png", "PNGDATA");
        const auto video = WriteFile("clip.mp4", "MP4DATA");
        // The message is chosen for its escaping in the query: ß is two bytes in UTF-8 and becomes
        // %C3%9F, spaces become plus signs and the ampersand %26. The privacy mode Unlisted is
        // sent as 1.
        CreateUserStoryRequest create(thumbnail, "image/png", "Große Freude & mehr", kA, UserStoryPrivacyModes::Unlisted,
                                      nullptr);
        UpdateUserStoryRequest content(kB, video, "video/mp4", nullptr);
        // Both uploads replace the shared JSON Content-Type with the media type of their file.
        // "PNGDATA" and "MP4DATA" start with neither a brace nor a bracket, so Check compares them
        // byte for byte. Creating a story puts its details in the query, while adding content
        // names the story in the path and has no query.
        return {
            {"UserStoryCreate", [create](auto& s) { return Done(s.UserStoryCreate(create)); }, "POST",
             "/UserStory/UsingRequestBody?spaceId=" + A() + "&message=Gro%C3%9Fe+Freude+%26+mehr&privacyMode=1",
             kStoryCard, "PNGDATA", {{"Content-Type", "image/png"}}},
            {"UserStoryAddContent", [content](auto& s) { return Done(s.UserStoryAddContent(content)); }, "POST",
             "/UserStory/" + B() + "/AddContentUsingRequestBody", kStoryCard, "MP4DATA",
             {{"Content-Type", "video/mp4"}}},
            {"LoadUserStory", [](auto& s) { return Done(s.LoadUserStory(kA)); }, "GET", "/UserStory/" + A(),
             kStoryCard},
            {"LoadMyUserStories", [](auto& s) { return Done(s.LoadMyUserStories(1)); }, "GET",
             "/Feed/My/UserStories?PageNr=1", kPage},
            {"LoadSpaceUserStories", [](auto& s) { return Done(s.LoadSpaceUserStories(kA, 2)); }, "GET",
             "/Feed/" + A() + "/SpaceUserStories?PageNr=2", kPage},
            {"LoadUserUserStories", [](auto& s) { return Done(s.LoadUserUserStories(kC, 3)); }, "GET",
             "/Feed/" + C() + "/UserStories?PageNr=3", kPage},
            {"LoadUserSubscribedCreators", [](auto& s) { return Done(s.LoadUserSubscribedCreators(kC, 1)); }, "GET",
             "/Feed/" + C() + "/SubscribedCompanies?PageNr=1", kPage},
        };
    }

    std::vector<Case> ProfileCases() {
        // The same record is given to the call and to Json, so the expected body follows it if
        // more members are set here.
        UpdateUserProfileRequest update;
        update.Name = "Ann";
        UserProfileSettingsResponse settings;
        settings.RestrictedContentHidden = true;
        // With a nested record present the settings body is compared beyond its flat members.
        settings.Notifications = std::make_shared<UserProfileNotificationSettingsResponse>();
        // An empty token means the one that Check has set, "current"; a token passed in replaces
        // it for that call alone. The push token goes in a JSON body, while notification ids go in
        // the query with an empty body: "n 1&2" becomes "n+1%262", where %26 is the ampersand and
        // the last 2 belongs to the id.
        return {
            {"LoadUserProfile", [](auto& s) { return Done(s.LoadUserProfile("")); }, "GET", "/Profile", "{}", "",
             {{"Authorization", "Bearer current"}}},
            {"LoadUserProfile with a token", [](auto& s) { return Done(s.LoadUserProfile("fresh")); }, "GET",
             "/Profile", "{}", "", {{"Authorization", "Bearer fresh"}}},
            {"UpdateUserProfile", [update](auto& s) { return Done(s.UpdateUserProfile(update)); }, "POST", "/Profile",
             "{}", Json(update), {{"Content-Type", kJson}}},
            {"UpdateUserProfileSettings", [settings](auto& s) { return Done(s.UpdateUserProfileSettings(settings)); },
             "POST", "/Profile/Settings", "{}", Json(settings)},
            {"LoadUserDetailPageData", [](auto& s) { return Done(s.LoadUserDetailPageData(kC)); }, "GET",
             "/Profile/" + C()},
            {"LoadMyTeams", [](auto& s) { return Done(s.LoadMyTeams()); }, "GET", "/Team", "[]"},
            {"RegisterDevicePushToken", [](auto& s) { return s.RegisterDevicePushToken("push-1"); }, "POST",
             "/Profile/RegisterDevicePushToken", "ok", R"({"Token":"push-1"})"},
            {"MarkNotficationsAsRead", [](auto& s) { return s.MarkNotficationsAsRead(); }, "POST",
             "/Profile/MarkNotificationsAsRead", "ok", ""},
            {"MarkNotificationAsOpened", [](auto& s) { return s.MarkNotificationAsOpened("n 1&2"); }, "POST",
             "/Profile/MarkNotificationAsOpened?userNotificationId=n+1%262", "ok", ""},
            {"MarkNotificationAsRead", [](auto& s) { return s.MarkNotificationAsRead("n3"); }, "POST",
             "/Profile/MarkNotificationAsRead?userNotificationId=n3", "ok", ""},
        };
    }

    std::vector<Case> NoteCases() {
        // Folders and a space are in the path on purpose: the upload row expects just the file
        // name in its query, written as "photo+1.jpg".
        const auto attachment = WriteFile("notes/2024/photo 1.jpg", "JPGDATA");
        UploadSpaceNoteAttachmentRequest upload(Note(), attachment, nullptr, "pw");
        const auto note = Note();
        // Creating a note repeats the notebook id as a query parameter, although this path already
        // contains it.
        const std::string notes = "/SpaceNote/" + B() + "/Notes";
        // The password for an existing notebook travels in a Password header, and an empty one
        // leaves the header out instead of sending it blank. Creating a notebook is different: the
        // password is a member of the body, is missing there when empty, and must not appear as a
        // header. A code of "." is sent as %2E for the same reason as ".." in the feed rows. The
        // raw attachment keeps the shared JSON Content-Type, unlike the story uploads, and its
        // file bytes are the whole body.
        return {
            {"LoadSpaceNoteIcons", [](auto& s) { return Done(s.LoadSpaceNoteIcons()); }, "GET", "/SpaceNote/Icons",
             "[]"},
            {"CreateSpaceNotebook", [](auto& s) { return Done(s.CreateSpaceNotebook(kA, "Trip", "")); }, "POST",
             "/SpaceNote", "{}", R"({"SpaceId":")" + A() + R"(","Name":"Trip"})", {{"Password", std::nullopt}}},
            {"CreateSpaceNotebook with a password", [](auto& s) { return Done(s.CreateSpaceNotebook(kA, "Trip", "pw")); },
             "POST", "/SpaceNote", "{}", R"({"SpaceId":")" + A() + R"(","Name":"Trip","Password":"pw"})",
             {{"Password", std::nullopt}}},
            {"LoadSpaceNotebook", [](auto& s) { return Done(s.LoadSpaceNotebook(kA, kB, "pw")); }, "GET",
             "/SpaceNote/" + A() + "/" + B(), "{}", "", {{"Password", "pw"}}},
            {"LoadSpaceNotebook without a password", [](auto& s) { return Done(s.LoadSpaceNotebook(kA, kB, "")); },
             "GET", "/SpaceNote/" + A() + "/" + B(), "{}", "", {{"Password", std::nullopt}}},
            {"LoadSpaceNotebookByCode", [](auto& s) { return Done(s.LoadSpaceNotebookByCode(kA, "X Y/1", "")); },
             "GET", "/SpaceNote/" + A() + "/X%20Y%2F1"},
            {"LoadSpaceNotebookByCode of .", [](auto& s) { return Done(s.LoadSpaceNotebookByCode(kA, ".", "")); },
             "GET", "/SpaceNote/" + A() + "/%2E"},
            {"CreateSpaceNote", [note](auto& s) { return Done(s.CreateSpaceNote(note, "pw")); }, "POST",
             notes + "?notebookId=" + B(), "{}", Json(note), {{"Password", "pw"}}},
            {"UpdateSpaceNote", [note](auto& s) { return Done(s.UpdateSpaceNote(note, "")); }, "PATCH",
             notes + "/" + C(), "{}", Json(note), {{"Password", std::nullopt}}},
            {"DeleteSpaceNote", [note](auto& s) { return s.DeleteSpaceNote(note, "pw"); }, "DELETE", notes + "/" + C(),
             "ok", "", {{"Password", "pw"}}},
            {"UploadSpaceNoteAttachment", [upload](auto& s) { return Done(s.UploadSpaceNoteAttachment(upload)); },
             "POST", notes + "/" + C() + "/Attachments/Raw?fileName=photo+1.jpg", "{}", "JPGDATA",
             {{"Password", "pw"}, {"Content-Type", kJson}}},
        };
    }

    // Runs the rows one after another on one service and one server, so whatever a call left
    // behind in the service would show in the rows after it or in the plain call at the end.
    void Check(const std::vector<Case>& cases) {
        // Has to come before the rows, because several of them expect "Bearer current".
        service_->SetAccessToken("current");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The route is registered by its decoded path, while the target is compared further
            // down in its escaped form. The row for the code ".." registers "/Feed/.." and still
            // demands "%2E%2E" on the wire.
            server_.On(c.method, "/api/v2" + RoutePath(c.target)).Reply(200, c.answer, "application/json");
            // The log keeps the requests of earlier rows. Exactly one more than before shows that
            // the call was neither repeated nor split into several requests.
            const auto before = server_.Requests().size();
            auto outcome = Await(c.call(*service_));
            EXPECT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
            // The list is held in a variable because the reference to its last entry is used until
            // the end of the row.
            const auto requests = server_.Requests();
            // Stops the whole group when the count is wrong, since the last entry could then
            // belong to another row. The softer checks around it let the remaining rows run.
            ASSERT_EQ(requests.size(), before + 1);
            const auto& sent = requests.back();
            EXPECT_EQ(sent.Method, c.method);
            // Compares the raw target, so a slash sent bare instead of as %2F is noticed; after
            // decoding the two would look alike.
            EXPECT_EQ(sent.Target, "/api/v2" + c.target);
            EXPECT_EQ(sent.Header("Accept"), kJson);
            // Both sides are optional: none demands that the header is absent, and a header sent
            // with an empty value would not satisfy it.
            for (const auto& [name, value] : c.headers) EXPECT_EQ(sent.Header(name), value) << name;
            if (c.body) {
                // Emptiness is tested first because front() needs at least one character. A body
                // that starts like JSON is parsed on both sides, so member order and spacing do
                // not matter. If the sent text is not JSON, parse throws and the test fails.
                if (!c.body->empty() && (c.body->front() == '{' || c.body->front() == '['))
                    EXPECT_EQ(nlohmann::json::parse(sent.Body), nlohmann::json::parse(*c.body));
                else
                    EXPECT_EQ(sent.Body, *c.body);
            }
        }
        // Per-call headers were made on copies: a plain call afterwards carries only the shared set.
        Answer("GET", "/Team", "[]");
        // Runs after all rows, so a password, pincode, company id, media type or token that had
        // slipped from one call into the shared headers would turn up here.
        Await(service_->LoadMyTeams());
        const auto last = server_.Requests().back();
        EXPECT_EQ(last.Header("Content-Type"), kJson);
        EXPECT_EQ(last.Header("Authorization"), "Bearer current");
        for (const char* header : {"Password", "pincode", "companyId"}) EXPECT_EQ(last.Header(header), std::nullopt);
    }
};

// Each group is a test of its own with a new fixture, so its request log starts empty and a
// stopped group does not hold back the others. A new endpoint needs just a row in the fitting
// method.
TEST_F(EndpointTableTest, SpacesCardsAndFeeds) { Check(SpaceAndFeedCases()); }
TEST_F(EndpointTableTest, RelationsReportsAndVisits) { Check(SocialCases()); }
TEST_F(EndpointTableTest, UserStories) { Check(StoryCases()); }
TEST_F(EndpointTableTest, ProfileTeamsAndNotifications) { Check(ProfileCases()); }
TEST_F(EndpointTableTest, NotebooksAndNotes) { Check(NoteCases()); }

}  // namespace
}  // namespace korvan::backendtests
