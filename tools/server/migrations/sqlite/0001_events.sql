-- Analytics events from the game's collector sink, one row per event.
CREATE TABLE events (
    time TEXT NOT NULL,    -- ISO-8601 in universal time, as the game sent it
    player TEXT NOT NULL,
    name TEXT NOT NULL,
    params TEXT NOT NULL,  -- a JSON object
    received TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
-- Also the index by time; a batch sent twice is kept once.
CREATE UNIQUE INDEX events_once ON events (time, player, name, params);
CREATE INDEX events_by_name ON events (name, time);
