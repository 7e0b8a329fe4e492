#include "play_ui/TutorialPageTab.h"

#include "platform/engine/Engine.h"

TutorialType TutorialPageTab::currentTutorial = TutorialType::NONE;

namespace {
const bool registered =
    (Engine::OnReset([] { TutorialPageTab::currentTutorial = TutorialType::NONE; }), true);
}
