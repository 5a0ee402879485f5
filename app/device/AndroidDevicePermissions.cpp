/*
 * Combines the bridge's live answer with a stored mark to tell a refusal from a question never
 * asked, and opens the matching settings screens. Camera, photos and microphone share one status
 * check and one request path, so the system's question is shown only while the status is
 * NotDetermined. Notifications are read from the platform with a fallback and come out as
 * Authorized or Denied only. When the notification screen cannot be opened, the app's general
 * settings are tried instead.
 */
#include "app/device/AndroidDevicePermissions.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"

namespace korvan::app {

using native::DevicePermissionStatus;

namespace {
constexpr const char* kApplicationSettings = "android.settings.APPLICATION_SETTINGS";
constexpr const char* kApplicationDetailsSettings = "android.settings.APPLICATION_DETAILS_SETTINGS";
constexpr int kNewTaskFlag = 0x10000000;
}  // namespace

AndroidDevicePermissions::AndroidDevicePermissions(std::shared_ptr<IAndroidPermissionsBridge> bridge)
    : bridge_(std::move(bridge)) {
    if (!bridge_) throw std::invalid_argument("AndroidDevicePermissions: no platform bridge");
}

DevicePermissionStatus AndroidDevicePermissions::StatusOf(const std::string& permission) {
    // The live grant is checked before the mark, so a permission granted later in the device
    // settings reads as Authorized although it was once refused.
    if (bridge_->IsPermissionGranted(permission)) return DevicePermissionStatus::Authorized;
    return engine::PlayerPrefs::HasKey(permission) ? DevicePermissionStatus::Denied
                                                   : DevicePermissionStatus::NotDetermined;
}

void AndroidDevicePermissions::Request(const std::string& permission, native::PermissionCallback callback) {
    const auto status = StatusOf(permission);
    // A settled status is answered at once, inside this call; callers must be ready for the
    // callback to run before Request returns.
    if (status != DevicePermissionStatus::NotDetermined) {
        if (callback) callback(status);
        return;
    }
    // Marked as asked before the question shows, so a refusal reads as Denied from now on.
    engine::PlayerPrefs::SetInt(permission, 1);
    try {
        engine::PlayerPrefs::Save();
    } catch (const std::exception& error) {
        Log::Error("Could not save the preferences: {}", error.what());
    }
    bridge_->RequestPermission(permission, [callback = std::move(callback), permission](int code) {
        // Code 0 gives Authorized and -1 gives Denied; a code such as 1 throws before the callback
        // runs.
        if (code != 0 && code != -1)
            throw std::out_of_range(fmt::format("permission {}: result code {} is neither 0 nor -1", permission, code));
        if (callback) callback(code == 0 ? DevicePermissionStatus::Authorized : DevicePermissionStatus::Denied);
    });
}

DevicePermissionStatus AndroidDevicePermissions::GetRemoteNotificationsStatus() {
    // The second source is asked only when the first throws, not when it says no. If both throw,
    // notifications count as enabled.
    try {
        return bridge_->AreNotificationsEnabled() ? DevicePermissionStatus::Authorized : DevicePermissionStatus::Denied;
    } catch (const std::exception&) {
    }
    try {
        return bridge_->AreNotificationsEnabledByManager() ? DevicePermissionStatus::Authorized
                                                           : DevicePermissionStatus::Denied;
    } catch (const std::exception&) {
    }
    return DevicePermissionStatus::Authorized;
}

void AndroidDevicePermissions::RequestRemoteNotificationsAccess(native::PermissionCallback callback) {
    if (callback) callback(DevicePermissionStatus::Authorized);
}

DevicePermissionStatus AndroidDevicePermissions::GetChannelStatus(const std::string& channelId) {
    // The channel is queried only when notifications are on for the whole app; an enabled channel
    // cannot outweigh the app-wide switch.
    return GetRemoteNotificationsStatus() == DevicePermissionStatus::Authorized &&
                   bridge_->IsNotificationChannelEnabled(channelId)
               ? DevicePermissionStatus::Authorized
               : DevicePermissionStatus::Denied;
}

void AndroidDevicePermissions::OpenDeviceSettings() {
    if (bridge_->CanOpenSettings(kApplicationSettings) || bridge_->CanOpenSettings(kApplicationDetailsSettings)) {
        bridge_->OpenApplicationDetails();
        return;
    }
    try {
        // The data URI names the app whose page is opened: package com.example.app gives
        // "package:com.example.app".
        bridge_->StartIntent(kApplicationDetailsSettings, "package:" + bridge_->PackageName(),
                             "android.intent.category.DEFAULT", kNewTaskFlag, {});
    } catch (const std::exception& error) {
        Log::Error("Could not open the app's settings: {}", error.what());
    }
}

void AndroidDevicePermissions::OpenNotificationSettings(const std::string& channelId) {
    try {
        // The channel's screen is used only while the app's notifications are on; otherwise the
        // app-wide notification screen opens, where they can be switched on.
        if (!channelId.empty() && bridge_->AreNotificationsEnabled()) {
            bridge_->OpenNotificationChannelSettings(channelId);
            return;
        }
        bridge_->StartIntent("android.settings.APP_NOTIFICATION_SETTINGS", "", "", 0,
                             {{"android.provider.extra.APP_PACKAGE", bridge_->PackageName()}});
    } catch (const std::exception&) {
        OpenDeviceSettings();
    }
}

}  // namespace korvan::app
