/*
 * Drives the content controllers from the outside, through the same commands the app executes. A
 * test executes a command, answers the alert or sheet that appears in the native fake, and steps
 * frames until the loopback server's answer has come back. Results are then read from the recorded
 * analytics, the page stack and the repositories, which are the very objects the controllers work
 * on. The fixture binds its fakes before running the installer and disposes the container before
 * those fakes are destroyed. Recorded events and requests pile up during a test, so checks made in
 * a loop have to allow for earlier rounds.
 */
#pragma once
// The content controllers as the app backend installer binds them, on the app's REST client
// against the recording loopback backend, with recorded analytics, recording native alerts, a real
// page stack and the terms of a test term source.

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/installers/BackendAppBackendInstaller.h"
#include "backend/records/CompanyPageResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/UserDetailPageResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/repositories/CompanyPageRepository.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/repositories/UserDetailPageRepository.h"
#include "backend/seams/Analytics.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppCommands.h"
#include "backend/seams/AppDevicePrefs.h"
#include "backend/seams/AppNavigation.h"
#include "backend/seams/RestrictedContentVisibility.h"
#include "backend/seams/SpaceDownloadStatus.h"
#include "backend/tests/endpoints/EndpointSupport.h"
#include "platform/di/DiContainer.h"
#include "platform/l10n/TermStore.h"
#include "platform/native/fakes/FakeNative.h"

namespace korvan::backendtests {

// One reported event, held as a copy, with its parameters in the order in which they were
// reported.
struct RecordedEvent {
    std::string name;
    std::vector<app::AnalyticsParameter> parameters;

    // The "Event" parameter's text; "-" when there is none.
    std::string Step() const {
        // The first matching parameter wins. An empty text is returned as it is, so "BlockUser:"
        // and "EditSpaceButton:-" mean different things: an empty step and no step.
        for (const auto& p : parameters)
            if (p.Key == "Event") return p.Text;
        return "-";
    }
    // Keeps the reported order, so a comparison with ElementsAre checks the order of the
    // parameters as well as their names.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& p : parameters) keys.push_back(p.Key);
        return keys;
    }
    // Null when no parameter has the key. The pointer refers into this event's own list, so it
    // must not outlive the event.
    const app::AnalyticsParameter* Find(const std::string& key) const {
        for (const auto& p : parameters)
            if (p.Key == key) return &p;
        return nullptr;
    }
};

// Stands in for the app's reporter and stores events instead of sending them. The list is not
// emptied during a test, so tests look at its end or at fixed positions from its start.
class RecordingAnalytics final : public app::IAnalyticsReporter {
public:
    void ReportEvent(const std::string& name, const std::vector<app::AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    // "Name:Step" of every event, in order.
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& e : events) steps.push_back(e.name + ":" + e.Step());
        return steps;
    }
    std::vector<RecordedEvent> events;
};

// A switch for the restricted content setting. Tests can flip the public flag at any time, as the
// value is read anew on each call.
class FakeRestrictedContent final : public IRestrictedContentVisibility {
public:
    bool HasUserRestrictedContentHidden() const override { return hidden; }
    bool hidden = false;
};

// Download states set by the test. Assigning the list anew replaces the earlier states, so one
// space can be moved from Pending to Ready between two sheets.
class FakeDownloads final : public ISpaceDownloadStatus {
public:
    std::optional<DownloadState> TryGetDownloadState(const Guid& spaceUuid) const override {
        // A linear search in which the first entry for an id wins. An id that is not listed gives
        // an empty optional, which differs from every real state.
        for (const auto& [id, state] : states)
            if (id == spaceUuid) return state;
        return std::nullopt;
    }
    std::vector<std::pair<Guid, DownloadState>> states;
};

// Holds a route's answer until the test opens it (the server answers on its own thread); opened
// at the latest when it goes, so the server never waits on it while stopping.
class Gate {
public:
    // The promise is declared before the future and so is built first, which get_future() needs.
    // The future is shared because the handlers from Wait() hold copies of it.
    Gate() : future_(opened_.get_future().share()) {}
    ~Gate() { Open(); }
    void Open() {
        // A promise can be fulfilled only once, and a second set_value() would throw. The guard
        // matters because the destructor calls Open() again after a test has already opened the
        // gate.
        if (open_) return;
        open_ = true;
        opened_.set_value();
    }
    // The handler owns a copy of the future and not a pointer to the gate, so the server may keep
    // it after the gate is gone. Once the gate is open, it returns at once. It leaves the reply as
    // the route set it.
    std::function<void(const RecordedRequest&, LoopbackReply&)> Wait() const {
        return [future = future_](const RecordedRequest&, LoopbackReply&) { future.wait(); };
    }

private:
    std::promise<void> opened_;
    std::shared_future<void> future_;
    bool open_ = false;
};

