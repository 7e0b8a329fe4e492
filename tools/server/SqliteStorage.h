#pragma once
#include <filesystem>
#include <mutex>
#include <string>

#include "tools/server/Storage.h"

struct sqlite3;

// Storage in one SQLite file in WAL mode, so an operator's sqlite3 shell can read while the
// server writes. One connection, one writer at a time.
class SqliteStorage : public Storage {
public:
    // Opens or creates the file and applies the migrations it has not seen. Throws StorageError.
    explicit SqliteStorage(const std::filesystem::path& file);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    void AddEvents(const std::vector<CollectedEvent>& events) override;

private:
    class Statement;
    void Execute(const char* sql);
    void Migrate();
    [[noreturn]] void Fail(const std::string& what);

    sqlite3* db = nullptr;
    std::mutex lock;
};
