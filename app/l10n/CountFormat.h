#pragma once
// Counts shown in short form ("950", "1.3K", "250K", "1.5M", "120M") and the localised
// subscriber count of a company. Main thread only (they translate).

#include <string>

namespace korvan {
class ICompanyInfo;
}

namespace korvan::app {

class FeedCardsUtility {
public:
    // Below 1000 the number; below 100000 thousands with one optional decimal, below 1000000
    // whole thousands, as "size" in "Size-Abbreviation-Thousand"; below 100000000 millions with
    // one optional decimal, then whole millions, in "Size-Abbreviation-Million". Translated for
    // native dialogs (no right-to-left fix) or for the UI.
    static std::string FormatCount(int count, bool usedForNativeDialogs);
};

class CompanyInfoUtility {
public:
    // "Company-SubscribersCount" with the formatted count as "company-subscribers-count".
    static std::string FormatSubscribersCount(const ICompanyInfo& company, bool usedForNativeDialogs);
};

}  // namespace korvan::app
