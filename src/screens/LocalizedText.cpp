#include "screens/LocalizedText.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"
#include "screens/ItemCounter.h"
#include "screens/LocalizationAssistant.h"

void LocalizedText::Awake() {
    ItemCounter::Listen(this, [this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDestroy() {
    ItemCounter::Forget(this);
}

void LocalizedText::Refresh() {
    auto* text = GetComponent<Text>();
    if (!text || key.empty()) return;
    std::string shown = LocalizationAssistant::Phrase(key, args);
    if (text->text == shown) return;
    text->text = std::move(shown);
    Engine::RequestRedraw();
}
