#pragma once
// A version number of two to four components (major.minor[.build[.revision]]). An absent component
// is -1 and ranks below every present one, so 2.6 < 2.6.0.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

class Version {
public:
    Version() = default;  // 0.0
    Version(int major, int minor, int build = -1, int revision = -1);

    // Two to four dot-separated non-negative integers; nothing for anything else.
    static std::optional<Version> TryParse(std::string_view text);
    // As TryParse, but fails with std::invalid_argument naming the text.
    static Version Parse(std::string_view text);

    int Major() const { return major_; }
    int Minor() const { return minor_; }
    int Build() const { return build_; }
    int Revision() const { return revision_; }

    std::string ToString() const;  // only the present components

    friend bool operator==(const Version&, const Version&) = default;
    friend auto operator<=>(const Version&, const Version&) = default;

private:
    int major_ = 0, minor_ = 0, build_ = -1, revision_ = -1;
};

}  // namespace korvan
