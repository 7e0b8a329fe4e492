#include "app/LevelScene.h"

#include <cassert>
#include <future>

#include "app/SessionWiring.h"
#include "board/BoxAssistant.h"
#include "platform/engine/Worker.h"
#include "board/FieldArea.h"
#include "board/FieldAssistant.h"
#include "board/GameCamera.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "board/TileArt.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"
#include "screens/UIAssistant.h"
#include "themes/ThemeAssistant.h"
#include "utils/ContentAssistant.h"
#include "utils/ProjectParameters.h"

namespace {

constexpr float tileUnits = 1.5f;     // the tile's side before slot_scale (0.459 → 0.69 world units)
constexpr float pictureUnits = 1.0f;  // the theme picture on the tile's face
constexpr float trayPlaceSpacing = 0.78f;
constexpr float trayY = -4.3f;  // under a 9 × 9 board, whose bottom row is at -2.8

Prefab SlotTemplate(SpritePtr face) {
    return {"SlotEmpty0", [face](GameObject* parent) {
                GameObject* tile = GameObject::Create("SlotEmpty0", parent);
                auto* faceRenderer = tile->AddComponent<SpriteRenderer>();
                faceRenderer->sprite = face;
                faceRenderer->size = {tileUnits, tileUnits};
                GameObject* picture = GameObject::Create("Image", tile);
                // Up a little: the face sits above the edge that shows at the bottom.
                picture->transform.localPosition = {0, tileUnits * 0.05f, 0};
                picture->AddComponent<SpriteRenderer>()->size = {pictureUnits, pictureUnits};
                tile->AddComponent<BoxCollider2D>()->size = {tileUnits, tileUnits};
                auto* button = tile->AddComponent<Button>();
                button->pressedScale = 1;  // the tile's own tweens own its scale
                Slot* slot = tile->AddComponent<Slot>();
                button->AddListener([slot] { slot->OnClick(); });
                return tile;
            }};
}

// The board's pictures drawn by code: about 10 ms of work.
struct LevelArt {
    Picture face, tray;
};

LevelArt DrawLevelArt() {
    return {TileArt::TileFace(128), TileArt::TrayBar(BoxAssistant::MAX_BOX_SIZE, 96)};
}

std::future<LevelArt>& ArtAhead() {
    static std::future<LevelArt> ahead;
    return ahead;
}

LevelArt TakeLevelArt() {
    std::future<LevelArt>& ahead = ArtAhead();
    return ahead.valid() ? ahead.get() : DrawLevelArt();
}

void BuildTray(GameObject* root, Picture picture) {
    GameObject* tray = GameObject::Create("Tray", root);
    tray->transform.localPosition = {0, trayY, 0};
    auto* bar = tray->AddComponent<SpriteRenderer>();
    bar->sprite = Sprite::Make("TrayBar", std::move(picture));
    float pad = trayPlaceSpacing / 6;
    bar->size = {BoxAssistant::MAX_BOX_SIZE * trayPlaceSpacing + 2 * pad, trayPlaceSpacing + 2 * pad};
    bar->sortingOrder = -1;
    GameObject* places = GameObject::Create("Places", tray);
    for (int i = 0; i < BoxAssistant::MAX_BOX_SIZE; ++i) {
        GameObject* place = GameObject::Create("Box" + std::to_string(i), places);
        place->transform.localPosition = {(i - (BoxAssistant::MAX_BOX_SIZE - 1) / 2.f) * trayPlaceSpacing, 0,
                                          0};
    }
    GameObject::Create("BoxAssistant", root)->AddComponent<BoxAssistant>(places);
}

}  // namespace

void DrawLevelArtAhead() {
    ArtAhead() = std::async(workerLaunch, DrawLevelArt);
}

void BuildLevelScene(GameContext& game) {
    assert(ProjectParameters::main && ContentAssistant::main && Camera::main && "part of BuildScene");
    GameObject* root = GameObject::Create("Level");
    game.themes = GameObject::Create("ThemeAssistant", root)->AddComponent<ThemeAssistant>();
    GameObject::Create("FieldAssistant", root)->AddComponent<FieldAssistant>(game);
    auto* session = GameObject::Create("SessionAssistant", root)->AddComponent<SessionAssistant>(game);
    WireSession(*session, game);

    // The rectangle of the screen the board fills, leaving the lower part for the tray.
    GameObject* canvas = GameObject::Create("FieldCanvas", root);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* area = GameObject::Create("FieldArea", canvas);
    area->AddComponent<RectTransform>()->Anchor({0.5f, 0.5f}, {0, 160}, {1000, 1000});
    auto* fieldArea = area->AddComponent<FieldArea>();

    // The board is seen through the scene's main camera, so taps on tiles reach them.
    auto* camera = Camera::main->gameObject->AddComponent<GameCamera>(*fieldArea);
    camera->followsSession = session->events.levelStarted.Subscribe([camera](int) { camera->ShowField(); });
    UIAssistant::onScreenResize.push_back([] {
        if (auto* camera = Camera::main ? Camera::main->GetComponent<GameCamera>() : nullptr)
            camera->OnScreenResize();
    });

    Slot::folder = GameObject::Create("Board", root);
    Slot::boxfolder = GameObject::Create("BoxFolder", root);
    LevelArt art = TakeLevelArt();
    BuildTray(root, std::move(art.tray));

    SpritePtr face = Sprite::Make("TileFace", std::move(art.face));
    ContentAssistant::main->cItems.push_back({0, SlotTemplate(face), "board"});
    ContentAssistant::main->Initialize();
}
