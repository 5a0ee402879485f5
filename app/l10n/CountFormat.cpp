/*
 * Shortens counts by picking a range, scaling the count and translating an abbreviation term
 * around the scaled number. The number reaches the translation as a parameter object that has to
 * stay in scope until the term is translated.
 */
#include "app/l10n/CountFormat.h"

#include "app/l10n/LocalizationUtils.h"
#include "app/l10n/NumberFormat.h"
#include "backend/seams/ShortLivedLocalizationParam.h"
#include "backend/records/ICompanyInfo.h"

namespace korvan::app {
namespace {

std::string Translate(const char* term, bool usedForNativeDialogs) {
    return usedForNativeDialogs ? LocalizationUtils::LocalizeTermForAlert(term) : LocalizationUtils::LocalizeTermForUI(term);
}

std::string WithSize(const char* term, const std::string& size, bool usedForNativeDialogs) {
    ShortLivedLocalizationParam param("size", size);
    return Translate(term, usedForNativeDialogs);
}

}  // namespace

std::string FeedCardsUtility::FormatCount(int count, bool usedForNativeDialogs) {
    if (count < 1000) return std::to_string(count);
    // 1250 becomes 1.25 and shows as 1.3; 99999 rounds up to 100, which meets the first value of
    // the next range.
    if (count < 100000) return WithSize("Size-Abbreviation-Thousand", FormatNumber(count / 1000.0, 1, true), usedForNativeDialogs);
    // Integer division cuts off instead of rounding, so 999999 stays at 999 and never reads as
    // 1000 thousands.
    if (count < 1000000) return WithSize("Size-Abbreviation-Thousand", std::to_string(count / 1000), usedForNativeDialogs);
    if (count < 100000000)
        return WithSize("Size-Abbreviation-Million", FormatNumber(count / 1000000.0, 1, true), usedForNativeDialogs);
    return WithSize("Size-Abbreviation-Million", std::to_string(count / 1000000), usedForNativeDialogs);
}

std::string CompanyInfoUtility::FormatSubscribersCount(const ICompanyInfo& company, bool usedForNativeDialogs) {
    ShortLivedLocalizationParam param("company-subscribers-count",
                                      FeedCardsUtility::FormatCount(company.SubscribersCount(), usedForNativeDialogs));
    return Translate("Company-SubscribersCount", usedForNativeDialogs);
}

}  // namespace korvan::app
