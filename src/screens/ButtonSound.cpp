#include "screens/ButtonSound.h"

#include "platform/engine/Button.h"

Signal<> ButtonSound::clicked;

void ButtonSound::Awake() {
    if (auto* button = GetComponent<Button>()) button->AddListener([this] { OnClick(); });
}

void ButtonSound::OnClick() {
    clicked.Emit();
}
