#include "tools/server/SqliteStorage.h"

#include <sqlite3.h>

#include <set>

#include "tools/server/Migrations.h"

// A prepared statement, finalised on every path out.
class SqliteStorage::Statement {
public:
    Statement(SqliteStorage& storage, const char* sql) : storage(storage) {
        if (sqlite3_prepare_v2(storage.db, sql, -1, &statement, nullptr) != SQLITE_OK)
            storage.Fail("prepare");
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        if (sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            storage.Fail("bind");
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) storage.Fail("step");
        return false;
    }
    void Run() {
        Step();
        sqlite3_reset(statement);
    }
    std::string Text(int column) const {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : "";
    }

private:
    SqliteStorage& storage;
    sqlite3_stmt* statement = nullptr;
};

SqliteStorage::SqliteStorage(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw StorageError("cannot open " + file.string() + ": " + why);
    }
    // Waits for a reader's lock rather than failing at once.
    sqlite3_busy_timeout(db, 5000);
    Execute("PRAGMA journal_mode = WAL");
    Execute("PRAGMA synchronous = NORMAL");
    Migrate();
}

SqliteStorage::~SqliteStorage() {
    sqlite3_close(db);
}

void SqliteStorage::Fail(const std::string& what) {
    throw StorageError("sqlite " + what + ": " + sqlite3_errmsg(db));
}

void SqliteStorage::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return;
    std::string why = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw StorageError("sqlite: " + why);
}

void SqliteStorage::Migrate() {
    Execute("BEGIN IMMEDIATE");
    try {
        Execute(
            "CREATE TABLE IF NOT EXISTS schema_migrations (name TEXT PRIMARY KEY, applied TEXT NOT NULL)");
        std::set<std::string> applied;
        Statement seen(*this, "SELECT name FROM schema_migrations");
        while (seen.Step()) applied.insert(seen.Text(0));
        Statement record(
            *this,
            "INSERT INTO schema_migrations (name, applied) VALUES (?, strftime('%Y-%m-%dT%H:%M:%fZ'))");
        for (const Migration& migration : Migrations()) {
            if (migration.engine != "sqlite" || applied.count(std::string(migration.name))) continue;
            Execute(std::string(migration.sql).c_str());
            record.Bind(1, std::string(migration.name)).Run();
        }
        Execute("COMMIT");
    } catch (const StorageError&) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStorage::AddEvents(const std::vector<CollectedEvent>& events) {
    std::lock_guard<std::mutex> hold(lock);
    Execute("BEGIN IMMEDIATE");
    try {
        Statement insert(*this,
                         "INSERT OR IGNORE INTO events (time, player, name, params) VALUES (?, ?, ?, ?)");
        for (const CollectedEvent& event : events)
            insert.Bind(1, event.time).Bind(2, event.player).Bind(3, event.name).Bind(4, event.params).Run();
        Execute("COMMIT");
    } catch (const StorageError&) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::unique_ptr<Storage> OpenStorage(const std::string& where, std::string& error) {
    try {
        return std::make_unique<SqliteStorage>(where);
    } catch (const StorageError& failure) {
        error = failure.what();
        return nullptr;
    }
}
