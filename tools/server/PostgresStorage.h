#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/server/SqlStorage.h"

// Storage in PostgreSQL through libpq, for several servers behind one balancer: each transaction
// checks its own conditions, so the servers need no word with each other. Connections are opened
// as the server's threads need them and kept for the next request; a broken one is dropped.
class PostgresStorage : public SqlStorage {
public:
    // url: "postgresql://user@host:port/database" or any connection text libpq takes. Connects
    // and applies the migrations this database has not had. Throws StorageError.
    explicit PostgresStorage(std::string url);
    ~PostgresStorage() override;

protected:
    void Transaction(const std::function<void(SqlConnection&)>& work) override;

private:
    class Connection;
    std::unique_ptr<Connection> Take();
    void Give(std::unique_ptr<Connection> connection);

    std::string url;
    std::mutex lock;
    std::vector<std::unique_ptr<Connection>> idle;
};
