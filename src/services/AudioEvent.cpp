/*
 * Passes an animation's moment on to AudioAssistant::Shot under the component's clip name.
 */
#include "services/AudioEvent.h"

#include "services/AudioAssistant.h"

void AudioEvent::SoundShot() {
    if (!clip.empty()) AudioAssistant::Shot(clip);
}
