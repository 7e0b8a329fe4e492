#pragma once
#include <filesystem>

#include "platform/services/SharingService.h"

class GameObject;
class PageBook;
struct GameContext;

// The popups of the outward actions: "RateIt" (the rating prompt), "Achievements" (the player's
// lifetime counters) and "Shared" (where a share went).
void AddLinkPages(PageBook& book);
// The buttons of the outward actions on the settings page of the main screen, in a card from top
// down; returns the card's bottom.
float FillLinkButtons(GameObject* page, float top, const GameContext& game);
// Opens "Shared" with what became of a share.
void ShowShareOutcome(const GameContext& game, const SharingService::Outcome& outcome);
