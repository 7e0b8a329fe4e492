/*
 * Runs SQL transactions through libpq on a pool of connections. Transaction takes an idle
 * connection or opens a new one, puts BEGIN and COMMIT around the caller's work and hands the
 * connection back for reuse. The mutex guards just the idle list and is not held while talking to
 * the database. Failures reported by libpq surface as StorageError.
 */
#include "tools/server/PostgresStorage.h"

#include <libpq-fe.h>

class PostgresStorage::Connection : public SqlConnection {
public:
    explicit Connection(const std::string& url) : db(PQconnectdb(url.c_str())) {
        if (PQstatus(db) != CONNECTION_OK) {
            // The message may quote the connection text, which can hold a password; keep it out.
            std::string why = PQerrorMessage(db);
            // The destructor does not run when a constructor throws, so the handle is freed here,
            // after its message has been copied.
            PQfinish(db);
            db = nullptr;
            throw StorageError("cannot connect to PostgreSQL: " + FirstLine(why));
        }
    }
    ~Connection() override { PQfinish(db); }

    // Reads libpq's local state and sends nothing, so a lost connection shows only once a command
    // has failed on it.
    bool healthy() const { return PQstatus(db) == CONNECTION_OK; }

    SqlRows Run(const std::string& sql, const std::vector<SqlValue>& parameters) override {
        std::vector<const char*> values;
        // The pointers refer to the caller's strings, which outlive the call. An empty optional
        // becomes a null pointer, which libpq sends as NULL.
        for (const SqlValue& value : parameters) values.push_back(value ? value->c_str() : nullptr);
        // Held by a smart pointer so that the result is freed even when Check throws.
        std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexecParams(db, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                         nullptr, 0),
            PQclear);
        Check(result.get());
        SqlRows rows;
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            auto& out = rows.emplace_back();
            // PQgetvalue returns an empty string for NULL as well, so PQgetisnull has to tell the
            // two apart.
            for (int column = 0; column < PQnfields(result.get()); ++column)
                out.push_back(
                    PQgetisnull(result.get(), row, column)
                        ? std::nullopt
                        : SqlValue(std::string(PQgetvalue(result.get(), row, column),
                                               static_cast<size_t>(PQgetlength(result.get(), row, column)))));
        }
        return rows;
    }

    // Unlike Run, this accepts several statements in one string, but no parameters; rows are
    // discarded.
    void Script(const std::string& sql) override {
        std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(db, sql.c_str()), PQclear);
        Check(result.get());
    }

private:
    static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
    void Check(PGresult* result) {
        // libpq can return no result at all, for instance when memory runs out; that counts as a
        // failure too.
        ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StorageError("postgresql: " + FirstLine(PQerrorMessage(db)));
    }
    PGconn* db = nullptr;
};

// The lock's number only has to be the same in all servers sharing a database. PostgreSQL releases
// the lock when its transaction ends, so there is no unlock.
PostgresStorage::PostgresStorage(std::string url) : url(std::move(url)) {
    // Servers starting together migrate one after the other.
    Migrate("postgresql", [](SqlConnection& db) { db.Run("SELECT pg_advisory_xact_lock(7306105)"); });
}

// Defined here because the idle list can only be destroyed where Connection is a complete type.
PostgresStorage::~PostgresStorage() = default;

std::unique_ptr<PostgresStorage::Connection> PostgresStorage::Take() {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!idle.empty()) {
            auto connection = std::move(idle.back());
            idle.pop_back();
            return connection;
        }
    }
    // Connecting can be slow, so it happens after the mutex is released.
    return std::make_unique<Connection>(url);
}

void PostgresStorage::Give(std::unique_ptr<Connection> connection) {
    // A broken connection is closed as the parameter goes out of scope.
    if (!connection->healthy()) return;
    std::lock_guard<std::mutex> hold(lock);
    idle.push_back(std::move(connection));
}

void PostgresStorage::Transaction(const std::function<void(SqlConnection&)>& work) {
    std::unique_ptr<Connection> connection = Take();
    try {
        connection->Script("BEGIN");
        work(*connection);
        connection->Script("COMMIT");
    } catch (...) {
        try {
            if (connection->healthy()) connection->Script("ROLLBACK");
        } catch (const StorageError&) {
            connection.reset();  // in no state to be lent again
        }
        if (connection) Give(std::move(connection));
        // Rethrows the first failure, from the work or from COMMIT, even if the rollback failed as
        // well.
        throw;
    }
    Give(std::move(connection));
}
