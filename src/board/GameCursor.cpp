#include "board/GameCursor.h"

#include "board/Slot.h"
#include "platform/engine/World.h"

void GameCursor::Start() {
    selected = nullptr;
    gameObject->name = "Cursor";
    if (Slot::folder) gameObject->SetParent(Slot::folder);
    gameObject->SetActive(false);
}

void GameCursor::SetSlot(Slot* tile) {
    selected = tile;
    if (tile) transform().SetPosition(tile->transform().position());
    gameObject->SetActive(tile != nullptr);
}

void GameCursor::SetSortLayer(const std::string& layer, int order) {
    sortingLayer = layer;
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->sortingOrder = order;
}
