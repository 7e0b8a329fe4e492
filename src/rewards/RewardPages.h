#pragma once

class CPanel;
class GameObject;
class PageBook;
struct GameContext;

// The reward popup (the pending reward, claimed once or, after a video, twice), the week's
// calendar, the hourly gift and the lucky wheel.
void AddRewardPages(PageBook& book);
// The bonus buttons on the map's top bar: calendar, daily box, hourly gift, wheel and free coins.
void AddBonusButtons(GameObject* homePage, const GameContext& game);
// The coins of a cleared level on the win page, paid as it shows and doubled once by a video.
void FillWinReward(CPanel* winPage, const GameContext& game);
