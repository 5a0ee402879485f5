#include <gtest/gtest.h>

#include "core/utils/XorStringObfucator.h"
#include "platform/crypto/Base64.h"

using namespace korvan;

TEST(XorStringObfucator, DecodeReversesEncode) {
    const XorStringObfucator obfuscator;
    const std::string texts[] = {
        "",
        "hello",
        std::string(150, 'x'),  // longer than the password, which then repeats
        "user:7d3f0c2e-1b7a-4c52-9d0e-6a1f4b2c8e90|space:42",
        "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xF0\x9F\x98\x80 \xE2\x82\xAC",  // Arabic, an emoji (a surrogate pair), euro
    };
    for (const auto& text : texts) {
        const auto encoded = obfuscator.Encode(text);
        ASSERT_TRUE(encoded) << text;
        EXPECT_EQ(obfuscator.Decode(*encoded), text);
    }
}

// Peers compare these hashes, so the scramble with the default settings must never change.
TEST(XorStringObfucator, DefaultSettingsGiveTheSharedScramble) {
    const XorStringObfucator obfuscator;
    EXPECT_EQ(obfuscator.Encode("hello"), "XR1iw6xd");
    EXPECT_EQ(obfuscator.Encode("Korvan"), "fhd8w7ZTcA==");

    XorStringObfucatorSettings other;
    other.OddPositionMultiplier = 60;
    EXPECT_NE(XorStringObfucator(other).Encode("hello"), obfuscator.Encode("hello"));
}

TEST(XorStringObfucator, InvalidInputGivesNothing) {
    const XorStringObfucator obfuscator;
    EXPECT_EQ(obfuscator.Decode("not base64!"), std::nullopt);
    EXPECT_EQ(obfuscator.Decode("abc"), std::nullopt);
    EXPECT_EQ(obfuscator.Decode(crypto::Base64Encode("\xFF\xFE")), std::nullopt);  // not UTF-8
    EXPECT_EQ(obfuscator.Encode("\xC3"), std::nullopt);
}

TEST(XorStringObfucator, RefusesAPasswordThatIsNot64HexDigits) {
    for (const std::string& password :
         {std::string(), std::string("ABC"), std::string(63, 'A') + "G", std::string(65, '0')}) {
        XorStringObfucatorSettings settings;
        settings.Password = password;
        EXPECT_THROW(XorStringObfucator{settings}, std::invalid_argument) << password;
    }
}
