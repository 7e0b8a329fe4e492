#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/services/PreferenceStore.h"

// The 256-bit key that seals the preference file.
class PrefsKey {
public:
    static constexpr size_t Size = 32;

    // Exactly 64 hexadecimal digits, either case; white space around them is ignored (a key file
    // ends in a newline). None for anything else.
    static std::optional<PrefsKey> FromHex(std::string_view text);
    static PrefsKey Generate();

    PrefsKey(const PrefsKey&) = default;
    PrefsKey& operator=(const PrefsKey&) = default;
    ~PrefsKey();  // wipes the key from memory

    std::string ToHex() const;
    const unsigned char* data() const { return bytes.data(); }

private:
    PrefsKey() = default;
    std::array<unsigned char, Size> bytes{};
};

struct EncryptedPrefsOptions {
    std::filesystem::path folder;  // holds the store's files; must exist
    // The key from the setting QUORLIN_PREFS_KEY, 64 hexadecimal digits (PrefsKey::FromHex). Without
    // it the key lives in the folder's key file "prefs.key" (the same 64 digits and a newline),
    // created with owner-only permissions (0600) by the first flush.
    std::optional<PrefsKey> key{};
};

// The preference store on the desktop: every key and value sealed together (XChaCha20-Poly1305, a
// fresh random nonce per write) in one file of the data folder. A flush writes a temporary file,
// syncs it and renames it over the store, keeping the generation before it as the previous file.
// Opening takes the newest generation that authenticates; when none does, the store starts empty
// and the unreadable files are moved aside (".unreadable", never replacing an earlier one) at the
// first flush rather than overwritten, so a wrong key never costs the player a good generation.
class EncryptedPrefsStore : public PreferenceStore {
public:
    static constexpr const char* FileName = "prefs.bin";
    static constexpr const char* PreviousFileName = "prefs.bin.prev";
    static constexpr const char* KeyFileName = "prefs.key";
    static constexpr const char* UnreadableSuffix = ".unreadable";

    // Which file the store was opened from.
    enum class Source { Nothing, Current, Previous, Unreadable };

    // Reads the newest good generation; writes nothing.
    explicit EncryptedPrefsStore(EncryptedPrefsOptions options);

    void Set(const std::string& key, const std::string& value) override;
    std::string Get(const std::string& key, const std::string& defaultValue) const override;
    bool Has(const std::string& key) const override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    // A failed write (disk full, folder gone) leaves the files on disk as they were; the changes
    // stay in memory for the next flush.
    void Flush() override;
    const std::map<std::string, std::string>& Entries() const override { return entries; }

    Source source() const { return openedFrom; }

private:
    bool Open(const std::filesystem::path& file);
    bool EnsureKey();
    void SetAsideUnreadableFiles();

    std::filesystem::path folder;
    std::optional<PrefsKey> key;
    bool keyFileUnreadable = false;
    std::map<std::string, std::string> entries;
    Source openedFrom = Source::Nothing;
    // The store file holds a generation that opens, so it may become the previous one.
    bool currentIsGood = false;
    bool unreadableFilesPending = false;
};
