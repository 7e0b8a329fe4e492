#include "services/ButtonSound.h"

#include "services/AudioAssistant.h"

void ButtonSound::OnClick() {
    AudioAssistant::Shot("UIButton");
}
