#pragma once
#include <filesystem>
#include <string>

#include "platform/services/SharingService.h"

class GameObject;
class PageBook;
struct GameContext;

// The popups of the outward actions: "RateIt" (the rating prompt), "Achievements" (the player's
// lifetime counters), "Shared" (where a share went) and "LinkNotOpened" (an address no browser
// opened).
void AddLinkPages(PageBook& book);
// The buttons of the outward actions on the settings page of the main screen, in a card from top
// down; returns the card's bottom.
float FillLinkButtons(GameObject* page, float top, const GameContext& game);
// Opens "Shared" with what became of a share.
void ShowShareOutcome(const GameContext& game, const SharingService::Outcome& outcome);
// Opens "LinkNotOpened": no browser opened the address, which is on the clipboard when copied.
void ShowLinkNotOpened(const GameContext& game, const std::string& address, bool copied);
