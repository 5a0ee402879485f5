#pragma once
// The one way into the device's permissions: the camera, the photo library, the microphone and
// notifications. Forwards to the running engine's implementation (native::Native::Permissions:
// on the desktop SilentDevicePermissions, or EditorDevicePermissions in the development
// environment) unless one was bound with SetImpl, as an Android build binds
// AndroidDevicePermissions. Callers build their own prompts around the three answers. Main thread.

#include <memory>
#include <string>

#include "platform/native/DevicePermissions.h"

namespace korvan::app {

using native::DevicePermissionStatus;
using native::IDevicePermissions;
using native::PermissionCallback;

class AndroidDevicePermissions;

class DevicePermissionsManager {
public:
    static IDevicePermissions& Impl();
    // None: the engine's implementation again.
    static void SetImpl(std::shared_ptr<IDevicePermissions> impl);

    static DevicePermissionStatus GetCameraStatus() { return Impl().GetCameraStatus(); }
    static DevicePermissionStatus GetPhotosStatus() { return Impl().GetPhotosStatus(); }
    static DevicePermissionStatus GetMicrophoneStatus() { return Impl().GetMicrophoneStatus(); }
    // With a channel id and the Android implementation: that notification channel's status;
    // otherwise the app-wide one.
    static DevicePermissionStatus GetRemoteNotificationsStatus(const std::string& androidChannelId = {});
    static void RequestCameraAccess(PermissionCallback callback) { Impl().RequestCameraAccess(std::move(callback)); }
    static void RequestPhotosAccess(PermissionCallback callback) { Impl().RequestPhotosAccess(std::move(callback)); }
    static void RequestMicrophoneAccess(PermissionCallback callback) {
        Impl().RequestMicrophoneAccess(std::move(callback));
    }
    static void RequestRemoteNotificationsAccess(PermissionCallback callback) {
        Impl().RequestRemoteNotificationsAccess(std::move(callback));
    }
    static void OpenSettings() { Impl().OpenDeviceSettings(); }
    // With a channel id and the Android implementation: that channel's settings; otherwise the
    // app's page in the device settings.
    static void OpenNotificationSettings(const std::string& androidChannelId = {});
};

}  // namespace korvan::app
