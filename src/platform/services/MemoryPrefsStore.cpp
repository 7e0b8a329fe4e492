#include "platform/services/MemoryPrefsStore.h"

void MemoryPrefsStore::Set(const std::string& key, const std::string& value) {
    entries[key] = value;
}

std::string MemoryPrefsStore::Get(const std::string& key, const std::string& defaultValue) const {
    auto it = entries.find(key);
    return it == entries.end() ? defaultValue : it->second;
}

bool MemoryPrefsStore::Has(const std::string& key) const {
    return entries.contains(key);
}

void MemoryPrefsStore::Delete(const std::string& key) {
    entries.erase(key);
}

void MemoryPrefsStore::DeleteAll() {
    entries.clear();
}
