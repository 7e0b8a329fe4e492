#include "screens/SettingsPages.h"

#include "platform/engine/Resources.h"
#include "screens/PageBook.h"
#include "screens/SettingsToggle.h"
#include "screens/Skin.h"
#include "screens/Ui.h"

namespace {

using namespace Skin::Palette;

// A row of the settings card: its picture, its name and the switch at the right.
void ToggleRow(GameObject* card, const std::string& icon, const std::string& label,
               SettingsToggle::Setting setting, float y) {
    GameObject* row = Ui::Node(label, card, {0.5f, 1}, {0, y}, {840, 150});
    Ui::Icon(row, icon, 72, {0, 0.5f}, {70, 0});
    Ui::Label(row, "Label", label, Skin::bodySize, ink, {0, 0.5f}, {370, 0}, {460, 80}, FontStyle::Regular)
        ->alignment = TextAnchor::MiddleLeft;
    Ui::MakeSwitch(row, setting, {1, 0.5f}, {-100, 0});
}

}  // namespace

void AddSettingsPages(PageBook& book) {
    book.PlaceholderPopup("RateIt", "Enjoying Quorlin?", "Tell us what you think.");
}

void FillSettingsStripPage(GameObject* page) {
    Ui::StripTitle(page, "Settings");
    GameObject* card = Ui::Node("Switches", page, {0.5f, 1}, {0, -560}, {920, 680});
    Ui::AddImage(card, Skin::Panel());
    ToggleRow(card, "🎵", "Music", SettingsToggle::Setting::Music, -110);
    ToggleRow(card, "🔊", "Sound effects", SettingsToggle::Setting::SFX, -260);
    ToggleRow(card, "🔔", "Reminders", SettingsToggle::Setting::Notification, -410);
    ToggleRow(card, "🔋", "Battery saver", SettingsToggle::Setting::Battery, -560);
    Ui::Label(page, "Version", Application::productName + " v" + Application::version, Skin::smallSize,
              white.WithAlpha(0.85f), {0.5f, 0}, {0, 80}, {700, 50}, FontStyle::Regular);
}
