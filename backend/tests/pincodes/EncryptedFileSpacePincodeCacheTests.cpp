// The per-user enciphered pincode file: what it stores, where, in which format, and how it
// survives restarts, user switches and damage.

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "platform/testing/SourceDir.h"
#include "backend/pincodes/EncryptedFileSpacePincodeCache.h"
#include "backend/tests/http/BackendTestSupport.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Files.h"

namespace korvan::backendtests {
namespace {

using Cache = EncryptedFileSpacePincodeCache;

const std::string kSpace = "6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10";
const std::string kOtherSpace = "0b8e5a47-7c1d-4f2e-8d3b-9a6c5e4f3a21";

class PincodeCacheTest : public BackendTest {
protected:
    // Each call builds a separate cache over the same serializer. Passing no settings hands over a
    // null pointer, for which the tests expect the texts of a default
    // ProtectedSpacePincodeCacheSettings. A second cache is how a test tells what reached the file
    // from what an earlier object still knows.
    std::unique_ptr<Cache> NewCache(std::shared_ptr<ProtectedSpacePincodeCacheSettings> settings = nullptr) {
        return std::make_unique<Cache>(serializer_, std::move(settings));
    }
};

TEST_F(PincodeCacheTest, RemembersAndForgetsAcrossRestarts) {
    auto cache = NewCache();
    EXPECT_EQ(cache->GetPincodeForSpace(kSpace), std::nullopt);
    cache->SetPincodeForSpace(kSpace, "4711");
    cache->SetPincodeForSpace(kOtherSpace, "0042");
    EXPECT_EQ(cache->GetPincodeForSpace(kSpace), std::optional<std::string>("4711"));

    // The restart comes with a new cache object, so both values have to come from persistent
    // storage. "0042" keeps its leading zeros because pincodes are handled as text, not as
    // numbers.
    runtime_.Restart();
    cache = NewCache();
    EXPECT_EQ(cache->GetPincodeForSpace(kSpace), std::optional<std::string>("4711"));
    EXPECT_EQ(cache->GetPincodeForSpace(kOtherSpace), std::optional<std::string>("0042"));

    cache->SetPincodeForSpace(kSpace, std::nullopt);
    cache->SetPincodeForSpace(kOtherSpace, "");  // empty forgets too
    // Restarting once more shows that the forgetting itself was written out and did not just
    // change the live cache.
    runtime_.Restart();
    cache = NewCache();
    EXPECT_EQ(cache->GetPincodeForSpace(kSpace), std::nullopt);
    EXPECT_EQ(cache->GetPincodeForSpace(kOtherSpace), std::nullopt);
}

TEST_F(PincodeCacheTest, EachUserHasAFileOfTheirOwn) {
    auto cache = NewCache();
    cache->SetPincodeForSpace(kSpace, "anonymous");
    cache->SetUserIdentifier("c0ffee00-0000-4000-8000-000000000001");
    EXPECT_EQ(cache->UserIdentifier(), "c0ffee00-0000-4000-8000-000000000001");
    // The switch takes effect on the live object: the pincode stored a moment ago belongs to the
    // anonymous file and must not show up for the new user.
    EXPECT_EQ(cache->GetPincodeForSpace(kSpace), std::nullopt);
    cache->SetPincodeForSpace(kSpace, "first");
    cache->SetUserIdentifier("c0ffee00-0000-4000-8000-000000000002");
    cache->SetPincodeForSpace(kSpace, "second");

    // Going back must yield "first", although "second" was the last value set for this space. Both
    // the write and the read therefore have to follow the current user identifier.
    cache->SetUserIdentifier("c0ffee00-0000-4000-8000-000000000001");
    EXPECT_EQ(cache->GetPincodeForSpace(kSpace), std::optional<std::string>("first"));
    cache->SetUserIdentifier("  ");  // logged out: the device's own file again
    // The identifier is returned exactly as it was given, blanks included, even though a blank one
    // selects the device's own file.
    EXPECT_EQ(cache->UserIdentifier(), "  ");
    EXPECT_EQ(cache->GetPincodeForSpace(kSpace), std::optional<std::string>("anonymous"));
}

// The cache file of user "user-7" remembering pincode "4711" for kSpace, made outside this code
// from the documented format (with a trailing newline, as text tools write it).
std::string FixtureFile() {
    // Binary mode keeps the bytes as they are, which the byte comparison below depends on. A file
    // that cannot be opened yields an empty string, which the caller rules out first.
    std::ifstream file(korvan::testing::SourceDir() + "/testdata/backend/pincode-cache-user-7.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(PincodeCacheTest, TheFileFormatIsStable) {
    const std::string fixture = FixtureFile();
    ASSERT_FALSE(fixture.empty());
    const ProtectedSpacePincodeCacheSettings texts;

    // Written: the same bytes, at the place named by hashes of the user and the fixed texts.
    auto cache = NewCache();
    cache->SetUserIdentifier("user-7");
    cache->SetPincodeForSpace(kSpace, "4711");
    const std::string userHash = crypto::Sha1Hex(std::string("user-7"));
    // The file name hashes twice: first "user-7" alone, then that hash joined with the suffix.
    // Changing either text moves the file, and pincodes stored earlier would no longer be found.
    const auto path = std::filesystem::path(runtime_.PersistentDataPath()) / crypto::Sha1Hex(texts.FolderText) /
                      crypto::Sha1Hex(userHash + texts.FileSuffix);
    ASSERT_EQ(cache->CacheFilePath(), path.string());
    // The cache writes no trailing newline but the fixture has one, so it is added before
    // comparing.
    EXPECT_EQ(engine::Files::ReadAllText(path.string()) + "\n", fixture);

    // Read: the fixture as it is, trailing newline included.
    cache->SetPincodeForSpace(kSpace, std::nullopt);
    // The entry has just been forgotten, so the "4711" read below can come from nowhere but the
    // fixture written here.
    engine::Files::WriteAllTextAtomically(path.string(), fixture);
    cache = NewCache();
    cache->SetUserIdentifier("user-7");
    EXPECT_EQ(cache->GetPincodeForSpace(kSpace), std::optional<std::string>("4711"));
}

TEST_F(PincodeCacheTest, CipherTextIsBase64ThatMayArriveWithSpaces) {
    // The arguments are the text, the vector and the key, in that order.
    const std::string cipher = Cache::Encipher("pincode?>", "12345678", "abcdefgh");
    EXPECT_EQ(Cache::Decipher(cipher, "12345678", "abcdefgh"), "pincode?>");
    std::string spaced = cipher;
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    EXPECT_EQ(Cache::Decipher(spaced, "12345678", "abcdefgh"), "pincode?>");
    // For this input a different key must raise an error instead of handing back garbled text.
    EXPECT_ANY_THROW(Cache::Decipher(cipher, "12345678", "zzzzzzzz"));
}

TEST_F(PincodeCacheTest, ADamagedOrForeignFileIsIgnoredAndThenReplaced) {
    auto foreign = std::make_shared<ProtectedSpacePincodeCacheSettings>();
    // Just the key suffix differs, so both caches agree on the path while the default one cannot
    // decipher the content.
    foreign->FileKeySuffix = "#other.k";
    NewCache(foreign)->SetPincodeForSpace(kSpace, "foreign");  // same file name, another key

    auto cache = NewCache();
    EXPECT_EQ(cache->GetPincodeForSpace(kSpace), std::nullopt);
    cache->SetPincodeForSpace(kOtherSpace, "0042");
    EXPECT_EQ(NewCache()->GetPincodeForSpace(kOtherSpace), std::optional<std::string>("0042"));

    // The second kind of damage fails one step earlier: blanks may pass for '+', but '!' is no
    // Base64 character.
    engine::Files::WriteAllTextAtomically(cache->CacheFilePath(), "not base64 at all!");
    cache = NewCache();
    EXPECT_EQ(cache->GetPincodeForSpace(kOtherSpace), std::nullopt);
    cache->SetPincodeForSpace(kSpace, "4711");
    EXPECT_EQ(NewCache()->GetPincodeForSpace(kSpace), std::optional<std::string>("4711"));
}

TEST_F(PincodeCacheTest, AStoredPincodeThatDoesNotDecipherFailsTheRead) {
    auto cache = NewCache();
    // Without a user identifier the hash is built from the application identifier and the default
    // suffix. It has to match what the cache derives, or the file would count as foreign and be
    // ignored instead.
    const std::string userHash = Cache::Hash(engine::Application::Identifier() + ProtectedSpacePincodeCacheSettings().DefaultUserSuffix);
    const ProtectedSpacePincodeCacheSettings texts;
    // The outer layer is sound and the entry sits under the hashed space identifier; just the
    // stored value is bad.
    const std::string json = R"({"Version":1,"Pincodes":{")" + Cache::Hash(kSpace) + R"(":"AAAA"}})";
    engine::Files::WriteAllTextAtomically(cache->CacheFilePath(),
                                          Cache::Encipher(json, Cache::Hash(userHash + texts.FileVectorSuffix),
                                                          Cache::Hash(userHash + texts.FileKeySuffix)));
    cache = NewCache();
    // Unlike a damaged file, a damaged entry throws, so a caller can tell it from a space without
    // a pincode.
    EXPECT_ANY_THROW(cache->GetPincodeForSpace(kSpace));
}

TEST_F(PincodeCacheTest, AnEmptySpaceIdentifierIsNeverStored) {
    auto cache = NewCache();
    cache->SetPincodeForSpace("", "4711");
    EXPECT_EQ(cache->GetPincodeForSpace(""), std::nullopt);
    // The call is ignored without an error, and it does not even create the file.
    EXPECT_FALSE(std::filesystem::exists(cache->CacheFilePath()));
}

}  // namespace
}  // namespace korvan::backendtests
