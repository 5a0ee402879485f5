#pragma once
// Opening addresses outside the app: the system browser, the store page of the app and the app's
// page in the device settings. Main thread only.

#include <string>
#include <string_view>

namespace korvan::native {

// Whether `url` is an http or https address (scheme in any letter case, something after "//").
// Nothing else is ever handed to a browser or a web view.
bool IsWebUrl(std::string_view url);

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // Hands `url` to the system; answers false (and logs why) when it was refused or failed.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The app's page in the store.
    virtual void OpenStore() = 0;
    // The app's page in the device settings.
    virtual void OpenAppSettings() = 0;
};

}  // namespace korvan::native
