#pragma once
#include <optional>

// The player's answer to one question: may events leave the device, and may the attribution and
// ad-personalisation services collect anything? Nothing is assumed: no answer counts as no. The
// first-run prompt (and any later terms page) records the answer; every gate reads Granted.
class Consent {
public:
    static constexpr const char* key = "set_Consent";  // stored bool; absent until answered

    static bool Granted();
    // The player has answered on this device, or the run was started with an answer.
    static bool Answered();
    // Stores the player's answer.
    static void Record(bool yes);
    // A person plays this run and may be asked (a window, no answer on the command line).
    static void ExpectPlayer(bool present);
    // The first-run prompt should ask: a person plays and nothing has been answered yet.
    static bool PromptWanted();
    // The answer of a run without a person (--consent); it holds for this run and is never stored.
    static void FixForRun(std::optional<bool> yes);
};
