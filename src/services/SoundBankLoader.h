#pragma once
#include <future>
#include <vector>

#include "services/AudioAssistant.h"

// Hands the game's sounds to the audio assistant on its object as the worker threads finish them.
// Until then effects are silent and the music waits; the track asked for starts once it is made.
// A run that must sound the same every time waits for them when the scene is made.
class SoundBankLoader : public Component {
public:
    explicit SoundBankLoader(bool waitForSounds);

protected:
    void Awake() override;
    void Update() override;

private:
    using Sounds = std::shared_future<std::vector<AudioAssistant::Sound>>;
    void HandOver(bool wait);
    bool waitForSounds;
    Sounds effects, tracks;
    bool effectsGiven = false, tracksGiven = false;
};
