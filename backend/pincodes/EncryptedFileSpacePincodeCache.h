#pragma once
// Remembers pincodes of protected spaces in one enciphered file per user under the persistent data
// folder, and follows the logged-in user: setting UserIdentifier loads that user's file; a blank
// one selects the device's anonymous user.
//
// The file holds {"Version": 1, "Pincodes": {entry: enciphered pincode}} enciphered whole with
// DES-CBC and Base64; each pincode is enciphered again under its own entry's key material. Names
// and keys derive from SHA-1 hashes of the user, the space and the texts of the settings; nothing
// secret is stored. (DES is kept so that existing cache files stay readable.)
//
// File and cipher failures are logged and leave an empty or unchanged cache; only reading back a
// stored pincode that does not decipher fails. Main thread; files are small and read and written
// synchronously, replaced atomically.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/pincodes/IProtectedSpacePincodeCache.h"
#include "backend/pincodes/ProtectedSpacePincodeCacheSettings.h"
#include "core/json/IJsonSerializer.h"
#include "platform/di/Inject.h"

namespace korvan {

class EncryptedFileSpacePincodeCache final : public IProtectedSpacePincodeCache {
public:
    using Inject = di::Inject<IJsonSerializer, di::Optional<ProtectedSpacePincodeCacheSettings>>;
    // Without settings the built-in texts apply. Loads the anonymous user's file.
    explicit EncryptedFileSpacePincodeCache(std::shared_ptr<IJsonSerializer> jsonSerializer,
                                            std::shared_ptr<ProtectedSpacePincodeCacheSettings> settings = nullptr);

    const std::string& UserIdentifier() const override { return currentUser_; }
    void SetUserIdentifier(const std::string& userIdentifier) override;

    std::optional<std::string> GetPincodeForSpace(const std::string& spaceIdentifier) override;
    void SetPincodeForSpace(const std::string& spaceIdentifier, const std::optional<std::string>& pincode) override;

    // The current user's file.
    std::string CacheFilePath() const;

    static std::string Hash(const std::string& text);
    // Base64 of the DES-CBC cipher of `text`: key from the first 8 bytes of `second`, vector from
    // the first 8 bytes of `first`. Decipher reads spaces in the input as "+".
    static std::string Encipher(const std::string& text, const std::string& first, const std::string& second);
    static std::string Decipher(const std::string& text, const std::string& first, const std::string& second);

private:
    void Load();
    void Save();
    std::string CacheFolder() const;
    static std::string EntryName(const std::string& spaceIdentifier);

    std::shared_ptr<IJsonSerializer> jsonSerializer_;
    std::shared_ptr<ProtectedSpacePincodeCacheSettings> settings_;
    std::string currentUser_;
    std::string defaultUserHash_;
    std::string currentUserHash_;
    std::map<std::string, std::string> cachedPincodes_;  // entry name -> enciphered pincode
};

}  // namespace korvan
