/*
 * Builds the settings page as one tall column inside a scrolling window: title, switches,
 * languages, links and a version line. Positions are measured down from the column's top edge, so
 * they run negative. The language card and the links each report where they end, the next block
 * starts from there, and the column's height is set last from the final figure.
 */
#include "home/SettingsPages.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Language.h"
#include "platform/engine/Resources.h"
#include "play_ui/DinaLabel.h"
#include "screens/IPhoneX.h"
#include "screens/LanguageToggle.h"
#include "screens/LocalizationAssistant.h"
#include "screens/PageBook.h"
#include "screens/ScrollScript.h"
#include "screens/Skin.h"
#include "screens/Ui.h"
#include "services/LinkPages.h"
#include "services/SettingsToggle.h"

namespace {

using namespace Skin::Palette;

// A row of the settings card: its picture, its name and the switch at the right.
void ToggleRow(GameObject* card, const std::string& name, const std::string& icon, const Ui::Caption& label,
               SettingsToggle::Setting setting, float y) {
    GameObject* row = Ui::Node(name, card, {0.5f, 1}, {0, y}, {840, 130});
    Ui::Icon(row, icon, 72, {0, 0.5f}, {70, 0});
    // The label's box runs from 140 to 600 in a row 840 wide, between the picture centred at 70
    // and the switch at 740.
    Ui::Label(row, "Label", label, Skin::bodySize, ink, {0, 0.5f}, {370, 0}, {460, 80}, FontStyle::Regular)
        ->alignment = TextAnchor::MiddleLeft;
    SettingsToggle::MakeSwitch(row, setting, {1, 0.5f}, {-100, 0});
}

// The languages to choose from, two a row, each named in itself, with a tick at the player's. Placed
// from top down; returns its bottom.
float LanguageCard(GameObject* page, float top) {
    // Read from a freshly made Options, so these are the default languages, not those of an
    // assistant at work.
    const std::vector<SystemLanguage>& languages = LocalizationAssistant::Options{}.languages;
    // Rounds up, so an odd language gets a row to itself: 7 languages make 4 rows.
    const int rows = static_cast<int>(languages.size() + 1) / 2;
    const float rowHeight = 130, header = 140, bottom = 30;
    const float height = header + rows * rowHeight + bottom;
    // A node is placed by its middle, hence half the height. With 4 rows the height is 140 + 520 +
    // 30 = 690, so a top of -860 gives a middle of -1205 and a bottom of -1550.
    GameObject* card = Ui::Node("Language", page, {0.5f, 1}, {0, top - height / 2}, {920, height});
    Ui::AddImage(card, Skin::Panel());
    Ui::Icon(card, "🌐", 64, {0, 1}, {90, -70});
    Ui::Label(card, "Label", Ui::Tr("settings_language"), Skin::bodySize, ink, {0, 1}, {390, -70}, {460, 80},
              FontStyle::Regular)
        ->alignment = TextAnchor::MiddleLeft;
    GameObject* choices = Ui::Node("Languages", card, {0.5f, 0}, {0, bottom + rows * rowHeight / 2},
                                   {840, rows * rowHeight});
    auto* toggle = choices->AddComponent<LanguageToggle>();
    for (size_t i = 0; i < languages.size(); ++i) {
        const float x = i % 2 == 0 ? -215 : 215;
        // Rows are centred on the block: with 4 of them the middles lie at 195, 65, -65 and -195.
        // The whole-number i / 2 keeps each pair on one line.
        const float y = (rows - 1) * rowHeight / 2 - static_cast<float>(i / 2) * rowHeight;
        Button* b = Ui::MakeButton(choices, LanguageName(languages[i]), LanguageOwnName(languages[i]),
                                   {0.5f, 0.5f}, {x, y}, {400, 110}, nullptr,
                                   {.face = Color::Hex(0xC3BCD3), .textSize = 44});
        GameObject* checked = Ui::Node("checked", b->gameObject);
        // It lies over the button's face, so it must let taps through.
        Ui::AddImage(checked, Skin::ButtonFace(), green)->raycastTarget = false;
        checked->SetSiblingIndex(0);  // under the name, over the plain face
        Ui::Icon(checked, "✔️", 40, {0, 0.5f}, {46, 4});
        // Added after the button is made, because the listener hands over the button's own object.
        b->AddListener([toggle, o = b->gameObject] { toggle->SetLanguage(o); });
    }
    return top - height;
}

}  // namespace

GameObject* FillSettingsStripPage(GameObject* page, const GameContext& game) {
    // The cards run nearly the page's height: on a short screen, or below a notch, the page scrolls.
    page->AddComponent<IPhoneX>(IPhoneX::Fit::Shrink);
    // The clear image takes touches in the gaps between the cards, so a drag can start there too.
    Ui::AddImage(page, nullptr, Color::clear());
    page->AddComponent<RectMask2D>();
    GameObject* content = Ui::Node("Content", page, {0.5f, 1}, {0, 0}, {Canvas::referenceWidth, 1700});
    // Hung by its top edge, the column grows downward when its height is set below, and the cards
    // keep their places.
    Ui::Rect(content).pivot = {0.5f, 1};
    page->AddComponent<ScrollScript>()->content = &Ui::Rect(content);

    Ui::StripTitle(content, Ui::Tr("settings_title"));
    // Covers -220 to -810, 50 above the language card. The four rows are 130 apart, just their own
    // height, so another switch needs a taller card and everything below moved down.
    GameObject* card = Ui::Node("Switches", content, {0.5f, 1}, {0, -515}, {920, 590});
    Ui::AddImage(card, Skin::Panel());
    ToggleRow(card, "Music", "🎵", Ui::Tr("settings_music"), SettingsToggle::Setting::Music, -100);
    ToggleRow(card, "Sound effects", "🔊", Ui::Tr("settings_sfx"), SettingsToggle::Setting::SFX, -230);
    ToggleRow(card, "Reminders", "🔔", Ui::Tr("settings_reminders"), SettingsToggle::Setting::Notification,
              -360);
    ToggleRow(card, "Battery saver", "🔋", Ui::Tr("settings_battery"), SettingsToggle::Setting::Battery, -490);
    const float linksTop = LanguageCard(content, -860) - 13;
    const float bottom = FillLinkButtons(content, linksTop, game);
    // Replaces the provisional 1700: links ending at -1900 give a height of 2010. The version
    // hangs from the column's foot and moves with it, so whoever adds buttons to the returned
    // column must raise this height as well.
    Ui::Rect(content).sizeDelta.y = -bottom + 110;  // the version below the links
    Text* version = Ui::Label(content, "Version", "", Skin::smallSize, white.WithAlpha(0.85f), {0.5f, 0},
                              {0, 26}, {700, 50}, FontStyle::Regular);
    auto* words = version->gameObject->AddComponent<DinaLabel>(game);
    words->text = "{v}";
    words->masks = {{"v", "Version"}};
    return content;
}