// Base fixture that wires the controllers to fakes and offers short helpers for cards, pages,
// terms and waiting. The server, API client, settings and frame runtime come from EndpointTest.
class ContentControllerTest : public EndpointTest {
protected:
    ContentControllerTest() {
        settings_->Requests().Retries = 1;
        // The term store is static and outlives a test, so it is reset here as well as in the
        // destructor. Otherwise a text from one test could replace a key that another expects.
        l10n::TermStore::ResetForTests();
        container_->Bind<AppCommands>().FromInstance(commands_);
        container_->Bind<AppDevicePrefs>().FromInstance(std::make_shared<AppDevicePrefs>());
        container_->Bind<AppBackendUserModel>().FromInstance(user_);
        container_->Bind<app::AppNavigation>().FromInstance(navigation_);
        // The cast gives FromInstance a pointer of the bound interface type, since the member
        // keeps the concrete type for the tests to inspect.
        container_->Bind<app::IAnalyticsReporter>().FromInstance(std::static_pointer_cast<app::IAnalyticsReporter>(analytics_));
        container_->Bind<IAppBackendService>().FromInstance(std::static_pointer_cast<IAppBackendService>(service_));
        container_->Bind<IRestrictedContentVisibility>().FromInstance(
            std::static_pointer_cast<IRestrictedContentVisibility>(restricted_));
        container_->Bind<ISpaceDownloadStatus>().FromInstance(std::static_pointer_cast<ISpaceDownloadStatus>(downloads_));
        // Runs after the instance bindings above, so whatever is resolved from here on finds the
        // fakes.
        container_->Install<BackendAppBackendInstaller>();
        container_->ResolveRoots();
        container_->Initialize();
        // Resolved from the same container, so a record a test adds here is the stored record that
        // the option sheets consult.
        cards_ = container_->Resolve<FeedCardsRepository>();
        companies_ = container_->Resolve<CompanyPageRepository>();
        userPages_ = container_->Resolve<UserDetailPageRepository>();
    }
    ~ContentControllerTest() override {
        // Runs in the destructor body, while the fakes and seams are still alive; members are
        // destroyed after it.
        container_->Dispose();
        l10n::TermStore::ResetForTests();
    }

    // With the default arguments the user has no company, as the empty id stands for none. Tests
    // about company ownership pass a real id.
    void LogIn(const Guid& userId = kMe, const Guid& companyId = Guid::Empty()) {
        auto profile = User(userId, "Me");
        profile->CompanyId = companyId;
        user_->UserProfile.SetValue(profile);
        // Set after the profile, so anything that reacts to the login already finds the user in
        // the model.
        user_->IsLoggedIn.SetValue(true);
    }

