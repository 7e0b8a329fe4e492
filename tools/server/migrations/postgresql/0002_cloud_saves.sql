-- Cloud saves: the current and the previous generation of each player's profile.
CREATE TABLE saves (
    player TEXT PRIMARY KEY,
    token_hash TEXT NOT NULL,  -- the hash of the player's secret token, never the token
    version BIGINT NOT NULL,
    profile TEXT NOT NULL,
    previous TEXT,
    updated TEXT NOT NULL
);
-- Transfer codes, by the hash of the code; each is taken once.
CREATE TABLE link_codes (
    code_hash TEXT PRIMARY KEY,
    player TEXT NOT NULL,
    expires TEXT NOT NULL
);
-- Recent uses of rate-limited requests, by address or player.
CREATE TABLE rate_marks (
    kind TEXT NOT NULL,
    subject TEXT NOT NULL,
    at TEXT NOT NULL
);
CREATE INDEX rate_marks_by_subject ON rate_marks (kind, subject, at);
