-- Analytics events from the game's collector sink, one row per event.
CREATE TABLE events (
    time TEXT NOT NULL,    -- ISO-8601 in universal time, as the game sent it
    player TEXT NOT NULL,
    name TEXT NOT NULL,
    params TEXT NOT NULL,  -- a JSON object; params::jsonb to query it
    received TIMESTAMPTZ NOT NULL DEFAULT now()
);
-- Also the index by time; a batch sent twice is kept once. The hash keeps index entries small.
CREATE UNIQUE INDEX events_once ON events (time, player, name, md5(params));
CREATE INDEX events_by_name ON events (name, time);
