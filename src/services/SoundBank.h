#pragma once
#include <future>
#include <vector>

#include "services/AudioAssistant.h"

// The game's sounds, made by our own code when the scene is built: the same samples every run.
class SoundBank {
public:
    // One group per effect name the game plays, each with a clip of its own, made as it plays and
    // never kept whole.
    static std::vector<AudioAssistant::Sound> Effects();
    // The music: "Main" (title and map), "Field" (levels) and "Win" (the win page). Each lasts a
    // whole number of bars, loops without a seam and is made as it plays, never kept whole.
    static std::vector<AudioAssistant::Sound> Tracks();

    // The same sets made once for the whole process, each on a worker thread started by the first
    // call, so that no frame waits for them.
    static std::shared_future<std::vector<AudioAssistant::Sound>> EffectsMade();
    static std::shared_future<std::vector<AudioAssistant::Sound>> TracksMade();
};
