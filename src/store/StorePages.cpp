#include "store/StorePages.h"

#include <algorithm>

#include "board/SessionAssistant.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Resources.h"
#include "play_ui/LevelDisplay.h"
#include "screens/IPhoneX.h"
#include "screens/LocalizationAssistant.h"
#include "screens/PageBook.h"
#include "screens/ScrollScript.h"
#include "screens/Skin.h"
#include "screens/Ui.h"
#include "store/AdBooster.h"
#include "store/BerryStorePurchaser.h"
#include "store/BerryStorePurchaserIAP.h"
#include "store/ExtraMoves.h"
#include "store/StoreAssistant.h"
#include "store/StoreBoosterTab.h"
#include "store/VideoOffer.h"
#include "utils/ItemCatalogue.h"

namespace {

using namespace Skin::Palette;

// Read on the first call and kept until the program ends, so references to its entries stay valid
// and later changes to the text are not picked up.
const StoreAssistant::Catalogue& Catalogue() {
    static StoreAssistant::Catalogue catalogue;
    static bool read = false;
    if (!read) {
        catalogue = StoreAssistant::ReadCatalogue(StoreCatalogueText());
        read = true;
    }
    return catalogue;
}

// A good by its item key and its picture; its name is the phrase "goods_" and the key.
struct Good {
    std::string key;
    std::string icon;
    std::string Name() const { return LocalizationAssistant::Phrase("goods_" + key); }
};
// The store's row of goods, from the item catalogue.
std::vector<Good> Goods() {
    std::vector<Good> goods;
    for (const Item* item : ItemCatalogue::Current().StoreGoods()) goods.push_back({item->key, item->picture});
    return goods;
}

// A coin pack's picture grows with its coins: one coin, a bag, then heaps of coins, the heap's
// coins at the back drawn first.
void CoinPackPicture(GameObject* card, int coins, Vector2 centre) {
    if (coins < 1000) {
        Ui::Icon(card, Skin::IconCoin(), 76, {0.5f, 1}, centre);
        return;
    }
    if (coins < 3000) {
        Ui::Icon(card, "💰", 76, {0.5f, 1}, centre);
        return;
    }
    struct Coin {
        float x, y;
    };
    static const std::vector<Coin> chest = {{0, 16}, {-24, -8}, {24, -8}};
    static const std::vector<Coin> vault = {{0, 26}, {-19, 5}, {19, 5}, {-38, -16}, {0, -16}, {38, -16}};
    const bool big = coins >= 8000;
    GameObject* heap = Ui::Node("Heap", card, {0.5f, 1}, centre, {120, 90});
    for (const Coin& coin : big ? vault : chest)
        Ui::Icon(heap, Skin::IconCoin(), big ? 46 : 56, {0.5f, 0.5f}, {coin.x, coin.y});
}

// A card starts inactive, so that its purchaser wakes with every field set; the builder activates it.
GameObject* Card(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                 Vector2 size) {
    GameObject* card = Ui::Node(name, parent, anchor, position, size);
    card->SetActive(false);
    Ui::AddImage(card, Skin::Rounded(), Color::Hex(0xF3E6CF));
    return card;
}

// The goods of a product in a row, each an icon with its count under "txt"; the button shows only
// those the product holds.
GameObject* GoodsRow(GameObject* card, Vector2 position, float width) {
    GameObject* row = Ui::Node("Goods", card, {0.5f, 0.5f}, position, {width, 130});
    const std::vector<Good> goods = Goods();
    float step = width / static_cast<float>(goods.size());
    for (size_t i = 0; i < goods.size(); ++i) {
        const Good& g = goods[i];
        GameObject* item =
            Ui::Node(g.key, row, {0, 0.5f}, {step * (static_cast<float>(i) + 0.5f), 0}, {step, 130});
        Ui::Icon(item, g.icon, 52, {0.5f, 0.5f}, {0, 22});
        Ui::Label(item, "txt", "", Skin::smallSize - 4, ink, {0.5f, 0.5f}, {0, -40}, {step, 44});
    }
    return row;
}

// Adds the button and the component that runs it. The caller still has to set parentGoods, and the
// bonus text where there is one, before it activates the card.
BerryStorePurchaserIAP* PriceButton(GameObject* card, const StoreAssistant::IAP& iap, Vector2 anchor,
                                    Vector2 position, Vector2 size) {
    Button* button = Ui::MakeButton(card, "Buy", "", anchor, position, size, {});
    Text* price = Ui::Label(button->gameObject, "Price", "", 44, white, {0.5f, 0.5f}, {0, 6},
                            {size.x - 30, size.y - 30});
    price->shadowOffset = 3;
    auto* purchaser = card->AddComponent<BerryStorePurchaserIAP>();
    purchaser->price = price;
    purchaser->purchaseButton = button;
    purchaser->dicGoods = iap.goods;
    purchaser->bonusCoins = iap.bonusCoins;
    return purchaser;
}

// The products we ship are named in every language; one the catalogue adds later keeps its title.
Ui::Caption ProductName(const StoreAssistant::IAP& iap) {
    const std::string phrase = "iap_" + iap.id;
    return LocalizationAssistant::Has(phrase) ? Ui::Tr(phrase) : Ui::Caption(iap.title);
}

// A coin pack: its name, a picture, the coins and the bonus among them, the price.
void CoinPackCard(GameObject* parent, const StoreAssistant::IAP& iap, Vector2 position, Vector2 size) {
    GameObject* card = Card(parent, iap.id, {0.5f, 1}, position, size);
    int coins = iap.goods.contains("coins") ? iap.goods.at("coins") : 0;
    Ui::Label(card, "Title", ProductName(iap), Skin::smallSize - 4, ink, {0.5f, 1}, {0, -34},
              {size.x - 30, 44});
    CoinPackPicture(card, coins, {0, -96});
    GameObject* goods = Ui::Node("Goods", card, {0.5f, 1}, {0, -160}, {size.x, 56});
    GameObject* coinsNode = Ui::Node("coins", goods);
    Ui::Label(coinsNode, "txt", "", Skin::bodySize, ink, {0.5f, 0.5f}, {0, 0}, {size.x - 20, 56});
    Text* bonus =
        Ui::Label(card, "Bonus", "", Skin::smallSize - 4, green, {0.5f, 1}, {0, -201}, {size.x - 20, 40});
    auto* purchaser = PriceButton(card, iap, {0.5f, 0}, {0, 55}, {size.x - 60, 90});
    purchaser->parentGoods = goods;
    purchaser->txtbonusCoins = bonus;
    card->SetActive(true);
}

// A bundle: its name, every good it holds, the price.
void BundleCard(GameObject* parent, const StoreAssistant::IAP& iap, Vector2 position, Vector2 size) {
    GameObject* card = Card(parent, iap.id, {0.5f, 1}, position, size);
    Ui::Label(card, "Title", ProductName(iap), Skin::bodySize, ink, {0, 1}, {260, -50}, {460, 64});
    Ui::Icon(card, "🎁", 88, {0, 0.5f}, {70, 0});
    // The 460 left over makes room for the gift and the button. On a card 960 wide the row is 500
    // wide and ends at 180 from the centre, just before the button's left edge at 200.
    GameObject* goods = GoodsRow(card, {-70, -30}, size.x - 460);
    auto* purchaser = PriceButton(card, iap, {1, 0.5f}, {-150, 0}, {260, 110});
    purchaser->parentGoods = goods;
    card->SetActive(true);
}

// Every real-money product: coin packs two to a row, then the bundles.
float AddProducts(GameObject* parent, float top, float width) {
    // y is the top edge of the next free space; each row moves it down, and the final value tells
    // the caller where to go on.
    float y = top;
    int packs = 0;
    for (const StoreAssistant::IAP& iap : Catalogue().iaps) {
        // Exactly one kind of good makes a coin pack and more than one a bundle; a product with no
        // goods passes both loops and gets no card.
        if (iap.goods.size() != 1) continue;
        float column = static_cast<float>(packs % 2);
        // With a width of 900 the centres lie at -230 and 230 and the cards are 430 wide, which
        // leaves 30 between them. A card is 320 high and a row 340, so 20 separates the rows.
        CoinPackCard(parent, iap, {(column - 0.5f) * (width / 2 + 10), y - 160}, {width / 2 - 20, 320});
        if (packs++ % 2 == 1) y -= 340;
    }
    // A last pack alone in its row has not moved y yet. Five packs move it after the second, after
    // the fourth and here.
    if (packs % 2 == 1) y -= 340;
    for (const StoreAssistant::IAP& iap : Catalogue().iaps) {
        if (iap.goods.size() <= 1) continue;
        BundleCard(parent, iap, {0, y - 125}, {width, 240});
        y -= 260;
    }
    return y;
}

std::optional<Good> FindGood(const std::string& key) {
    const Item* item = ItemCatalogue::Current().Find(key);
    if (!item) return std::nullopt;
    return Good{item->key, item->picture};
}

// A booster (or other item) for coins.
BerryStorePurchaser* CoinOfferCard(GameObject* parent, const StoreAssistant::CoinOffer& offer, Vector2 anchor,
                                   Vector2 position, Vector2 size, bool closesPage, const GameContext& game) {
    GameObject* card = Card(parent, "Offer_" + offer.goodId, anchor, position, size);
    const std::optional<Good> good = FindGood(offer.goodId);
    int count = offer.goods.empty() ? 0 : offer.goods.begin()->second;
    Ui::Icon(card, good ? good->icon : "🎁", 84, {0.5f, 1}, {0, -75});
    Ui::Label(card, "Name", Ui::Tr("offer_" + offer.goodId, {std::to_string(count)}), Skin::smallSize + 4,
              ink, {0.5f, 1}, {0, -160}, {size.x - 20, 56});
    Button* button =
        Ui::MakeButton(card, "Buy", "", {0.5f, 0}, {0, 62}, {size.x - 40, 96}, {}, {orange, white, 44});
    Ui::Icon(button->gameObject, Skin::IconCoin(), 44, {0, 0.5f}, {44, 4});
    Text* price =
        Ui::Label(button->gameObject, "Price", "", 44, white, {0.5f, 0.5f}, {24, 6}, {size.x - 130, 70});
    price->shadowOffset = 3;
    auto* purchaser = card->AddComponent<BerryStorePurchaser>(game);
    purchaser->price = price;
    purchaser->bntPurchase = button;
    purchaser->seedsCount = offer.price;
    purchaser->goodId = offer.goodId;
    purchaser->dicGoods = offer.goods;
    purchaser->closesPage = closesPage;
    card->SetActive(true);
    return purchaser;
}

// The continue by video: offered while the game has videos, live while one is ready.
void FillVideoContinueButton(GameObject* window, UIRevive* offers, const GameContext& game) {
    Button* video = Ui::MakeButton(window, "ReviveVideo", Ui::Tr("lose_continue"), {0.5f, 0.5f}, {0, 110},
                                   {600, 150}, [] { SessionAssistant::main->ReviveVideo(); }, {blue, white, 64});
    Text* film = Ui::Icon(video->gameObject, "🎬", 64, {0, 0.5f}, {80, 6});
    window->AddComponent<ExtraMoves>(game)->extra_video = film->gameObject;
    auto* offer = video->gameObject->AddComponent<VideoOffer>(game, AdsAssistantS::Placement::Revive);
    offer->note = VideoOffer::AddNote(window, {0, 0}, {780, 50});
    offers->bntReviveVideo = video->gameObject;
    offers->videoContinue = [offer](bool wanted) {
        offer->offered = wanted;
        offer->Refresh();
        return offer->state() != VideoOffer::State::Hidden;
    };
}

// The video offer: a button with the picture of the booster it grants, one picture per booster,
// so the page of any booster can offer that booster.
AdBooster* AddVideoBooster(GameObject* window, const GameContext& game) {
    GameObject* video = Ui::Node("Video", window, {0.5f, 0}, {0, 170}, {760, 220});
    auto* ad = video->AddComponent<AdBooster>(game);
    GameObject* content = Ui::Node("Content", video);
    ad->content = content;
    Ui::Label(content, "Words", Ui::Tr("storebooster_video"), Skin::smallSize, inkSoft, {0.5f, 1}, {0, -10},
              {700, 50}, FontStyle::Regular);
    Button* watch = Ui::MakeButton(content, "Watch", "", {0.5f, 0}, {0, 60}, {420, 130},
                                   [ad] { ad->Claim(); }, {blue, white, 52});
    Ui::Icon(watch->gameObject, "🎬", 56, {0.5f, 0.5f}, {-70, 4});
    // On the node that stays, so that it still takes its note away while the offer is hidden.
    ad->offer = video->AddComponent<VideoOffer>(game, AdsAssistantS::Placement::Extra_Booster);
    ad->offer->button = watch;
    ad->offer->content = content;
    ad->offer->hideWhileWaiting = true;
    ad->offer->note = VideoOffer::AddNote(video, {0, 0}, {740, 50});
    for (const Item* booster : ItemCatalogue::Current().Boosters()) {
        Text* picture = Ui::Icon(watch->gameObject, booster->picture, 72, {0.5f, 0.5f}, {60, 4});
        picture->gameObject->name = booster->key;
        ad->boosters.push_back(picture->gameObject);
    }
    return ad;
}

CPanel* BuildStoreCoin(GameObject* root, const GameContext& game) {
    CPanel* panel = Ui::PopupPanel(root, "StoreCoin", {980, 1640}, Ui::Tr("storecoin_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::CoinCounter(window, {0.5f, 1}, {0, -200}, game);
    AddProducts(window, -280, 900);
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    return panel;
}

// One offer shows: the booster the player asked for; under it, once a level, a booster for a video.
CPanel* BuildStoreBooster(GameObject* root, const GameContext& game) {
    CPanel* panel = Ui::PopupPanel(root, "StoreBooster", {860, 1180}, Ui::Tr("storebooster_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::CoinCounter(window, {0.5f, 1}, {0, -200}, game);
    GameObject* tab = Ui::Node("StoreBoosterTab", window);
    for (const StoreAssistant::CoinOffer& offer : Catalogue().coinOffers)
        CoinOfferCard(tab, offer, {0.5f, 0.5f}, {0, 60}, {420, 380}, true, game);
    auto* offers = tab->AddComponent<StoreBoosterTab>();
    AddVideoBooster(window, game)->beside = offers;
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    return panel;
}

CPanel* BuildPurchaseSuccessful(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "PurchaseSuccessful", {860, 800}, Ui::Tr("purchase_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, "🎉", 130, {0.5f, 1}, {0, -250});
    Text* what = Ui::Label(window, "Goods", "", Skin::bodySize, ink, {0.5f, 0.5f}, {0, -20}, {740, 160},
                           FontStyle::Regular);
    Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 130}, {420, 150}, Ui::Back(window));
    // Says what the last purchase brought.
    class Thanks : public Component {
    public:
        explicit Thanks(Text* what) : what(what) {}

    protected:
        void OnEnable() override {
            const StoreAssistant::IAP* iap =
                StoreAssistant::main ? StoreAssistant::main->FindIAP(StoreAssistant::main->lastGranted)
                                     : nullptr;
            std::string text = LocalizationAssistant::Phrase("purchase_arrived");
            if (iap)
                for (const auto& [key, count] : iap->goods) {
                    const std::optional<Good> good = FindGood(key);
                    // "Hint x3", as the offers count: no plural to get wrong in any language.
                    text += "\n" + (good ? good->Name() : key) + " x" + std::to_string(count);
                }
            what->text = text;
        }

    private:
        Text* what;
    };
    window->AddComponent<Thanks>(what);
    return panel;
}

}  // namespace

// A missing file reads as an empty object, which gives an empty catalogue: the pages are still
// built, without cards.
std::string StoreCatalogueText() {
    return Resources::LoadText("JsonData/StoreCatalogue.json").value_or("{}");
}

void FillVideoContinue(CPanel* losePage, const GameContext& game) {
    GameObject* window = Ui::WindowOf(losePage);
    if (auto* offers = window->GetComponent<UIRevive>()) FillVideoContinueButton(window, offers, game);
}

void AddStorePages(PageBook& book) {
    const GameContext& game = book.game;
    book.Popup("StoreBooster", [&game](GameObject* root) { return BuildStoreBooster(root, game); });
    book.Popup("StoreCoin", [&game](GameObject* root) { return BuildStoreCoin(root, game); });
    book.Popup("PurchaseSuccessful", BuildPurchaseSuccessful);
}

void FillStoreStripPage(GameObject* page, const GameContext& game) {
    // The goods run longer than the page: the whole page scrolls, drags anywhere on it move it. Its
    // window begins below a notch.
    page->AddComponent<IPhoneX>(IPhoneX::Fit::Shrink);
    Ui::AddImage(page, nullptr, Color::clear());
    page->AddComponent<RectMask2D>();
    GameObject* content = Ui::Node("Content", page, {0.5f, 1}, {0, 0}, {Canvas::referenceWidth, 0});
    RectTransform& contentRect = Ui::Rect(content);
    contentRect.pivot = {0.5f, 1};
    page->AddComponent<ScrollScript>()->content = &contentRect;

    Ui::StripTitle(content, Ui::Tr("tab_store"));
    float y = AddProducts(content, -240, 960);
    Ui::Label(content, "BoostersHeading", Ui::Tr("store_for_coins"), Skin::bodySize, white, {0.5f, 1},
              {0, y - 40}, {900, 70})
        ->shadowOffset = 4;
    const auto& offers = Catalogue().coinOffers;
    // At most three to a row, so that each card keeps room for its name and price.
    size_t columns = std::clamp<size_t>(offers.size(), 1, 3);
    float width = 960.f / static_cast<float>(columns);
    size_t rows = (offers.size() + columns - 1) / columns;
    for (size_t i = 0; i < offers.size(); ++i) {
        size_t row = i / columns, column = i % columns;
        size_t inRow = std::min(columns, offers.size() - row * columns);
        CoinOfferCard(content, offers[i], {0.5f, 1},
                      {(static_cast<float>(column) - (static_cast<float>(inRow) - 1) / 2) * width,
                       y - 260 - 340 * static_cast<float>(row)},
                      {width - 20, 320}, false, game);
    }
    contentRect.sizeDelta.y = -(y - 100 - 340 * static_cast<float>(rows)) + 40;
    // The balance stays where it is while the goods scroll under it: the price of what the player
    // looks at is always beside what they have.
    Ui::CoinCounter(page, {0, 1}, {190, -80}, game);
}
