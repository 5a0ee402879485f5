// Loading a protected space: the refusal, the question to the provider, the second load with the
// pincode, and what the cache keeps afterwards.

#include <gmock/gmock.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/pincodes/BackendProtectedSpacePincodeHandler.h"
#include "backend/pincodes/EncryptedFileSpacePincodeCache.h"
#include "backend/service/BackendService.h"
#include "backend/tests/http/BackendTestSupport.h"
#include "backend/tests/pincodes/PincodeTestSupport.h"
#include "platform/engine/Files.h"
#include "platform/rx/Subject.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The same text form of this id serves as route and as cache key, so a test that seeds the cache
// has to go through ToString() as well.
const Guid kSpace = Guid::Parse("6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10");

// Runs the service, handler and cache together against a loopback server; the pincode provider is
// the scripted part. The fixture shares cache_ and manager_ with the handler, so tests can seed
// and inspect the very objects a load works on.
class PincodeFlowTest : public BackendTest {
protected:
    PincodeFlowTest() {
        settings_->Uri = server_.Url("/api/v2");
        // The handler below keeps this cache through its own shared pointer. Assigning cache_
        // later does not reach an existing service; a test that swaps the cache must build a new
        // service too.
        cache_ = std::make_shared<EncryptedFileSpacePincodeCache>(serializer_);
        manager_ = std::make_shared<ProtectedSpacePincodeInputProviderManager>();
        service_ = std::make_shared<BackendService>(
            api_, settings_, std::make_shared<BackendProtectedSpacePincodeHandler>(cache_, manager_));
    }

    // Refused requests count as well, so a protected load that succeeds shows two entries: the one
    // without a pincode and the one with it.
    std::vector<RecordedRequest> SpaceRequests() { return server_.Requests("GET", "/api/v2/Space/" + kSpace.ToString()); }

    std::shared_ptr<EncryptedFileSpacePincodeCache> cache_;
    std::shared_ptr<ProtectedSpacePincodeInputProviderManager> manager_;
    std::shared_ptr<BackendService> service_;
};

TEST_F(PincodeFlowTest, AnOpenSpaceLoadsWithOneRequestAndLeavesProviderAndCacheAlone) {
    server_.On("GET", "/api/v2/Space/" + kSpace.ToString()).Reply(200, SpaceJson(kSpace.ToString(), "Open"));
    // A remembered pincode is planted although the space is open, so that sending it, or clearing
    // it after the load, would be noticed.
    cache_->SetPincodeForSpace(kSpace.ToString(), "4711");
    const auto stored = engine::Files::ReadAllText(cache_->CacheFilePath());
    // The answer asks to be remembered: had the provider been consulted, "0000" would replace
    // "4711" and the stored bytes would change.
    auto provider = ScriptedPincodeProvider::Answering("0000", true);

    auto outcome = Await(service_->LoadSpace(kSpace, provider));
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_EQ(outcome.values[0].Title, "Open");
    ASSERT_EQ(SpaceRequests().size(), 1u);
    EXPECT_FALSE(SpaceRequests()[0].Header("pincode").has_value());
    EXPECT_TRUE(provider->suggestions.empty());
    EXPECT_EQ(engine::Files::ReadAllText(cache_->CacheFilePath()), stored);
}

TEST_F(PincodeFlowTest, TheProviderIsAskedWithTheRememberedPincodeAfterAPincodelessRefusal) {
    ServeProtectedSpace(server_, kSpace.ToString(), "1234");
    cache_->SetPincodeForSpace(kSpace.ToString(), "1111");
    auto provider = ScriptedPincodeProvider::Answering("1234", true);

    // The load goes through four steps: a request without the header gets 403, the provider is
    // offered "1111", its answer "1234" goes out with the second request, and after the success
    // that answer replaces "1111" in the cache.
    auto outcome = Await(service_->LoadSpace(kSpace, provider));
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_EQ(outcome.values[0].Uuid, kSpace);
    EXPECT_THAT(provider->suggestions, ElementsAre(std::optional<std::string>("1111")));
    const auto requests = SpaceRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].Header("pincode").has_value());  // never the remembered one first
    EXPECT_EQ(requests[1].Header("pincode"), std::optional<std::string>("1234"));
    EXPECT_EQ(cache_->GetPincodeForSpace(kSpace.ToString()), std::optional<std::string>("1234"));
}

TEST_F(PincodeFlowTest, RememberingOffForgetsAnEarlierPincode) {
    ServeProtectedSpace(server_, kSpace.ToString(), "1234");
    cache_->SetPincodeForSpace(kSpace.ToString(), "1111");
    // The false flag means more than not storing "1234": a successful load also removes the "1111"
    // that was there before.
    auto outcome = Await(service_->LoadSpace(kSpace, ScriptedPincodeProvider::Answering("1234", false)));
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_EQ(cache_->GetPincodeForSpace(kSpace.ToString()), std::nullopt);
}

