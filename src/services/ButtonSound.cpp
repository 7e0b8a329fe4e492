/*
 * Adds the click sound to the Button on the same object; without one, nothing is hooked up.
 */
#include "services/ButtonSound.h"

#include "platform/engine/Button.h"
#include "services/AudioAssistant.h"

void ButtonSound::Awake() {
    if (auto* button = GetComponent<Button>()) button->AddListener([this] { OnClick(); });
}

void ButtonSound::OnClick() {
    AudioAssistant::Shot("UIButton");
}