    // Texts of the test term source (English), e.g. {"Some-Term", "Text {[param]}"}.
    static void Terms(const std::vector<std::pair<std::string, std::string>>& terms) {
        // The JSON is joined by hand without escaping, so keys and texts must not contain quotes
        // or backslashes. One pair gives "Some-Term":{"en":"Text"} inside the terms object.
        std::string json = R"({"languages":[{"name":"English","code":"en"}],"terms":{)";
        for (size_t i = 0; i < terms.size(); ++i) {
            if (i) json += ",";
            json += "\"" + terms[i].first + R"(":{"en":")" + terms[i].second + "\"}";
        }
        json += "}}";
        l10n::TermStore::AddSource(l10n::TermSource::FromJson(json, "test"));
        l10n::TermStore::SetCurrentLanguageCode("en");
    }

    // The page entry is typed by exactly the payload type passed in. PushDetail therefore wraps
    // its card in a FeedCardOrigin first instead of pushing the bare card.
    template <class T>
    app::AppNavigationPagePtr Push(app::AppPages page, T payload) {
        auto entry = std::make_shared<app::TypedAppNavigationPage<T>>(page, std::move(payload),
                                                                     app::NavigationMenuBehaviour::Show);
        navigation_->AddToStack(entry);
        return entry;
    }
    app::AppNavigationPagePtr PushDetail(const std::shared_ptr<SpaceCardResponse>& card) {
        return Push(app::AppPages::Detail, app::FeedCardOrigin<SpaceCardResponse>(card));
    }

    // Searches the whole stack and not just its top, so a loading page covered by another page
    // still counts.
    bool LoadingShown() const {
        for (const auto& page : navigation_->PageStack())
            if (page->Page() == app::AppPages::Loading) return true;
        return false;
    }

    // Steps frames until the server has seen `count` requests of the route.
    bool AwaitRequests(const std::string& method, const std::string& path, size_t count = 1) {
        // Counts the requests since the start of the test and accepts more than asked for. A loop
        // that reuses a route must raise the count each round, or an old request satisfies the
        // wait.
        return RunUntil([&] { return server_.Requests(method, "/api/v2" + path).size() >= count; });
    }
    size_t RequestsTo(const std::string& method, const std::string& path) const {
        return server_.Requests(method, "/api/v2" + path).size();
    }

    // Titles of every alert shown so far, in order.
    std::vector<std::string> AlertTitles() const {
        std::vector<std::string> titles;
        for (const auto& shown : native_.alerts->All()) titles.push_back(shown.Content.Title);
        return titles;
    }
    const native::Alert& TopAlert() const { return native_.alerts->Top().Content; }

    // A card with nothing but its id set by the helper; tests fill in a title or flags where they
    // matter.
    static std::shared_ptr<SpaceCardResponse> Space(const Guid& id) { return std::make_shared<SpaceCardResponse>(id); }
    static std::shared_ptr<UserStoryCardResponse> Story(const Guid& id) {
        return std::make_shared<UserStoryCardResponse>(id);
    }
    // Built through the app's own serializer, which is why it is not static like its neighbours.
    // The name goes into the JSON unescaped.
    std::shared_ptr<UserProfileResponse> User(const Guid& id, const std::string& name = "") {
        return api_->JsonSerializer()->Deserialize<std::shared_ptr<UserProfileResponse>>(
            R"({"id":")" + id.ToString() + R"(","displayName":")" + name + R"("})");
    }
    static std::shared_ptr<CompanyPageResponse> Company(const Guid& id, std::string name = "") {
        auto page = std::make_shared<CompanyPageResponse>();
        page->SetUuid(id);
        page->SetName(std::move(name));
        return page;
    }
    // A space card published by `companyId`, as the backend sends it.
    std::shared_ptr<SpaceCardResponse> CompanySpace(const Guid& id, const Guid& companyId) {
        return api_->JsonSerializer()->Deserialize<std::shared_ptr<SpaceCardResponse>>(
            R"({"guid":")" + id.ToString() + R"(","companyId":")" + companyId.ToString() + R"(","companyName":"Co"})");
    }

    // The id of the logged-in user. It has to differ from the ids that tests use for other people,
    // or their items would count as the user's own.
    static inline const Guid kMe = Guid::Parse("eeeeeeee-0000-4000-8000-00000000000e");

    // The entries of the newest open sheet, the cancel entry included.
    std::vector<std::string> SheetEntries() const { return native_.optionSheets->Top().Sheet.Entries; }

    std::shared_ptr<FakeRestrictedContent> restricted_ = std::make_shared<FakeRestrictedContent>();
    std::shared_ptr<FakeDownloads> downloads_ = std::make_shared<FakeDownloads>();
    native::fakes::FakeNative native_;
    std::shared_ptr<AppCommands> commands_ = std::make_shared<AppCommands>();
    std::shared_ptr<AppBackendUserModel> user_ = std::make_shared<AppBackendUserModel>();
    std::shared_ptr<app::AppNavigation> navigation_ = std::make_shared<app::AppNavigation>();
    std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
    // Declared after the seams and fakes, so the reference to the container is released before
    // theirs.
    std::shared_ptr<di::DiContainer> container_ = di::DiContainer::Create();
    std::shared_ptr<FeedCardsRepository> cards_;
    std::shared_ptr<CompanyPageRepository> companies_;
    std::shared_ptr<UserDetailPageRepository> userPages_;
};

}  // namespace korvan::backendtests
