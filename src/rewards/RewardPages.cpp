#include "rewards/RewardPages.h"

#include "rewards/BonusTab.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/Ui.h"

namespace {

using namespace Skin::Palette;

CPanel* BuildRewardPage(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "Reward", {860, 900}, "Reward");
    GameObject* window = Ui::WindowOf(panel);
    GameObject* items = Ui::Node("Items", window, {0.5f, 0.5f}, {0, 90}, {300, 300});
    const std::pair<const char*, std::string> pictures[] = {{"coins", Skin::IconCoin()},
                                                            {"redo", Skin::IconUndo()},
                                                            {"hint", Skin::IconHint()},
                                                            {"shuffle", Skin::IconShuffle()},
                                                            {"time", "⏱️"}};
    for (auto& [key, emoji] : pictures) Ui::Icon(Ui::Node(key, items), emoji, 200, {0.5f, 0.5f}, {0, 0});
    Text* count = Ui::Label(window, "Count", "x 0", 72, ink, {0.5f, 0.5f}, {0, -110}, {400, 100});
    auto* tab = window->AddComponent<BonusTab>();
    tab->rewardCount = count;
    tab->items = items;
    Ui::MakeButton(window, "Claim", "Claim", {0.5f, 0}, {-200, 150}, {340, 160}, [tab] { tab->ClaimJust(); });
    Button* twice = Ui::MakeButton(window, "Double", "×2", {0.5f, 0}, {200, 150}, {340, 160},
                                   [tab] { tab->ClaimDouble(); }, {blue, white, 60});
    Ui::Icon(twice->gameObject, "🎬", 52, {0, 0.5f}, {60, 6});
    return panel;
}

}  // namespace

void AddRewardPages(PageBook& book) {
    book.Popup("Reward", BuildRewardPage(book.root));
    book.PlaceholderPopup("WeekReward", "Daily bonus", "Come back every day.");
}
