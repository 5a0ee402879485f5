/*
 * Holds one process-wide implementation and falls back to the engine's when none is bound;
 * notification channels take a separate path that only the Android class offers.
 */
#include "app/device/DevicePermissionsManager.h"

#include "app/device/AndroidDevicePermissions.h"
#include "platform/native/Native.h"

namespace korvan::app {
namespace {

std::shared_ptr<IDevicePermissions>& Bound() {
    static std::shared_ptr<IDevicePermissions> impl;
    return impl;
}

// Null when nothing is bound or the bound object is of another class; callers then ignore the
// channel id.
AndroidDevicePermissions* Android() { return dynamic_cast<AndroidDevicePermissions*>(Bound().get()); }

}  // namespace

IDevicePermissions& DevicePermissionsManager::Impl() {
    // Looked up on each call, so a SetImpl takes effect from the next one; don't keep the returned
    // reference across it.
    if (Bound()) return *Bound();
    return native::Native::Permissions();
}

void DevicePermissionsManager::SetImpl(std::shared_ptr<IDevicePermissions> impl) { Bound() = std::move(impl); }

DevicePermissionStatus DevicePermissionsManager::GetRemoteNotificationsStatus(const std::string& androidChannelId) {
    if (auto* android = Android(); android && !androidChannelId.empty()) return android->GetChannelStatus(androidChannelId);
    return Impl().GetRemoteNotificationsStatus();
}

void DevicePermissionsManager::OpenNotificationSettings(const std::string& androidChannelId) {
    if (auto* android = Android(); android && !androidChannelId.empty()) return android->OpenNotificationSettings(androidChannelId);
    Impl().OpenDeviceSettings();
}

}  // namespace korvan::app
