#pragma once
// The native services of the running engine: the desktop implementations unless a test or a
// platform build put others in place. Each setting lasts until the runtime ends; the next
// runtime starts with the desktop ones again. Main thread only.

#include <memory>

#include "platform/native/Alerts.h"
#include "platform/native/Clipboard.h"
#include "platform/native/DevicePermissions.h"
#include "platform/native/LinkActivation.h"
#include "platform/native/OptionSheets.h"
#include "platform/native/ShareSheet.h"
#include "platform/native/StatusBar.h"
#include "platform/native/Urls.h"
#include "platform/native/WebView.h"

namespace korvan::native {

class Native {
public:
    static IAlerts& Alerts();
    static IOptionSheets& OptionSheets();
    static IStatusBar& StatusBar();
    // Not replaceable: it only reads the screen and keeps what the immersive-mode control sets.
    static native::SafeArea& SafeArea();
    static IUrlOpener& Urls();
    static IClipboard& Clipboard();
    static IWebViews& WebViews();
    // SilentDevicePermissions, or EditorDevicePermissions in the development environment.
    static IDevicePermissions& Permissions();
    static ILinkActivations& Links();
    static IShareSheet& Share();

    // None: the desktop implementation again.
    static void SetAlerts(std::shared_ptr<IAlerts> alerts);
    static void SetOptionSheets(std::shared_ptr<IOptionSheets> sheets);
    static void SetStatusBar(std::shared_ptr<IStatusBar> statusBar);
    static void SetUrls(std::shared_ptr<IUrlOpener> urls);
    static void SetClipboard(std::shared_ptr<IClipboard> clipboard);
    static void SetWebViews(std::shared_ptr<IWebViews> webViews);
    static void SetPermissions(std::shared_ptr<IDevicePermissions> permissions);
    static void SetLinks(std::shared_ptr<ILinkActivations> links);
    static void SetShare(std::shared_ptr<IShareSheet> share);
};

}  // namespace korvan::native
