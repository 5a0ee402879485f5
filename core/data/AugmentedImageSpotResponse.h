#pragma once
// A picture the AR session looks for (type 14); the space is placed relative to it. When its
// buttons give a show/hide toggle, finding the picture overrules the same spots (TrackedAction).

#include "core/data/SpotResponse.h"

namespace korvan {

enum class AugmentedImageOrientation { Floor = 0, Wall = 1 };

class AugmentedImageSpotResponse final : public SpotResponse {
public:
    // How the picture anchors the space.
    class Properties {
    public:
        // The space is placed on the found picture rather than on a detected surface.
        bool IsRequired = false;
        // The space may be placed again after it was placed on the picture.
        bool IsMovable = false;
        // The picture's real width, given to the AR session.
        float ImageWidthInCm = 0;
        // The viewer scales the AR world by its inverse.
        double SpaceScale = 0;

        static void Describe(JsonFields<Properties>& fields);
    };

    // The picture itself is shown in the space.
    bool ShowImage = false;
    std::string ImageUrl;
    std::int64_t ImageSizeInBytes = 0;

    AugmentedImageOrientation Orientation() const { return orientation_; }
    const Properties& properties() const { return properties_; }
    bool IsRequired() const { return properties_.IsRequired; }
    bool IsMovable() const { return properties_.IsMovable; }
    float ImageWidthInCm() const { return properties_.ImageWidthInCm; }
    double SpaceScale() const { return properties_.SpaceScale; }
    // Run each time the picture is found; none unless the click action is a plain toggle.
    const std::shared_ptr<ActionResponse>& TrackedAction() const { return trackedAction_; }

    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;
    // The click action, then the tracked action.
    bool GetActions(std::vector<std::shared_ptr<ActionResponse>>& actions) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<AugmentedImageSpotResponse>& fields);

private:
    void OnRead();

    int orientationValue_ = 0;  // 1: on a wall; anything else: on the floor
    Properties properties_;
    AugmentedImageOrientation orientation_ = AugmentedImageOrientation::Floor;
    std::shared_ptr<ActionResponse> trackedAction_;
};

}  // namespace korvan
