#pragma once
// The three ways the app translates a term, all in the current language with the global
// parameters applied. A term without a translation comes back as it is, so a missing text shows
// the term's name. Main thread only.

#include <string>
#include <string_view>

namespace korvan::app {

class LocalizationUtils {
public:
    // For native alerts, option dialogs and share sheets: no right-to-left fix (the system
    // dialog applies its own).
    static std::string LocalizeTermForAlert(std::string_view term);
    // For texts drawn by the app's own labels: in a right-to-left language the text comes in
    // display order, Arabic reshaped, digits as they are, without a line limit.
    static std::string LocalizeTermForUI(std::string_view term);
    // For links that differ per language: no right-to-left fix.
    static std::string LocalizeTermForURL(std::string_view term);
};

}  // namespace korvan::app
