#pragma once
// The fixed texts from which the pincode cache derives its file names and key material. Files
// written with one set can be read only with the same set: changing a text loses every
// remembered pincode on the device.

#include <string>

#include "platform/json/JsonRecord.h"

namespace korvan {

class ProtectedSpacePincodeCacheSettings {
public:
    std::string DefaultUserSuffix = "#anonymous.1";      // after the application id: the user hash without a user
    std::string FolderText = "korvan.space.pincode";     // hashed: the cache folder's name
    std::string FileSuffix = ".pincodes1";               // after the user hash, hashed: the file's name
    std::string FileVectorSuffix = "#cache.iv";          // after the user hash, hashed: the file's vector
    std::string FileKeySuffix = "#key.des";              // after the user hash, hashed: the file's key

    static void Describe(JsonFields<ProtectedSpacePincodeCacheSettings>& fields);
};

}  // namespace korvan
