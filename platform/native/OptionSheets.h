#pragma once
// The native chooser behind OptionsDialog: a title, a message and a list of entries, one of
// which the user picks. Texts arrive translated for alerts, without the right-to-left fix; the
// implementation applies it as a system chooser would. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan::native {

struct OptionSheet {
    std::string Title;
    std::string Message;               // shown under the title where the platform has room for it
    std::vector<std::string> Entries;  // in display order; a cancel entry, when any, is the last
    bool LastIsCancel = false;         // the last entry is the cancel entry (shown apart)
    Vector2 Anchor{0.0f};              // screen pixels: where a popover points on a tablet
    bool HasDestructiveEntry = false;  // the first entry is shown as destructive where supported
};

// Answers once per sheet: the index of the chosen entry, or none when the sheet closed without a
// choice (the back key, a touch outside it, the sheet or the program going away).
using OptionSheetAnswer = std::function<void(std::optional<int> chosen)>;

class IOptionSheets {
public:
    virtual ~IOptionSheets() = default;
    virtual void Show(OptionSheet sheet, OptionSheetAnswer answer) = 0;
    // How many sheets are on screen.
    virtual int ShownCount() const = 0;
};

}  // namespace korvan::native
