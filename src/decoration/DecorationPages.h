#pragma once
#include <string>

class GameObject;
class PageBook;
struct GameContext;

// The room's world: its camera and the scene object that holds the rooms (with their assistant,
// the context's room). Made before the pages, which show it on the Room page.
void BuildDecorationScene(GameContext& game);
// The decoration's popups: "NeedMoreGems".
void AddDecorationPages(PageBook& book);
// The room page of the main screen's strip: the room in its own view, the player's gems.
void FillDecorationStripPage(GameObject* page, const GameContext& game);
// The Room tab's badge, shown while a quest can be bought.
void AddDecorationTabBadge(GameObject* tab);
// The rooms tab of the themes page: each room with its objects restored so far and its way in.
void FillRoomsTab(GameObject* area, const GameContext& game);
// Once the room is built, shows roomSpec ("Room3", or "Room3:restored" with every object restored)
// for looking at only; the player's progress stays as it is.
void ShowRoomWhenLoaded(const GameContext& game, const std::string& roomSpec);
// Why roomSpec names no room to show, with the names that do ("no room 'Nope'; the rooms: ..."),
// or empty when it names one.
std::string RoomSpecProblem(const std::string& roomSpec);
