/*
 * Checks that the language part is matched whole and in any case, so "arn", "a" and "far" do not
 * pass for "ar" or "fa".
 */
#include <gtest/gtest.h>

#include "platform/l10n/RTLLanguage.h"

using namespace korvan::l10n;

TEST(RTLLanguage, TellsRightToLeftLanguagesByTheirLanguagePart) {
    for (const char* code : {"ar", "AR", "ar-SA", "fa_IR", "he", "iw", "ur", "ps", "yi", "ckb"})
        EXPECT_TRUE(IsRTLLanguage(code)) << code;
    for (const char* code : {"", "en", "en-US", "de", "tr", "zh-Hans", "arn", "a", "far"})
        EXPECT_FALSE(IsRTLLanguage(code)) << code;
}
