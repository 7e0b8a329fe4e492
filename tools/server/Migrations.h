#pragma once
#include <string_view>
#include <vector>

// The schema as plain SQL files in tools/server/migrations/ENGINE/, compiled into the server and
// applied at start in the order of their names, each once.
struct Migration {
    std::string_view engine;  // "sqlite" or "postgresql"
    std::string_view name;    // "0001_events.sql"
    std::string_view sql;
};

// Every migration of every engine, sorted by engine, then name.
const std::vector<Migration>& Migrations();
