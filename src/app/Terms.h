#pragma once

struct GameContext;

// The player's yes to the terms and to what the game may collect: the profile keeps the version of
// the terms accepted, the ad network hears the consent (with the age 18), and analytics may send.
// A no is only recorded (Consent::Record(false)): nothing is assumed.
class Terms {
public:
    static void AgreeTerms(const GameContext& game);
};
