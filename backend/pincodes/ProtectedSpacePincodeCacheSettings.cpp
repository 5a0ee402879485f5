#include "backend/pincodes/ProtectedSpacePincodeCacheSettings.h"

#include "platform/json/JsonFields.h"

namespace korvan {

void ProtectedSpacePincodeCacheSettings::Describe(JsonFields<ProtectedSpacePincodeCacheSettings>& fields) {
    fields("DefaultUserSuffix", &ProtectedSpacePincodeCacheSettings::DefaultUserSuffix);
    fields("FolderText", &ProtectedSpacePincodeCacheSettings::FolderText);
    fields("FileSuffix", &ProtectedSpacePincodeCacheSettings::FileSuffix);
    fields("FileVectorSuffix", &ProtectedSpacePincodeCacheSettings::FileVectorSuffix);
    fields("FileKeySuffix", &ProtectedSpacePincodeCacheSettings::FileKeySuffix);
}

}  // namespace korvan
