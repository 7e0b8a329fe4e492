/*
 * Answers from two places: a value fixed for the run comes first, then the stored preference.
 * Record writes only the preference, so a fixed value still decides Granted afterwards.
 */
#include "services/Consent.h"

#include "platform/engine/Engine.h"
#include "profile/TarselPrefs.h"

namespace {
std::optional<bool> fixedForRun;
bool playerPresent = false;
const bool registered = (Engine::OnReset([] {
                             fixedForRun.reset();
                             playerPresent = false;
                         }),
                         true);
}  // namespace

bool Consent::Granted() {
    if (fixedForRun) return *fixedForRun;
    return TarselPrefs::GetBool(key, false);
}

bool Consent::Answered() {
    // Tests whether a fixed answer exists, not what it says, so a fixed no also counts as answered
    // and keeps the prompt away.
    return fixedForRun || TarselPrefs::HasKey(key);
}

void Consent::Record(bool yes) {
    TarselPrefs::SetBool(key, yes);
    TarselPrefs::Save();
}

void Consent::FixForRun(std::optional<bool> yes) {
    fixedForRun = yes;
}

void Consent::ExpectPlayer(bool present) {
    playerPresent = present;
}

bool Consent::PromptWanted() {
    return playerPresent && !Answered();
}
