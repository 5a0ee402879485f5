#pragma once
// Numbers as the app shows them: in the current language's culture (its decimal separator),
// rounded half away from zero.

#include <string>

namespace korvan::app {

// `value` with `decimals` places; with `trimZeros` trailing zero decimals are left out ("0.#"),
// else always written ("0.00"). Never "-0".
std::string FormatNumber(double value, int decimals, bool trimZeros);

}  // namespace korvan::app
