#pragma once
#include "platform/services/PreferenceStore.h"

// A preference store that lives only in memory: the double for tests, and what the game uses until
// the real store is installed.
class MemoryPrefsStore : public PreferenceStore {
public:
    void Set(const std::string& key, const std::string& value) override;
    std::string Get(const std::string& key, const std::string& defaultValue) const override;
    bool Has(const std::string& key) const override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override { ++flushCount; }
    const std::map<std::string, std::string>& Entries() const override { return entries; }
    std::string SaveProblem() const override { return saveProblem; }

    int flushCount = 0;       // how often the game asked for its data to be made durable
    std::string saveProblem;  // what a test makes every flush report

private:
    std::map<std::string, std::string> entries;
};
