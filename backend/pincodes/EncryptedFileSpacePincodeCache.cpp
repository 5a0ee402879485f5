/*
 * Holds the current user's pincodes in memory, each still enciphered, and mirrors them to that
 * user's file. Load replaces the map when the constructor or SetUserIdentifier selects a user;
 * GetPincodeForSpace deciphers a single entry on demand; SetPincodeForSpace changes the map and
 * rewrites the whole file through Save. The state they share is currentUserHash_, from which the
 * file name and the file's key material derive, so it has to be set before Load or Save runs.
 */
#include "backend/pincodes/EncryptedFileSpacePincodeCache.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "core/extensions/StringExtensions.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/DesCbc.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonFields.h"

namespace korvan {
namespace {

// The file's content before enciphering.
struct FileContents {
    int Version = 1;
    std::map<std::string, std::string> Pincodes;

    // The quoted names are the JSON keys of files already on devices; renaming one would make its
    // content unreadable there.
    static void Describe(JsonFields<FileContents>& fields) {
        fields("Version", &FileContents::Version);
        fields("Pincodes", &FileContents::Pincodes);
    }
};

// Call only from inside a catch block, since it describes the exception being handled.
void LogFailure(std::string_view what) {
    Log::Write(LogLevel::Exception, fmt::format("Pincode cache: {}: {}", what, Log::Describe(std::current_exception())));
}

}  // namespace

EncryptedFileSpacePincodeCache::EncryptedFileSpacePincodeCache(
    std::shared_ptr<IJsonSerializer> jsonSerializer, std::shared_ptr<ProtectedSpacePincodeCacheSettings> settings)
    : jsonSerializer_(std::move(jsonSerializer)),
      settings_(settings ? std::move(settings) : std::make_shared<ProtectedSpacePincodeCacheSettings>()) {
    try {
        // Both hashes must be set before Load, which builds the path and the keys from them. A
        // failure is logged and the cache starts out empty, so the object can always be used.
        defaultUserHash_ = Hash(engine::Application::Identifier() + settings_->DefaultUserSuffix);
        currentUserHash_ = defaultUserHash_;
        Load();
    } catch (...) {
        LogFailure("cannot start");
    }
}

void EncryptedFileSpacePincodeCache::SetUserIdentifier(const std::string& userIdentifier) {
    currentUser_ = userIdentifier;
    try {
        std::string hash = StringExtensions::IsNotNullOrWhiteSpace(userIdentifier) ? Hash(userIdentifier) : defaultUserHash_;
        // Setting the same user again keeps the map and skips reading the file. On a real switch
        // nothing needs saving first, because each change was already written when it was made.
        if (hash == currentUserHash_) return;
        currentUserHash_ = std::move(hash);
        Load();
    } catch (...) {
        LogFailure("cannot switch the user");
    }
}

std::optional<std::string> EncryptedFileSpacePincodeCache::GetPincodeForSpace(const std::string& spaceIdentifier) {
    if (spaceIdentifier.empty()) return std::nullopt;
    const std::string name = EntryName(spaceIdentifier);
    auto found = cachedPincodes_.find(name);
    if (found == cachedPincodes_.end()) return std::nullopt;
    // The entry name supplies the key material: characters 0 to 7 give the vector, 8 to 15 the
    // key. For the space "abc" the name begins "a9993e364706816a", so the vector is "a9993e36" and
    // the key "4706816a". An error is left to the caller.
    return Decipher(found->second, name.substr(0, 8), name.substr(8, 8));
}

void EncryptedFileSpacePincodeCache::SetPincodeForSpace(const std::string& spaceIdentifier,
                                                        const std::optional<std::string>& pincode) {
    if (spaceIdentifier.empty()) return;
    const std::string name = EntryName(spaceIdentifier);
    if (pincode && !pincode->empty()) {
        try {
            // The right side is evaluated before the map is touched, so a failing Encipher neither
            // adds an empty entry nor harms an old one.
            cachedPincodes_[name] = Encipher(*pincode, name.substr(0, 8), name.substr(8, 8));
        } catch (...) {
            // The load that entered it has succeeded; it only stays unremembered.
            LogFailure("cannot encipher a pincode");
            return;
        }
        Save();
    } else if (cachedPincodes_.erase(name) > 0) {
        // The file is rewritten only if an entry was really removed.
        Save();
    }
}

std::string EncryptedFileSpacePincodeCache::CacheFolder() const {
    return (std::filesystem::path(engine::Application::PersistentDataPath()) / Hash(settings_->FolderText)).string();
}

std::string EncryptedFileSpacePincodeCache::CacheFilePath() const {
    return (std::filesystem::path(CacheFolder()) / Hash(currentUserHash_ + settings_->FileSuffix)).string();
}

void EncryptedFileSpacePincodeCache::Load() {
    // Comes before anything that can return or fail, so one user's pincodes never remain in memory
    // for the next.
    cachedPincodes_.clear();
    try {
        const std::string path = CacheFilePath();
        // No file yet is the normal state of a new user and is not logged.
        if (!std::filesystem::exists(path)) return;
        std::string text = engine::Files::ReadAllText(path);
        // A file that passed through a text tool ends with a line break; it is no part of the
        // Base64 (a space is, standing for "+").
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // The suffixes must pair up as in Save, vector first and key second, or the file will not
        // decipher.
        const std::string json = Decipher(text, Hash(currentUserHash_ + settings_->FileVectorSuffix),
                                          Hash(currentUserHash_ + settings_->FileKeySuffix));
        cachedPincodes_ = jsonSerializer_->Deserialize<FileContents>(json).Pincodes;
    } catch (...) {
        cachedPincodes_.clear();
        LogFailure("the file cannot be read, no pincodes are remembered");
    }
}

void EncryptedFileSpacePincodeCache::Save() {
    try {
        std::filesystem::create_directories(CacheFolder());
        FileContents contents;
        contents.Pincodes = cachedPincodes_;
        const std::string text = Encipher(jsonSerializer_->Serialize(contents),
                                          Hash(currentUserHash_ + settings_->FileVectorSuffix),
                                          Hash(currentUserHash_ + settings_->FileKeySuffix));
        engine::Files::WriteAllTextAtomically(CacheFilePath(), text);
    } catch (...) {
        // The map keeps the change, so a pincode that could not be written still works until
        // another user is selected or the app ends.
        LogFailure("the file cannot be written");
    }
}

std::string EncryptedFileSpacePincodeCache::EntryName(const std::string& spaceIdentifier) {
    std::string name = Hash(spaceIdentifier);
    // The callers cut two pieces of 8 characters from the name, so it must have at least 16. A
    // SHA-1 hex text has 40 and passes unchanged.
    if (name.size() < 16) name.append(16 - name.size(), '#');
    return name;
}

// File names, entry names and keys all rest on this hash; with another one, existing files would
// no longer be found.
std::string EncryptedFileSpacePincodeCache::Hash(const std::string& text) { return crypto::Sha1Hex(text); }

std::string EncryptedFileSpacePincodeCache::Encipher(const std::string& text, const std::string& first,
                                                     const std::string& second) {
    // The cipher call takes the key before the vector, hence second ahead of first; Decipher has
    // to keep the same order.
    return crypto::Base64Encode(crypto::DesCbcEncrypt(crypto::AsBytes(text), crypto::AsBytes(second), crypto::AsBytes(first)));
}

std::string EncryptedFileSpacePincodeCache::Decipher(const std::string& text, const std::string& first,
                                                     const std::string& second) {
    auto cipher = crypto::Base64Decode(text);  // reads spaces as "+"
    return crypto::BytesToString(crypto::DesCbcDecrypt(cipher, crypto::AsBytes(second), crypto::AsBytes(first)));
}

}  // namespace korvan
