#include "services/Consent.h"

#include "platform/engine/Engine.h"
#include "profile/TarselPrefs.h"

namespace {
std::optional<bool> fixedForRun;
const bool registered = (Engine::OnReset([] { fixedForRun.reset(); }), true);
}  // namespace

bool Consent::Granted() {
    if (fixedForRun) return *fixedForRun;
    return TarselPrefs::GetBool(key, false);
}

bool Consent::Answered() {
    return fixedForRun || TarselPrefs::HasKey(key);
}

void Consent::Record(bool yes) {
    TarselPrefs::SetBool(key, yes);
    TarselPrefs::Save();
}

void Consent::FixForRun(std::optional<bool> yes) {
    fixedForRun = yes;
}
