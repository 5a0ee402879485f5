/*
 * Reads permission answers from the preference store on every call, so nothing is cached between a
 * query and a request.
 */
#include "platform/native/DevicePermissions.h"

#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"

namespace korvan::native {

DevicePermissionStatus EditorDevicePermissions::Stored(const char* key) {
    const int value = engine::PlayerPrefs::GetInt(key, 0);
    // Checked before the cast: 0 and a stray 7 both become NotDetermined.
    return value == 1 || value == 2 ? static_cast<DevicePermissionStatus>(value) : DevicePermissionStatus::NotDetermined;
}

void EditorDevicePermissions::OpenDeviceSettings() { Log::Info("Open Device Settings is not available in the Editor"); }

}  // namespace korvan::native
