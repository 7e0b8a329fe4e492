#pragma once
// The storage engines the server tests run on: SQLite always, and PostgreSQL when
// QUORLIN_TEST_POSTGRESQL names a cluster (scripts/with-postgres starts a throw-away one).
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"

inline std::vector<std::string> StorageEngines() {
    std::vector<std::string> engines = {"sqlite"};
    if (std::getenv("QUORLIN_TEST_POSTGRESQL")) engines.push_back("postgresql");
    return engines;
}

// An empty database of one engine for one test, dropped at its end: an SQLite file in a folder of
// its own, or a database of its own in the cluster, since tests run side by side.
class FreshDatabase {
public:
    explicit FreshDatabase(const std::string& engine) {
        if (engine == "sqlite") {
            where = (folder / "saves.db").string();
            return;
        }
        static std::atomic<int> made{0};
        cluster = std::getenv("QUORLIN_TEST_POSTGRESQL");
        name = "quorlin_test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
        Admin("CREATE DATABASE " + name);
        where = cluster + name;
    }
    ~FreshDatabase() {
        if (!name.empty()) Admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    std::string where;  // for OpenStorage

private:
    void Admin(const std::string& sql) {
        PGconn* admin = PQconnectdb((cluster + "postgres").c_str());
        PQclear(PQexec(admin, sql.c_str()));
        PQfinish(admin);
    }
    TempFolder folder;
    std::string cluster, name;
};
