#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// One analytics event as the collector keeps it; every member checked before it gets here.
struct CollectedEvent {
    std::string time;    // ISO-8601 in universal time, "2026-12-23T10:49:16.123Z"
    std::string name;    // "GAME_CLEAR"
    std::string params;  // a JSON object, written compactly
    std::string player;
};

// The database behind the server, so that a larger one can take the place of the file on this
// machine. Calls may come from several threads at once.
class Storage {
public:
    virtual ~Storage() = default;
    // Keeps the whole batch or, on failure, none of it. An event already kept (the same batch sent
    // again after its answer was lost) is kept once.
    virtual void AddEvents(const std::vector<CollectedEvent>& events) = 0;
};

// The database could not do what was asked: unreachable, full, locked too long.
struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Opens (creating and migrating as needed) the SQLite file `where`.
// Empty error on success, else why not.
std::unique_ptr<Storage> OpenStorage(const std::string& where, std::string& error);
