#pragma once
#include <map>
#include <string>

// The player's stored preferences: text values by key, kept on the device. Changes live in memory
// until Flush writes them out.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual void Set(const std::string& key, const std::string& value) = 0;
    // The stored text, or defaultValue when the key is absent.
    virtual std::string Get(const std::string& key, const std::string& defaultValue) const = 0;
    virtual bool Has(const std::string& key) const = 0;
    virtual void Delete(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change so far survive the process.
    virtual void Flush() = 0;
    // Every key with its text, for the support dump.
    virtual const std::map<std::string, std::string>& Entries() const = 0;
    // Why the last flush did not reach the device, in one line; empty after one that did.
    virtual std::string SaveProblem() const { return {}; }
};
