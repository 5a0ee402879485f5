#include "core/spots/SpotInstaller.h"

namespace korvan::detail {

std::string ShortTypeName(const std::string& qualified) {
    // Namespaces of template arguments stay: only the class's own are dropped.
    const auto separator = qualified.substr(0, qualified.find('<')).rfind("::");
    return separator == std::string::npos ? qualified : qualified.substr(separator + 2);
}

}  // namespace korvan::detail
