/*
 * Maps a load state to its fixed name, or to its number when it has none.
 */
#include "core/space/LoadStates.h"

#include <string>

namespace korvan {

std::string_view ToString(LoadStates state) {
    switch (state) {
        case LoadStates::None: return "None";
        case LoadStates::Loading: return "Loading";
        case LoadStates::Loaded: return "Loaded";
        case LoadStates::Failed: return "Failed";
    }
    // The returned view points here, so the next unnamed value on this thread overwrites it.
    static thread_local std::string number;
    number = std::to_string(static_cast<int>(state));
    return number;
}

}  // namespace korvan
