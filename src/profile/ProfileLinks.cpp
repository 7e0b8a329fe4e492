/*
 * Defines the hooks, empty at first, through which the profile code calls its surroundings, and
 * registers a reset that empties them again, so that a callable bound to objects from before the
 * reset is not called after it.
 */
#include "profile/ProfileLinks.h"

#include "platform/engine/Engine.h"

std::function<bool()> ProfileLinks::startupReady;
std::function<void()> ProfileLinks::playFirstLevel;
std::function<void()> ProfileLinks::startLevelMapPopups;
std::function<int()> ProfileLinks::announcedTermsVersion;
std::function<void(int)> ProfileLinks::gemTotalChanged;

namespace {
const bool registered = (Engine::OnReset([] {
                             ProfileLinks::startupReady = nullptr;
                             ProfileLinks::playFirstLevel = nullptr;
                             ProfileLinks::startLevelMapPopups = nullptr;
                             ProfileLinks::announcedTermsVersion = nullptr;
                             ProfileLinks::gemTotalChanged = nullptr;
                         }),
                         true);
}
