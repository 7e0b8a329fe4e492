#include "app/Scene.h"

#include "app/Pages.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "services/SoundBank.h"
#include "utils/ContentAssistant.h"
#include "utils/ProjectParameters.h"

namespace {
// Waits for the start-up pages to settle, then opens the asked-for page.
class PageOpener : public Component {
public:
    explicit PageOpener(std::string page) : page(std::move(page)) {}

protected:
    void Start() override { StartRoutine(Open()); }

private:
    Routine Open() {
        co_await WaitUntil([] { return CPanel::uiAnimation == 0 && UIAssistant::main && UIAssistant::main->CurrentPage; });
        UIAssistant::main->ShowPage(page);
    }
    std::string page;
};
}  // namespace

void ShowPageWhenIdle(const std::string& page) { GameObject::Create("PageOpener")->AddComponent<PageOpener>(page); }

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

    GameObject::Create("Main Camera")->AddComponent<Camera>();

    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    ui->AddComponent<RectTransform>()->Stretch();
    BuildPages(*ui->AddComponent<UIAssistant>());
}
