#pragma once
#include <filesystem>
#include <memory>
#include <mutex>

#include "tools/server/SqlStorage.h"

struct sqlite3;

// Storage in one SQLite file in WAL mode, so an operator's sqlite3 shell can read while the
// server writes. One connection, one transaction at a time.
class SqliteStorage : public SqlStorage {
public:
    // Opens or creates the file and applies the migrations it has not had. Throws StorageError.
    explicit SqliteStorage(const std::filesystem::path& file);
    ~SqliteStorage() override;

protected:
    void Transaction(const std::function<void(SqlConnection&)>& work) override;

private:
    class Connection;
    std::unique_ptr<Connection> connection;
    std::mutex lock;
};
