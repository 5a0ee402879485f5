#pragma once
// The app's build version as the repository describes it ("tag-commits-hash", e.g. "2.4-17-abcdef1"),
// formatted for display, analytics and heatmap recordings. A settings object: its fields are set
// where the build is made; the defaults describe a build without a description.

#include <optional>
#include <string>
#include <vector>

namespace korvan::app {

class GitAppVersion {
public:
    GitAppVersion() = default;
    explicit GitAppVersion(std::optional<std::string> version, std::string buildCode = {}, int buildCodeOffset = 0,
                           std::string format = "v{tag}-{hash}")
        : version_(std::move(version)), buildCode_(std::move(buildCode)), buildCodeOffset_(buildCodeOffset),
          format_(std::move(format)) {}

    // None when the build has no description; an empty text is a description with an empty tag.
    const std::optional<std::string>& Version() const { return version_; }
    // The text before the first "-"; "0.0" without a description.
    std::string TagVersion() const;
    int BuildCodeOffset() const { return buildCodeOffset_; }

    // The description split at every "-"; empty without one.
    std::vector<std::string> GetSplitVersion() const;
    // "a.b.c": the tag's first two pieces (or "0"), then its third piece when it has one, else
    // the commits since the tag (or "0").
    std::string GetBundleVersion() const;
    // `format` with "{tag}", "{tagcommits}", "{buildcode}" and "{hash}" replaced, in that order.
    std::string GetFormattedVersion(const std::string& format) const;
    std::string GetFormattedVersion() const { return GetFormattedVersion(format_); }

private:
    std::optional<std::string> version_;
    std::string buildCode_;
    int buildCodeOffset_ = 0;
    std::string format_ = "v{tag}-{hash}";
};

}  // namespace korvan::app
