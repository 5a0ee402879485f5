#pragma once
// The device permissions the app asks for, and the implementations that need no platform:
// SilentDevicePermissions (no prompts, all granted) and EditorDevicePermissions (answers set by
// hand in the preference store). Main thread only.

#include <functional>

namespace korvan::native {

enum class DevicePermissionStatus { NotDetermined = 0, Denied = 1, Authorized = 2 };

// A request's callback runs exactly once: before the request returns, or later when the
// system's question has been answered.
using PermissionCallback = std::function<void(DevicePermissionStatus)>;

class IDevicePermissions {
public:
    virtual ~IDevicePermissions() = default;
    virtual DevicePermissionStatus GetCameraStatus() = 0;
    // The photo library: reading and saving pictures and videos.
    virtual DevicePermissionStatus GetPhotosStatus() = 0;
    virtual DevicePermissionStatus GetMicrophoneStatus() = 0;
    virtual DevicePermissionStatus GetRemoteNotificationsStatus() = 0;
    virtual void RequestCameraAccess(PermissionCallback callback) = 0;
    virtual void RequestPhotosAccess(PermissionCallback callback) = 0;
    virtual void RequestMicrophoneAccess(PermissionCallback callback) = 0;
    virtual void RequestRemoteNotificationsAccess(PermissionCallback callback) = 0;
    virtual void OpenDeviceSettings() = 0;
};

class SilentDevicePermissions final : public IDevicePermissions {
public:
    DevicePermissionStatus GetCameraStatus() override { return DevicePermissionStatus::Authorized; }
    DevicePermissionStatus GetPhotosStatus() override { return DevicePermissionStatus::Authorized; }
    DevicePermissionStatus GetMicrophoneStatus() override { return DevicePermissionStatus::Authorized; }
    DevicePermissionStatus GetRemoteNotificationsStatus() override { return DevicePermissionStatus::Authorized; }
    void RequestCameraAccess(PermissionCallback callback) override { Grant(callback); }
    void RequestPhotosAccess(PermissionCallback callback) override { Grant(callback); }
    void RequestMicrophoneAccess(PermissionCallback callback) override { Grant(callback); }
    void RequestRemoteNotificationsAccess(PermissionCallback callback) override { Grant(callback); }
    void OpenDeviceSettings() override {}

private:
    static void Grant(const PermissionCallback& callback) {
        if (callback) callback(DevicePermissionStatus::Authorized);
    }
};

// Each status is the integer stored by hand under its key (0 when missing; other values count
// as not determined); a request answers that status at once and shows nothing.
class EditorDevicePermissions final : public IDevicePermissions {
public:
    static constexpr const char* kCameraKey = "editor.permissions.camera";
    static constexpr const char* kPhotosKey = "editor.permissions.camera.roll";
    static constexpr const char* kMicrophoneKey = "editor.permissions.microphone";
    static constexpr const char* kNotificationsKey = "editor.permissions.notifications";

    DevicePermissionStatus GetCameraStatus() override { return Stored(kCameraKey); }
    DevicePermissionStatus GetPhotosStatus() override { return Stored(kPhotosKey); }
    DevicePermissionStatus GetMicrophoneStatus() override { return Stored(kMicrophoneKey); }
    DevicePermissionStatus GetRemoteNotificationsStatus() override { return Stored(kNotificationsKey); }
    void RequestCameraAccess(PermissionCallback callback) override { Answer(kCameraKey, callback); }
    void RequestPhotosAccess(PermissionCallback callback) override { Answer(kPhotosKey, callback); }
    void RequestMicrophoneAccess(PermissionCallback callback) override { Answer(kMicrophoneKey, callback); }
    void RequestRemoteNotificationsAccess(PermissionCallback callback) override { Answer(kNotificationsKey, callback); }
    // Logs "Open Device Settings is not available in the Editor".
    void OpenDeviceSettings() override;

private:
    static DevicePermissionStatus Stored(const char* key);
    static void Answer(const char* key, const PermissionCallback& callback) {
        if (callback) callback(Stored(key));
    }
};

}  // namespace korvan::native
