#pragma once
// The Android implementation of the device permissions, over the platform bridge's permission
// calls. Each permission name doubles as a preference key that holds 1 once the app has asked
// for it: asked and not granted is Denied, never asked is NotDetermined. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/DevicePermissions.h"

namespace korvan::app {

// What the permissions need of the Android platform. Each call may fail (std::exception) as a
// bridge call can.
class IAndroidPermissionsBridge {
public:
    virtual ~IAndroidPermissionsBridge() = default;
    virtual bool IsPermissionGranted(const std::string& permission) = 0;
    // Shows the system's question for one permission; `answer` gets the first result code
    // (0 granted, -1 denied), possibly later.
    virtual void RequestPermission(const std::string& permission, std::function<void(int)> answer) = 0;
    // The platform package's answer whether the app's notifications are enabled.
    virtual bool AreNotificationsEnabled() = 0;
    // The same from the system's notification manager of the activity's application context.
    virtual bool AreNotificationsEnabledByManager() = 0;
    virtual bool IsNotificationChannelEnabled(const std::string& channelId) = 0;
    virtual bool CanOpenSettings(const std::string& action) = 0;
    // The app's own details screen through the platform package.
    virtual void OpenApplicationDetails() = 0;
    // Starts an intent from the current activity.
    virtual void StartIntent(const std::string& action, const std::string& dataUri, const std::string& category,
                             int flags, const std::vector<std::pair<std::string, std::string>>& extras) = 0;
    virtual void OpenNotificationChannelSettings(const std::string& channelId) = 0;
    virtual std::string PackageName() = 0;
};

class AndroidDevicePermissions final : public native::IDevicePermissions {
public:
    static constexpr const char* kCamera = "android.permission.CAMERA";
    static constexpr const char* kPhotos = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";

    explicit AndroidDevicePermissions(std::shared_ptr<IAndroidPermissionsBridge> bridge);

    native::DevicePermissionStatus GetCameraStatus() override { return StatusOf(kCamera); }
    native::DevicePermissionStatus GetPhotosStatus() override { return StatusOf(kPhotos); }
    native::DevicePermissionStatus GetMicrophoneStatus() override { return StatusOf(kMicrophone); }
    native::DevicePermissionStatus GetRemoteNotificationsStatus() override;
    void RequestCameraAccess(native::PermissionCallback callback) override { Request(kCamera, std::move(callback)); }
    void RequestPhotosAccess(native::PermissionCallback callback) override { Request(kPhotos, std::move(callback)); }
    void RequestMicrophoneAccess(native::PermissionCallback callback) override {
        Request(kMicrophone, std::move(callback));
    }
    // Authorized at once, no question.
    void RequestRemoteNotificationsAccess(native::PermissionCallback callback) override;
    void OpenDeviceSettings() override;

    native::DevicePermissionStatus GetChannelStatus(const std::string& channelId);
    void OpenNotificationSettings(const std::string& channelId);

private:
    native::DevicePermissionStatus StatusOf(const std::string& permission);
    void Request(const std::string& permission, native::PermissionCallback callback);

    std::shared_ptr<IAndroidPermissionsBridge> bridge_;
};

}  // namespace korvan::app
