/*
 * Keeps one set of native services for the current runtime and hands them out by reference. A
 * getter goes through Current, which throws the whole set away once the runtime it was made for
 * has ended, and then through Get, which builds the desktop default on first use. The setters
 * write into the same set, so a replacement goes when the set does.
 */
#include "platform/native/Native.h"

#include "platform/engine/Application.h"
#include "platform/engine/Runtime.h"
#include "platform/native/desktop/DesktopServices.h"
#include "platform/native/desktop/DrawnAlerts.h"
#include "platform/native/desktop/DrawnOptionSheets.h"

namespace korvan::native {
namespace {

// An empty slot means the service was not asked for yet or was set to none.
struct Services {
    std::shared_ptr<IAlerts> alerts;
    std::shared_ptr<IOptionSheets> optionSheets;
    std::shared_ptr<IStatusBar> statusBar;
    std::shared_ptr<native::SafeArea> safeArea;
    std::shared_ptr<IUrlOpener> urls;
    std::shared_ptr<IClipboard> clipboard;
    std::shared_ptr<IWebViews> webViews;
    std::shared_ptr<IDevicePermissions> permissions;
    std::shared_ptr<ILinkActivations> links;
    std::shared_ptr<IShareSheet> share;
    std::weak_ptr<int> alive;  // expires with the runtime the services were set for
    DisposablePtr hook;
};

// The services of the current runtime; a new runtime starts from the desktop ones.
Services& Current() {
    static Services services;
    // A missing hook means no runtime has claimed the set yet, so services set before the first
    // runtime exists are dropped here. With no current runtime the set is returned as it stands.
    if (engine::Runtime::HasCurrent() && (services.alive.expired() || !services.hook)) {
        services = Services{};
        auto token = std::make_shared<int>(0);
        services.alive = token;
        // The callback does no work: its capture owns the token, so `alive` expires when the
        // callback is dropped.
        services.hook = engine::Runtime::Current().OnFrame(rx::FramePhase::EndOfFrame, [token] {});
    }
    return services;
}

template <class T, class Make>
T& Get(std::shared_ptr<T>& slot, Make make) {
    if (!slot) slot = make();
    // The reference holds until the slot is replaced or the set is discarded, so fetch it again
    // rather than storing it.
    return *slot;
}

}  // namespace

IAlerts& Native::Alerts() {
    return Get(Current().alerts, [] { return std::make_shared<DrawnAlerts>(); });
}
IOptionSheets& Native::OptionSheets() {
    return Get(Current().optionSheets, [] { return std::make_shared<DrawnOptionSheets>(); });
}
IStatusBar& Native::StatusBar() {
    return Get(Current().statusBar, [] { return std::make_shared<DesktopStatusBar>(); });
}
native::SafeArea& Native::SafeArea() {
    // The type is written native::SafeArea because the plain name means this method here.
    return Get(Current().safeArea, [] { return std::make_shared<native::SafeArea>(); });
}
IUrlOpener& Native::Urls() {
    return Get(Current().urls, [] { return std::make_shared<DesktopUrlOpener>(); });
}
IClipboard& Native::Clipboard() {
    return Get(Current().clipboard, [] { return std::make_shared<MemoryClipboard>(); });
}
IWebViews& Native::WebViews() {
    return Get(Current().webViews, [] { return std::make_shared<DesktopWebViews>(); });
}
IDevicePermissions& Native::Permissions() {
    // The return type is spelled out because the two branches return different pointer types,
    // which a lambda cannot deduce.
    return Get(Current().permissions, []() -> std::shared_ptr<IDevicePermissions> {
        if (engine::Application::IsEditor()) return std::make_shared<EditorDevicePermissions>();
        return std::make_shared<SilentDevicePermissions>();
    });
}

ILinkActivations& Native::Links() {
    return Get(Current().links, [] { return std::make_shared<QueuedLinkActivations>(); });
}

IShareSheet& Native::Share() {
    return Get(Current().share, [] { return std::make_shared<ClipboardShareSheet>(); });
}

// Drops the set's hold on the previous service, so a reference taken earlier from the getter may
// dangle.
void Native::SetAlerts(std::shared_ptr<IAlerts> alerts) { Current().alerts = std::move(alerts); }
void Native::SetOptionSheets(std::shared_ptr<IOptionSheets> sheets) { Current().optionSheets = std::move(sheets); }
void Native::SetStatusBar(std::shared_ptr<IStatusBar> statusBar) { Current().statusBar = std::move(statusBar); }
void Native::SetUrls(std::shared_ptr<IUrlOpener> urls) { Current().urls = std::move(urls); }
void Native::SetClipboard(std::shared_ptr<IClipboard> clipboard) { Current().clipboard = std::move(clipboard); }
void Native::SetWebViews(std::shared_ptr<IWebViews> webViews) { Current().webViews = std::move(webViews); }
void Native::SetPermissions(std::shared_ptr<IDevicePermissions> permissions) {
    Current().permissions = std::move(permissions);
}
void Native::SetLinks(std::shared_ptr<ILinkActivations> links) { Current().links = std::move(links); }
void Native::SetShare(std::shared_ptr<IShareSheet> share) { Current().share = std::move(share); }

}  // namespace korvan::native
