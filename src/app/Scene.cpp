#include "app/Scene.h"

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "services/AudioAssistant.h"
#include "services/SoundBank.h"
#include "utils/ContentAssistant.h"
#include "utils/ProjectParameters.h"

void BuildScene() {
    GameObject* root = GameObject::Create("Game");
    GameObject::Create("ProjectParameters", root)->AddComponent<ProjectParameters>();
    GameObject::Create("ContentAssistant", root)
        ->AddComponent<ContentAssistant>(std::vector<ContentAssistant::ContentAssistantItem>{});
    // Music on the first source, effects on the second.
    GameObject* audio = GameObject::Create("AudioAssistant", root);
    audio->AddComponent<AudioSource>();
    audio->AddComponent<AudioSource>();
    audio->AddComponent<AudioAssistant>(AudioAssistant::Options{
        .tracks = SoundBank::Tracks(), .sounds = SoundBank::Effects(), .switches = {}});
}
