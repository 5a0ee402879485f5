/*
 * Encrypts and decrypts with DES-CBC through OpenSSL's EVP interface. Both public functions go
 * through Run, which checks the key material, fetches the shared cipher from Des() and reports
 * failures as exceptions. The cipher is set up once, on first use, and its outcome is shared by
 * all later calls.
 */
#include "platform/crypto/DesCbc.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include "platform/crypto/CryptoErrors.h"

namespace korvan::crypto {
namespace {

// The library context that holds the legacy and default providers, and DES-CBC fetched from it.
// Made once; kept for the life of the process.
struct DesContext {
    OSSL_LIB_CTX* context = nullptr;
    EVP_CIPHER* cipher = nullptr;
    std::string error;  // why DES is unavailable, empty when it is
};

// Takes the oldest queued error and empties the rest of the thread's queue, so a later message
// does not report a stale cause.
std::string OpenSslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "no OpenSSL error recorded";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// A failed set-up is kept as well: call_once does not run the body again, so later calls find a
// null cipher and the same error text.
const DesContext& Des() {
    static DesContext des;
    static std::once_flag once;
    std::call_once(once, [] {
        des.context = OSSL_LIB_CTX_new();
        if (!des.context) {
            des.error = "could not create an OpenSSL library context: " + OpenSslError();
            return;
        }
        if (!OSSL_PROVIDER_load(des.context, "legacy")) {
            des.error = "the OpenSSL legacy provider is missing (DES needs ossl-modules/legacy.so): " + OpenSslError();
            return;
        }
        // Loading one provider explicitly stops OpenSSL from loading the default one by itself in
        // this context.
        if (!OSSL_PROVIDER_load(des.context, "default")) {
            des.error = "the OpenSSL default provider could not be loaded: " + OpenSslError();
            return;
        }
        des.cipher = EVP_CIPHER_fetch(des.context, "DES-CBC", nullptr);
        if (!des.cipher) des.error = "DES-CBC is not available from the OpenSSL legacy provider: " + OpenSslError();
    });
    return des;
}

void CheckKeyMaterial(ByteView bytes, const char* what) {
    if (bytes.size() < DesKeySize)
        throw std::invalid_argument(fmt::format("a DES {} needs {} bytes, got {}", what, DesKeySize, bytes.size()));
}

Bytes Run(bool encrypt, ByteView input, ByteView key, ByteView iv) {
    // Key material is checked before Des(), so a short key gives std::invalid_argument even where
    // the legacy provider is missing.
    CheckKeyMaterial(key, "key");
    CheckKeyMaterial(iv, "initialisation vector");
    const auto& des = Des();
    if (!des.cipher) throw CryptoError(des.error);

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex2(context.get(), des.cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
        throw CryptoError("DES-CBC could not be set up: " + OpenSslError());

    // Padding adds 1 to 8 bytes, so one extra block is enough: 19 bytes of input give 24 of
    // output, within the 27 reserved.
    Bytes output(input.size() + DesBlockSize);
    int written = 0;
    int last = 0;
    // Inputs are short texts; the int length of the EVP interface is never a limit in practice.
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
        ERR_clear_error();
        if (encrypt) throw CryptoError("DES-CBC encryption failed");
        // Empty input is tested on its own because 0 % 8 is 0 and would pass as whole blocks.
        if (input.empty()) throw CryptoError("DES-CBC decryption failed: the cipher text is empty");
        if (input.size() % DesBlockSize != 0)
            throw CryptoError(fmt::format("DES-CBC decryption failed: {} bytes are not whole 8-byte blocks",
                                          input.size()));
        throw CryptoError("DES-CBC decryption failed: the padding is wrong (wrong key or damaged data)");
    }
    // Cuts the buffer to what was produced: for a 4-byte text, 12 bytes shrink to the 8 of one
    // padded block.
    output.resize(static_cast<size_t>(written + last));
    return output;
}

}  // namespace

Bytes DesCbcEncrypt(ByteView plain, ByteView key, ByteView iv) { return Run(true, plain, key, iv); }

Bytes DesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv) { return Run(false, cipher, key, iv); }

}  // namespace korvan::crypto
