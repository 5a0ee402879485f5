/*
 * Checks the crypto functions against fixed answers, round trips and failing input. The DES tests
 * share one cipher set-up per process, so the case of a missing provider runs in a process of its
 * own. Expected cipher texts are compared as Base64, which makes those tests depend on
 * Base64Encode too.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoErrors.h"
#include "platform/crypto/DesCbc.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/RandomBytes.h"

using namespace korvan::crypto;

// The empty text covers a digest of no bytes, and the letters in the expected values pin the case:
// upper for SHA-1, lower for SHA-256.
TEST(Hash, KnownAnswersInTheirLetterCases) {
    EXPECT_EQ(Sha1Hex("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(Sha1Hex(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// Two equal draws of 32 random bytes have a chance of 1 in 2^256, so the inequality is not a
// source of chance failures.
TEST(RandomBytes, GivesTheCountAskedForAndDiffersBetweenCalls) {
    EXPECT_TRUE(RandomBytes(0).empty());
    const auto a = RandomBytes(32);
    const auto b = RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}

TEST(Base64, EncodesAndDecodesEveryPaddingLength) {
    struct Case {
        std::string plain;
        std::string encoded;
    };
    // Lengths 0 to 4 cover no padding, two signs, one sign and a full group followed by a partial
    // one. The bytes FB FF split into 62, 63 and 60, which brings in both "+" and "/".
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                          {"\xFB\xFF", "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(BytesToString(Base64Decode(c.encoded)), c.plain) << c.encoded;
    }
}

TEST(Base64, ReadsSpacesAsPlus) { EXPECT_EQ(Base64Decode(" /8="), Base64Decode("+/8=")); }

TEST(Base64, InvalidTextFailsWithWhatIsWrong) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Apart from the first, the texts have a length of 4, so they get past the length check and
    // reach the symbol loop. "Z=9v" ends in "v" and counts as unpadded; "====" counts as two
    // padding signs, which leaves position 0 to fail.
    const Case cases[] = {
        {"Zm9", "the length 3 is not a multiple of 4"},
        {"Zm*v", "character 0x2A at position 2 is not in the alphabet"},
        {"Z=9v", "padding \"=\" at position 1 before the end"},
        {"====", "padding \"=\" at position 0 before the end"},
        {"Zm\n8", "character 0x0A at position 2"},
    };
    for (const auto& c : cases) {
        try {
            Base64Decode(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const FormatError& error) {
            // Only a part of the message is compared, so the words around it may change.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Vectors from `openssl enc -des-cbc -provider legacy -provider default -K 3132333435363738
// -iv 6162636465666768`, i.e. key "12345678" and initialisation vector "abcdefgh".
TEST(DesCbc, MatchesOpenSslCommandLineVectorsBothWays) {
    struct Case {
        std::string plain;
        std::string cipherBase64;
    };
    // The last text has 19 bytes, which padding brings to 24, or three blocks.
    const Case cases[] = {
        {"", "WCm8Y3ZhCYk="},                                      // padding alone is one block
        {"1234", "4qI87DMCSv0="},
        {"Korvan pincode 0000", "kK6mzUm4KY0rP/Zv6TVjZR7KnGbOGs5q"},  // several chained blocks
    };
    for (const auto& c : cases) {
        const auto cipher = DesCbcEncrypt(AsBytes(c.plain), AsBytes("12345678"), AsBytes("abcdefgh"));
        EXPECT_EQ(Base64Encode(cipher), c.cipherBase64) << c.plain;
        EXPECT_EQ(BytesToString(DesCbcDecrypt(cipher, AsBytes("12345678"), AsBytes("abcdefgh"))), c.plain);
    }
}

TEST(DesCbc, UsesTheFirstEightBytesOfLongerKeyMaterial) {
    // The same text and the same first eight bytes as in the vector test must give the same cipher
    // text.
    const auto cipher = DesCbcEncrypt(AsBytes("1234"), AsBytes("12345678-and-more"), AsBytes("abcdefgh++"));
    EXPECT_EQ(Base64Encode(cipher), "4qI87DMCSv0=");
}

TEST(DesCbc, RejectsShortKeyMaterialAndBadCipherText) {
    EXPECT_THROW(DesCbcEncrypt(AsBytes("x"), AsBytes("1234567"), AsBytes("abcdefgh")), std::invalid_argument);
    EXPECT_THROW(DesCbcEncrypt(AsBytes("x"), AsBytes("12345678"), AsBytes("")), std::invalid_argument);

    const auto cipher = DesCbcEncrypt(AsBytes("pincode"), AsBytes("12345678"), AsBytes("abcdefgh"));
    const auto wrongKey = [&] { return DesCbcDecrypt(cipher, AsBytes("87654321"), AsBytes("abcdefgh")); };
    // A wrong key yields a wrong result or bad padding; with this key it is bad padding.
    EXPECT_THROW(wrongKey(), CryptoError);
    // Seven bytes are not a whole block, and the next line covers empty input, which has its own
    // check.
    EXPECT_THROW(DesCbcDecrypt(AsBytes("1234567"), AsBytes("12345678"), AsBytes("abcdefgh")), CryptoError);
    EXPECT_THROW(DesCbcDecrypt(AsBytes(""), AsBytes("12345678"), AsBytes("abcdefgh")), CryptoError);
}

// Runs in a fresh process (the provider is loaded once per process) that finds no OpenSSL modules.
TEST(DesCbcDeathTest, SaysSoWhenTheLegacyProviderIsMissing) {
    // The "threadsafe" style starts the test program anew for the child, so the set-up in Des()
    // has not run there yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("OPENSSL_MODULES", "/nonexistent-korvan-modules", 1);
            try {
                // The first DES call of this process, so the provider search sees the variable set
                // above.
                DesCbcEncrypt(AsBytes("x"), AsBytes("12345678"), AsBytes("abcdefgh"));
            } catch (const CryptoError& error) {
                const bool named = std::string(error.what()).find("legacy provider is missing") != std::string::npos;
                // Exit code 0 means the expected message, 2 another CryptoError, and 1 below means
                // that no error was thrown.
                std::exit(named ? 0 : 2);
            }
            std::exit(1);
        },
        testing::ExitedWithCode(0), "");
}
