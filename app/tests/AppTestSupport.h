/*
 * Gives tests ready-made inputs and recorders in place of the shell's outside partners. Records
 * are parsed from small JSON texts by the core's test serializer, so they take the same form as
 * records read from a reply, and the restricted flags of cards are then set directly. The two
 * recorders keep what they receive in arrival order for the test to read afterwards. LoginPages
 * also answers: it calls the callbacks that came with the latest opening, so something must have
 * opened the login page first.
 */
#pragma once
// Shared pieces of the app shell's tests: a recording analytics sink, records made from JSON, and
// the login page played by the test.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/seams/Analytics.h"
#include "app/commands/AppCommands.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/engine/Guid.h"

namespace korvan::app::testsupport {

// One reported event, copied so that it can be examined after the reporting call has returned.
struct RecordedEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    // The "Event" parameter's text.
    std::string Step() const {
        for (const auto& p : parameters)
            if (p.Key == "Event") return p.Text;
        // An event without that parameter yields an empty text, so Steps still has one entry for
        // each event and its indexes match those of `events`.
        return {};
    }
    // Keys are in the order reported and duplicates are kept, so a test can check the order as
    // well as the content.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& p : parameters) keys.push_back(p.Key);
        return keys;
    }
};

class RecordingAnalyticsReporter final : public IAnalyticsReporter {
public:
    void ReportEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& e : events) steps.push_back(e.Step());
        return steps;
    }
    std::vector<RecordedEvent> events;
};

inline const IJsonSerializer& Serializer() { return korvan::testing::CoreSerializer(); }

// Writes the three states of an optional flag as JSON literals, without quotes. An unset flag
// becomes null, which is different from false.
inline std::string Flag(std::optional<bool> value) { return value ? (*value ? "true" : "false") : "null"; }

// A profile; no settings record when `withSettings` is false.
inline std::shared_ptr<UserProfileResponse> Profile(const Guid& id, std::optional<bool> enabled = std::nullopt,
                                                    std::optional<bool> hidden = std::nullopt, bool withSettings = true) {
    // Built in pieces: the opening with the id, then the settings if wanted, then the closing
    // brace. With settings and no flags given, both settings fields are present and null; without
    // settings the field itself is missing.
    std::string json = R"({"id":")" + id.ToString() + R"(")";
    if (withSettings)
        json += R"(,"settings":{"restrictedContentEnabled":)" + Flag(enabled) + R"(,"restrictedContentHidden":)" +
                Flag(hidden) + "}";
    json += "}";
    return std::make_shared<UserProfileResponse>(Serializer().Deserialize<UserProfileResponse>(json));
}

// The same record as text, for tests that need the JSON itself; the settings are always included.
inline std::string ProfileJson(const Guid& id, std::optional<bool> enabled, std::optional<bool> hidden) {
    return R"({"id":")" + id.ToString() + R"(","settings":{"restrictedContentEnabled":)" + Flag(enabled) +
           R"(,"restrictedContentHidden":)" + Flag(hidden) + "}}";
}

inline std::shared_ptr<SpaceCardResponse> SpaceCard(const Guid& id, bool restricted = false) {
    auto card = std::make_shared<SpaceCardResponse>(Serializer().Deserialize<SpaceCardResponse>(
        R"({"guid":")" + id.ToString() + R"(","title":"Space"})"));
    // Set on the parsed record, so the flag does not depend on the JSON above.
    card->HasRestrictedContent = restricted;
    return card;
}

inline std::shared_ptr<UserStoryCardResponse> StoryCard(const Guid& id, bool restricted = false) {
    auto card = std::make_shared<UserStoryCardResponse>(
        Serializer().Deserialize<UserStoryCardResponse>(R"({"guid":")" + id.ToString() + R"("})"));
    card->SpaceHasRestrictedContent = restricted;
    return card;
}

// Plays the login page: remembers each opening's parameters.
struct LoginPages {
    // Subscribing captures `this`, so the object must not be moved while the subscription lives.
    std::vector<LoginPageParams> opened;
    DisposablePtr subscription;
    explicit LoginPages(AppCommands& commands)
        : subscription(commands.OpenLogin.Subscribe([this](const LoginPageParams& p) { opened.push_back(p); })) {}
    const LoginPageParams& Last() const { return opened.back(); }
    // A successful login refused or accepted by the page's validator, then the page's result.
    void LogIn(const LoginSuccessResponse& response, BackendLoginMethods method = BackendLoginMethods::Email) {
        // A copy, not a reference: a callback may open the login page again, which grows `opened`
        // and would leave a reference into it dangling.
        auto params = opened.back();
        // Without a validator the login counts as accepted. A refusal still reaches OnLoginResult,
        // as false.
        const bool accepted = params.OnValidateLoginResult ? params.OnValidateLoginResult(method, response) : true;
        if (params.OnLoginResult) params.OnLoginResult(accepted);
    }
    // Leaving reports a failed login without asking the validator, since there is no response to
    // judge.
    void Leave() {
        auto params = opened.back();
        if (params.OnLoginResult) params.OnLoginResult(false);
    }
};

}  // namespace korvan::app::testsupport
