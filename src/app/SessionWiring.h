#pragma once

class SessionAssistant;
struct GameContext;

// Wires the level session to the game around it: the pages, sound, analytics, ads and the store
// follow its events, and its host answers what the board asks. The subscriptions last as long as
// the session's object.
void WireSession(SessionAssistant& session, const GameContext& game);
