/*
 * Lays out a full-screen page for test ads once and then keeps it in step with the sandbox ad
 * network. BuildSandboxAdScreen creates the nodes and hands the changing ones to SandboxAdView,
 * which reads network->showing() on every Update and copies it into the texts and the bar. Nothing
 * here starts an ad or counts time. The two close buttons only call Close() on the network, and
 * the page goes away at the next Update that finds no ad.
 */
#include "store/SandboxAdScreen.h"

#include <cmath>

#include "platform/services/SandboxAdNetwork.h"
#include "screens/LocalizationAssistant.h"
#include "screens/Skin.h"
#include "screens/Ui.h"

namespace {

using namespace Skin::Palette;

// Follows the network: shown while an ad plays, with the seconds left and what closing now means.
class SandboxAdView : public Component {
public:
    SandboxAdView(std::shared_ptr<SandboxAdNetwork> network, GameObject* screen, Text* countdown, Text* note,
                  Image* bar)
        : network(std::move(network)), screen(screen), countdown(countdown), note(note), bar(bar) {}

protected:
    // The component sits on the canvas and not on the screen it switches, so hiding the screen
    // does not stop the polling that has to bring it back.
    void Update() override {
        const auto& showing = network->showing();
        if (screen->activeSelf() != showing.has_value()) screen->SetActive(showing.has_value());
        if (!showing) return;
        // Rounding up keeps the dial above zero while time is left: 4.2 seconds show as 5 and 0.3
        // as 1. A step that overshoots the end shows 0, not a negative number.
        int seconds = static_cast<int>(std::ceil(std::max(0.f, showing->secondsLeft)));
        countdown->text = std::to_string(seconds);
        bool rewarded = showing->format == AdNetwork::Format::Rewarded;
        note->text = LocalizationAssistant::Phrase(rewarded ? "sandbox_ad_reward_in" : "sandbox_ad_closes_in",
                                                   {std::to_string(seconds)});
        // The bar grows as time runs out: a 5 second ad with 2 seconds left gives 1 - 2/5 = 0.6.
        // An ad of no length would divide by zero, so it counts as full.
        bar->fillAmount = showing->seconds > 0 ? 1 - showing->secondsLeft / showing->seconds : 1;
    }

private:
    std::shared_ptr<SandboxAdNetwork> network;
    GameObject* screen;
    Text* countdown;
    Text* note;
    Image* bar;
};

}  // namespace

void BuildSandboxAdScreen(std::shared_ptr<SandboxAdNetwork> network) {
    GameObject* canvas = GameObject::Create("SandboxAds");
    canvas->AddComponent<Canvas>()->sortingOrder = 1000;  // an ad covers every page and popup
    canvas->AddComponent<RectTransform>()->Stretch();

    GameObject* screen = Ui::Node("TestAdvertisement", canvas);
    Ui::Background(screen, Color::Hex(0x1D2B53), Color::Hex(0x3A1C5C));
    GameObject* badge = Ui::Node("Badge", screen, {0.5f, 1}, {0, -210}, {560, 96});
    Ui::AddImage(badge, Skin::Rounded(), gold);
    Ui::Label(badge, "Label", Ui::Tr("sandbox_badge"), Skin::bodySize, ink, {0.5f, 0.5f}, {0, 2}, {520, 80});
    Text* title =
        Ui::Label(screen, "Title", Ui::Tr("sandbox_ad_title"), 96, white, {0.5f, 1}, {0, -360}, {1000, 130});
    title->shadowOffset = 6;
    Ui::Label(screen, "Explain", Ui::Tr("sandbox_ad_explain"), Skin::bodySize, white.WithAlpha(0.85f),
              {0.5f, 1}, {0, -490}, {900, 140}, FontStyle::Regular);
    Ui::Icon(screen, "📺", 260, {0.5f, 0.5f}, {0, 170});

    GameObject* dial = Ui::Node("Dial", screen, {0.5f, 0.5f}, {0, -160}, {260, 260});
    Ui::AddImage(dial, Skin::Circle(), white.WithAlpha(0.15f));
    Text* countdown = Ui::Label(dial, "Countdown", "5", 140, white, {0.5f, 0.5f}, {0, 6}, {240, 200});
    GameObject* track = Ui::Node("Progress", screen, {0.5f, 0.5f}, {0, -360}, {760, 36});
    Ui::AddImage(track, Skin::Rounded(), white.WithAlpha(0.2f));
    GameObject* fill = Ui::Node("Fill", track);
    Ui::Rect(fill).Stretch(5);
    Image* bar = Ui::AddImage(fill, Skin::Rounded(), gold);
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    Text* note = Ui::Label(screen, "Note", "", Skin::smallSize + 4, white.WithAlpha(0.85f), {0.5f, 0.5f},
                           {0, -450}, {960, 70}, FontStyle::Regular);

    // The buttons hold a plain pointer; the view on the same canvas holds the shared one that
    // keeps the network alive for them.
    SandboxAdNetwork* ads = network.get();
    Ui::MakeButton(screen, "Close", Ui::Tr("close"), {0.5f, 0}, {0, 220}, {460, 150}, [ads] { ads->Close(); },
                   {paperEdge, ink, 56});
    Ui::IconButton(screen, "CloseCorner", Skin::IconClose(), {1, 1}, {-90, -90}, 110,
                   [ads] { ads->Close(); });

    // Starts hidden; the Update that first finds an ad shows the page and replaces the "5" written
    // above in the same call.
    screen->SetActive(false);
    canvas->AddComponent<SandboxAdView>(network, screen, countdown, note, bar);
}
