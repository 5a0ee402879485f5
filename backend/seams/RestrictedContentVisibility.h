#pragma once
// Whether the logged-in user hides restricted content: the options menus then offer nothing that
// leads to it. The app's restricted-content controller answers it from the profile settings.

namespace korvan {

class IRestrictedContentVisibility {
public:
    virtual ~IRestrictedContentVisibility() = default;
    // True only for a logged-in user whose settings hide restricted content.
    virtual bool HasUserRestrictedContentHidden() const = 0;
};

}  // namespace korvan
