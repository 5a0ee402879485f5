/*
 * Pins the cipher format, the error reporting, the digests and the sign-in nonces to fixed
 * expectations. Known cipher texts guard what is already stored, and round trips in both text
 * encodings show that Decrypt undoes Encrypt. Bad input must surface as a SecurityUtilityError
 * that carries its cause nested inside. The nonce tests check the character set, the length and
 * the refusal of lengths below one.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/security/SecurityUtility.h"
#include "app/security/SignInNonce.h"

namespace korvan::app {
namespace {

using Base = SecurityUtility::BaseTypes;

// Key "12345678", initialisation vector "abcdefgh"; cipher texts made with an independent DES.
constexpr const char* kIv = "abcdefgh";
// A key needs at least 8 bytes and the rest is ignored, while the vector must have exactly 8: the
// failure cases refuse both 7 and 9.
constexpr const char* kKey = "12345678";

TEST(SecurityUtility, EnciphersInTheStoredFormat) {
    // The 15 bytes of text are padded to two DES blocks, 16 bytes, which make 24 Base64
    // characters. The same 16 bytes make 26 Base32 characters, written without padding signs.
    EXPECT_EQ(SecurityUtility::Encrypt("Korvan space 42", kIv, kKey, Base::BASE64), "ZzZkT4BSKVbh9SRhQmqbhA==");
    EXPECT_EQ(SecurityUtility::Encrypt("Korvan space 42", kIv, kKey, Base::BASE32), "RQCU7RB5488WV59HN6PNNVCQNN");
    EXPECT_EQ(SecurityUtility::Encrypt("", kIv, kKey, Base::BASE64), "WCm8Y3ZhCYk=");
    // Only the key's first 8 bytes count.
    EXPECT_EQ(SecurityUtility::Encrypt("Korvan space 42", kIv, "12345678-and-more", Base::BASE64),
              "ZzZkT4BSKVbh9SRhQmqbhA==");
}

TEST(SecurityUtility, DeciphersWhatItEnciphered) {
    // The last text has multi-byte characters and spans several blocks, so a count of characters
    // in place of bytes would show here.
    for (Base base : {Base::BASE64, Base::BASE32})
        for (const char* text : {"", "x", "Korvan space 42", "Ünïcødé ✓ and a longer text across blocks"})
            EXPECT_EQ(SecurityUtility::Decrypt(SecurityUtility::Encrypt(text, kIv, kKey, base), kIv, kKey, base), text);
    // Form decoding of a query turns + into a space, so Decrypt has to take the space back as +.
    EXPECT_EQ(SecurityUtility::Decrypt("pbT6 MuZerI=", kIv, kKey, Base::BASE64), "space-c") << "a space read as +";
    // Base32 input is read in either case, though Encrypt writes capitals.
    EXPECT_EQ(SecurityUtility::Decrypt("rqcu7rb5488wv59hn6pnnvcqnn", kIv, kKey, Base::BASE32), "Korvan space 42");
}

TEST(SecurityUtility, FailuresKeepTheirCause) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string message;  // part of the message
    };
    // Each message is only a fragment to look for, so a case names the argument at fault without
    // fixing the whole wording.
    const std::vector<Case> cases{
        {"7-byte iv", [] { SecurityUtility::Encrypt("a", "abcdefg", kKey, Base::BASE64); }, "initialisation vector"},
        {"9-byte iv", [] { SecurityUtility::Decrypt("WCm8Y3ZhCYk=", "abcdefghi", kKey, Base::BASE64); }, "initialisation vector"},
        {"short key", [] { SecurityUtility::Encrypt("a", kIv, "1234567", Base::BASE32); }, "key"},
        {"base type", [] { SecurityUtility::Encrypt("a", kIv, kKey, static_cast<Base>(7)); }, "baseType"},
        {"not Base64", [] { SecurityUtility::Decrypt("%%%%", kIv, kKey, Base::BASE64); }, ""},
        {"short Base32", [] { SecurityUtility::Decrypt("R", kIv, kKey, Base::BASE32); }, "two characters"},
        {"wrong key", [] { SecurityUtility::Decrypt("ZzZkT4BSKVbh9SRhQmqbhA==", kIv, "87654321", Base::BASE64); }, ""},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const SecurityUtilityError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
            bool nested = false;
            try {
                // Throws the nested exception if there is one and otherwise does nothing, so the
                // flag stays false when the cause was lost.
                std::rethrow_if_nested(error);
            } catch (const std::exception& cause) {
                nested = true;
                EXPECT_STREQ(cause.what(), error.what()) << c.name;
            }
            EXPECT_TRUE(nested) << c.name << ": the cause is kept";
        }
    }
}

// The case of the hex digits is part of the result: Hash writes capitals, the nonce digest small
// letters, and the comparisons are exact.
TEST(SecurityUtility, DigestsArePublishedVectorsInTheirCase) {
    EXPECT_EQ(SecurityUtility::Hash("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(SecurityUtility::Hash(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(SignInNonce::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(SignInNonce, RawNoncesComeFromTheAlphabetOnly) {
    EXPECT_EQ(SignInNonce::Alphabet.find('W'), std::string_view::npos);
    std::set<char> seen;
    // Draws 200 x 32 = 6400 characters. With 64 indexes drawn evenly, each comes up about 100
    // times, so a set of 60 or fewer points to a range that is cut short, not to chance.
    for (int i = 0; i < 200; ++i) {
        const auto nonce = SignInNonce::GenerateRandomString(32);
        ASSERT_EQ(nonce.size(), 32u);
        for (char c : nonce) {
            ASSERT_NE(SignInNonce::Alphabet.find(c), std::string_view::npos) << c;
            seen.insert(c);
        }
    }
    EXPECT_GT(seen.size(), 60u) << "every index 0..63 is drawn";
    EXPECT_EQ(SignInNonce::GenerateRandomString(1).size(), 1u);
    // Zero is refused like a negative length, which makes the 1 above the smallest length
    // accepted.
    for (int bad : {0, -3}) {
        try {
            SignInNonce::GenerateRandomString(bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Expected nonce to have positive length");
        }
    }
}

}  // namespace
}  // namespace korvan::app
