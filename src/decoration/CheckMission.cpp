#include "decoration/CheckMission.h"

#include <algorithm>

#include "decoration/DecorationAssistant.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Random.h"
#include "profile/ProfileAssistant.h"
#include "screens/NestedScrollManager.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"

std::vector<GameObject*> CheckMission::all;

namespace {
const bool registered = (Engine::OnReset([] { CheckMission::all.clear(); }), true);

constexpr int MarkerOrder = 5000;
constexpr float BubbleSize = 1.25f;  // world units

SpriteRenderer* AddSprite(GameObject* o, SpritePtr sprite, Vector2 size, int order,
                          Color color = Color::white()) {
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = std::move(sprite);
    s->size = size;
    s->sortingOrder = order;
    s->color = color;
    return s;
}

SpritePtr TextSprite(const std::string& text, FontStyle style) {
    auto picture = TextRenderer::current().Render(text, 96, style);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = text;
    sprite->picture = picture;
    return sprite;
}

// One face of the marker: a round bubble in its colour with a gem and the price under it.
GameObject* Face(GameObject* parent, const std::string& name, Color bubble, Color rim) {
    GameObject* face = GameObject::Create(name, parent);
    AddSprite(GameObject::Create("Shadow", face), Skin::Circle(), {BubbleSize * 1.08f, BubbleSize * 1.08f},
              MarkerOrder, Color{0.15f, 0.1f, 0.25f, 0.28f})
        ->transform()
        .localPosition = {0.04f, -0.07f, 0};
    AddSprite(GameObject::Create("Rim", face), Skin::Circle(), {BubbleSize, BubbleSize}, MarkerOrder + 1,
              rim);
    AddSprite(GameObject::Create("Bubble", face), Skin::Circle(), {BubbleSize * 0.86f, BubbleSize * 0.86f},
              MarkerOrder + 2, bubble);
    GameObject* gem = GameObject::Create("Gem", face);
    gem->transform.localPosition = {0, 0.12f, 0};
    AddSprite(gem, TextSprite(Skin::IconGem(), FontStyle::Emoji), {0.62f, 0.62f}, MarkerOrder + 3);
    return face;
}

}  // namespace

GameObject* CheckMission::Build(GameObject* parent, const GameContext& game) {
    GameObject* marker = GameObject::Create("CheckMission", parent);
    marker->AddComponent<BoxCollider2D>()->size = {BubbleSize, BubbleSize};
    GameObject* on = Face(marker, "On", Color::Hex(0xFFF6D8), Skin::Palette::gold);
    GameObject* off = Face(marker, "Off", Color::Hex(0xE4E0EA), Color::Hex(0x9C93AE));
    auto* mission = marker->AddComponent<CheckMission>(game);
    mission->onObj = on;
    mission->offObj = off;
    for (GameObject* face : {on, off}) {
        GameObject* price = GameObject::Create("Price", face);
        price->transform.localPosition = {0, -0.3f, 0};
        SpriteRenderer* s = AddSprite(price, nullptr, {}, MarkerOrder + 4, Skin::Palette::ink);
        (face == on ? mission->onGemCount : mission->offGemCount) = s;
    }
    mission->layer_objs = marker->GetComponentsInChildren<SpriteRenderer>(true);
    return marker;
}

void CheckMission::Awake() {
    // Listed from its making, not its first frame: a refresh in the same frame still finds it.
    all.push_back(gameObject);
    layer_objs = gameObject->GetComponentsInChildren<SpriteRenderer>(true);
}

void CheckMission::Start() {
    restAlpha.clear();
    for (SpriteRenderer* s : layer_objs) restAlpha.push_back(s->color.a);
    // A gentle bob, each marker at its own pace.
    float each = Random::Range(0.7f, 1.3f);
    Transform& t = transform();
    const float from = t.localPosition.y;
    sequence = Tweens::Float(
        from, from + 0.1f, each, [&t](float y) { t.localPosition.y = y; }, gameObject);
    sequence->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void CheckMission::OnDestroy() {
    if (sequence) sequence->Kill();
    std::erase(all, gameObject);
}

void CheckMission::ScaleAll(float scale) {
    for (GameObject* marker : all) marker->transform.localScale = {scale, scale, scale};
}

void CheckMission::DestroyAll() {
    for (GameObject* marker : std::vector<GameObject*>(all)) GameObject::Destroy(marker);
    all.clear();
}

void CheckMission::SetPrice(int price) {
    SpritePtr text = TextSprite(std::to_string(price), FontStyle::Bold);
    float height = 0.34f;
    float width = text->height() > 0
                      ? height * static_cast<float>(text->width()) / static_cast<float>(text->height())
                      : height;
    for (SpriteRenderer* s : {onGemCount, offGemCount})
        if (s) {
            s->sprite = text;
            s->size = {width, height};
        }
}

void CheckMission::Initialize(const std::string& _questId, int _gemCount) {
    transform().localScale = Vector3::zero();
    questId = _questId;
    gemCount = _gemCount;
    SetPrice(gemCount);
    UpdateCheckMission();
}

void CheckMission::UpdateCheckMission() {
    isEnable = (game.profile ? game.profile->local_profile.user_gem : 0) >= gemCount;
    if (onObj) onObj->SetActive(isEnable);
    if (offObj) offObj->SetActive(!isEnable);
    Engine::RequestRedraw();
}

bool CheckMission::Covered(Vector2 screen) const {
    GameObject* top = EventSystem::InterfaceHit(screen);
    for (GameObject* o = top; o; o = o->parent())
        if (o == gameObject) return false;
    return top != nullptr;
}

void CheckMission::OnPointerDown(const PointerEvent& e) {
    if (Covered(e.position)) return;
    for (size_t i = 0; i < layer_objs.size() && i < restAlpha.size(); ++i)
        layer_objs[i]->color.a = restAlpha[i] * 0.5f;
    Engine::RequestRedraw();
}

void CheckMission::OnPointerUp(const PointerEvent&) {
    for (size_t i = 0; i < layer_objs.size() && i < restAlpha.size(); ++i)
        layer_objs[i]->color.a = restAlpha[i];
    Engine::RequestRedraw();
}

void CheckMission::OnPointerClick(const PointerEvent& e) {
    if (Covered(e.position)) return;
    if (NestedScrollManager::main && NestedScrollManager::main->IsDrag()) return;
    GetDecoration();
}

namespace {
template <typename Call>
void ToStrip(Call call) {
    if (!NestedScrollManager::main) return;
    for (PointerHandler* h : FindHandlers(NestedScrollManager::main->gameObject, true)) call(h);
}
}  // namespace

void CheckMission::OnBeginDrag(const PointerEvent& e) {
    OnPointerUp(e);  // a press that became a swipe lets go of the marker
    ToStrip([&](PointerHandler* h) { h->OnBeginDrag(e); });
}

void CheckMission::OnDrag(const PointerEvent& e) {
    ToStrip([&](PointerHandler* h) { h->OnDrag(e); });
}

void CheckMission::OnEndDrag(const PointerEvent& e) {
    ToStrip([&](PointerHandler* h) { h->OnEndDrag(e); });
}

void CheckMission::GetDecoration() {
    if (!isEnable) {
        if (game.pages) game.pages->StackPage("NeedMoreGems", true);
        return;
    }
    DecorationAssistant* room = game.room;
    if (!room) return;
    room->ShowParticle(DecorationAssistant::FX_MISSIONCLEAR, transform().position(), 1);
    AudioAssistant::Shot("MissionClear");
    room->StartRoutine(room->ShowObjectsRoutine(questId));
}