TEST_F(PincodeFlowTest, AWrongPincodeForgetsTheRememberedOneAndFailsWithTheRefusal) {
    ServeProtectedSpace(server_, kSpace.ToString(), "1234");
    cache_->SetPincodeForSpace(kSpace.ToString(), "1111");
    // "9999" asks to be remembered but is not, because its load fails. The remembered "1111" goes
    // too, although it was merely suggested and not sent.
    auto provider = ScriptedPincodeProvider::Answering("9999", true);
    auto outcome = Await(service_->LoadSpace(kSpace, provider));
    outcome.CheckError<KorvanBackendException>(
        [](const KorvanBackendException& refusal) { EXPECT_EQ(refusal.StatusCode, HttpStatusCode::Forbidden); });
    EXPECT_EQ(provider->suggestions.size(), 1u);  // asked once per load
    // One request without a pincode and one with "9999"; the second refusal is passed on to the
    // caller instead of starting another round.
    EXPECT_EQ(SpaceRequests().size(), 2u);
    EXPECT_EQ(cache_->GetPincodeForSpace(kSpace.ToString()), std::nullopt);
}

TEST_F(PincodeFlowTest, TheRegisteredProviderServesLoadsWithoutOne) {
    ServeProtectedSpace(server_, kSpace.ToString(), "1234");
    auto provider = ScriptedPincodeProvider::Answering("1234", false);
    // The provider is registered after the service was built, so the handler has to look it up in
    // the manager when a load needs it, not at construction.
    manager_->SetInputProvider(provider);
    auto outcome = Await(service_->LoadSpace(kSpace, nullptr));
    EXPECT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    // With nothing remembered, the suggestion is an absent value, not an empty string.
    EXPECT_THAT(provider->suggestions, ElementsAre(std::nullopt));
}

TEST_F(PincodeFlowTest, WithoutAnyProviderEveryLoadWarnsAndAProtectedOneFails) {
    ServeProtectedSpace(server_, kSpace.ToString(), "1234");
    std::vector<std::string> warnings;
    auto listening = Log::OnMessage([&](const LogMessage& message) {
        if (message.level == LogLevel::Warning) warnings.push_back(message.text);
    });
    auto outcome = Await(service_->LoadSpace(kSpace, nullptr));
    // The listener refers to the local vector, so it is disposed before the ASSERT below can leave
    // the test early.
    listening->Dispose();
    EXPECT_TRUE(outcome.ErrorIs<KorvanBackendException>()) << outcome.ErrorText();
    // Without a provider there is no pincode to try, so the first refusal becomes the result of
    // the load.
    EXPECT_EQ(SpaceRequests().size(), 1u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "No IProtectedSpacePincodeInputProvider assigned, please assign a (default) implementation via "
              "KorvanSDK.ProtectedSpacePincodeInputProvider");
}

TEST_F(PincodeFlowTest, TheProvidersEndIsTheLoadsEnd) {
    ServeProtectedSpace(server_, kSpace.ToString(), "1234");
    // An error from the provider reaches the caller in place of the 403 that led to the question.
    auto leaving = std::make_shared<ScriptedPincodeProvider>([] {
        return rx::Throw<ProtectedSpacePincodeInput>(std::runtime_error("the user closed the pincode page"));
    });
    auto left = Await(service_->LoadSpace(kSpace, leaving));
    EXPECT_THAT(left.ErrorText(), HasSubstr("closed the pincode page"));

    auto silent = std::make_shared<ScriptedPincodeProvider>([] { return rx::Empty<ProtectedSpacePincodeInput>(); });
    // A provider that completes without a value ends the load the same way: no space and no error.
    // Code that waits for a load must therefore cope with completion without a value.
    auto ended = Await(service_->LoadSpace(kSpace, silent));
    EXPECT_TRUE(ended.completed);
    EXPECT_TRUE(ended.values.empty());
    EXPECT_EQ(SpaceRequests().size(), 2u);  // one refused load each, no second attempt
}

