// The sealed preference file, as a damaged, truncated or tampered file leaves it: the input is
// either the file's bytes as they are, or sealed with the store's key as the entries inside, so
// the reader of the entries is reached too. Then the profile is read from what opened.
#include <sodium.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/EncryptedPrefsStore.h"
#include "profile/TarselPrefs.h"
#include "profile/UserProfileUtils.h"

namespace {

const std::string keyHex(64, '5');

// A folder of this run's own, removed at the end.
struct Folder {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quorlin-fuzz-store-" + std::to_string(getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The store's file form: magic and format version, nonce, the sealed entries.
std::string Sealed(const std::string& plain) {
    const unsigned char header[] = {'Q', 'P', 'R', 'F', 1};
    auto key = PrefsKey::FromHex(keyHex);
    std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
    bytes.resize(sizeof header + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plain.size() +
                 crypto_aead_xchacha20poly1305_ietf_ABYTES);
    auto* nonce = reinterpret_cast<unsigned char*>(bytes.data()) + sizeof header;
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &sealedSize,
        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), header, sizeof header, nullptr,
        nonce, key->data());
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        std::ofstream out(folder.path / EncryptedPrefsStore::FileName, std::ios::binary | std::ios::trunc);
        out << (data[0] % 2 == 0 ? rest : Sealed(rest));
    }
    auto store = std::make_shared<EncryptedPrefsStore>(
        EncryptedPrefsOptions{.folder = folder.path, .key = PrefsKey::FromHex(keyHex)});
    if (store->source() != EncryptedPrefsStore::Source::Current) return 0;
    Engine engine;
    TarselPrefs::Use(store);
    UserProfileUtils::ReadProfileFromDevice();
    return 0;
}