TEST_F(PincodeFlowTest, ALaterInputReplacesTheAttemptOfAnEarlierOne) {
    ServeProtectedSpace(server_, kSpace.ToString(), "1234");
    rx::Subject<ProtectedSpacePincodeInput> inputs;
    // The lambda captures a copy of the subject, while the test feeds the original. This works
    // because copies of a subject share their subscribers.
    auto provider = std::make_shared<ScriptedPincodeProvider>([inputs] { return inputs.AsObservable(); });
    auto outcome = Start(service_->LoadSpace(kSpace, provider));
    // The question follows the first refusal, so the inputs have to wait for it. A subject does
    // not replay values to those who subscribe later.
    ASSERT_TRUE(RunUntil([&] { return !provider->suggestions.empty(); }));
    // "0000" would be refused, but "1234" follows at once and takes its place, so the refusal must
    // neither end the load nor clear the cache. Completing the inputs must not cut off the attempt
    // still running.
    inputs.OnNext({"0000", true});
    inputs.OnNext({"1234", true});
    inputs.OnCompleted();
    ASSERT_TRUE(RunUntil([&] { return outcome->Done(); }));
    // The number of requests is left unchecked, since the replaced attempt may or may not have
    // reached the server.
    ASSERT_EQ(outcome->values.size(), 1u) << outcome->ErrorText();
    EXPECT_EQ(cache_->GetPincodeForSpace(kSpace.ToString()), std::optional<std::string>("1234"));
}

TEST_F(PincodeFlowTest, ARememberedPincodeThatCannotBeReadIsForgottenAndTheUserAsked) {
    ServeProtectedSpace(server_, kSpace.ToString(), "1234");
    // A cache file whose entry for the space no longer deciphers.
    const ProtectedSpacePincodeCacheSettings texts;
    // No user is set on cache_, so the hash must be that of the default user for the cache to
    // accept the file.
    const std::string userHash =
        EncryptedFileSpacePincodeCache::Hash(engine::Application::Identifier() + texts.DefaultUserSuffix);
    const std::string json =
        R"({"Version":1,"Pincodes":{")" + EncryptedFileSpacePincodeCache::Hash(kSpace.ToString()) + R"(":"AAAA"}})";
    engine::Files::WriteAllTextAtomically(
        cache_->CacheFilePath(),
        EncryptedFileSpacePincodeCache::Encipher(json, EncryptedFileSpacePincodeCache::Hash(userHash + texts.FileVectorSuffix),
                                                 EncryptedFileSpacePincodeCache::Hash(userHash + texts.FileKeySuffix)));
    // A new cache is needed to meet the replaced file, and a new service because the old handler
    // still holds the former cache.
    cache_ = std::make_shared<EncryptedFileSpacePincodeCache>(serializer_);
    service_ = std::make_shared<BackendService>(
        api_, settings_, std::make_shared<BackendProtectedSpacePincodeHandler>(cache_, manager_));
    // This confirms that the entry is unreadable. The failed read does not repair the file, so the
    // load below meets the same error.
    ASSERT_ANY_THROW(cache_->GetPincodeForSpace(kSpace.ToString()));

    auto provider = ScriptedPincodeProvider::Answering("1234", false);
    auto outcome = Await(service_->LoadSpace(kSpace, provider));
    EXPECT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_THAT(provider->suggestions, ElementsAre(std::nullopt));
    // The answer came with remembering off, which would clear the entry as well. This check alone
    // cannot tell when the forgetting happened, hence the second round below.
    EXPECT_EQ(cache_->GetPincodeForSpace(kSpace.ToString()), std::nullopt);

    // Forgotten as soon as it fails to read, in the file too, however the load then ends: here the
    // user is asked again and goes away without an answer.
    engine::Files::WriteAllTextAtomically(
        cache_->CacheFilePath(),
        EncryptedFileSpacePincodeCache::Encipher(json, EncryptedFileSpacePincodeCache::Hash(userHash + texts.FileVectorSuffix),
                                                 EncryptedFileSpacePincodeCache::Hash(userHash + texts.FileKeySuffix)));
    cache_ = std::make_shared<EncryptedFileSpacePincodeCache>(serializer_);
    service_ = std::make_shared<BackendService>(
        api_, settings_, std::make_shared<BackendProtectedSpacePincodeHandler>(cache_, manager_));
    auto silent = std::make_shared<ScriptedPincodeProvider>([] { return rx::Empty<ProtectedSpacePincodeInput>(); });
    EXPECT_TRUE(Await(service_->LoadSpace(kSpace, silent)).completed);
    EXPECT_THAT(silent->suggestions, ElementsAre(std::nullopt));
    // The outer macro catches a read that still throws, the inner one a value that survived.
    EXPECT_NO_THROW(EXPECT_EQ(cache_->GetPincodeForSpace(kSpace.ToString()), std::nullopt));
    // A fresh cache object has nothing but the file to go by, so this shows that the entry is gone
    // there too.
    EXPECT_NO_THROW(EXPECT_EQ(EncryptedFileSpacePincodeCache(serializer_).GetPincodeForSpace(kSpace.ToString()),
                              std::nullopt));
}

}  // namespace
}  // namespace korvan::backendtests
