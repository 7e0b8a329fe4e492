/*
 * Puts the sandbox store's open question on screen and carries the player's answer back.
 * BuildSandboxPurchaseSheet lays out the sheet once, and SandboxPurchaseView polls store->asking()
 * on every Update to show, fill or hide it. The buttons never hide the sheet themselves: they pass
 * a Result to store->Answer, and the sheet closes when the store no longer asks.
 */
#include "store/SandboxPurchaseSheet.h"

#include "platform/services/SandboxPaymentStore.h"
#include "screens/LocalizationAssistant.h"
#include "screens/Skin.h"
#include "screens/Ui.h"
#include "store/StoreAssistant.h"

namespace {

using namespace Skin::Palette;
using Result = PaymentStore::Result;

// Follows the store: shown while it asks, with the product asked about.
class SandboxPurchaseView : public Component {
public:
    SandboxPurchaseView(std::shared_ptr<SandboxPaymentStore> store, GameObject* sheet, Text* product,
                        Text* price)
        : store(std::move(store)), sheet(sheet), product(product), price(price) {}

protected:
    void Update() override {
        const auto& asking = store->asking();
        if (sheet->activeSelf() != asking.has_value()) sheet->SetActive(asking.has_value());
        // With no question the texts keep the last product; they are rewritten in the same Update
        // that shows the sheet again.
        if (!asking) return;
        // The store's listing in the player's language where the game has one.
        const std::string phrase = "iap_" + asking->product.id;
        product->text = LocalizationAssistant::Has(phrase) ? LocalizationAssistant::Phrase(phrase)
                                                           : asking->product.title;
        // FormatPrice is static, so the sheet writes amounts as the shop's buttons do without
        // needing a StoreAssistant: "USD" and 1234.5 give "USD 1,234.5" with the default marks.
        price->text = asking->product.isoCurrencyCode + " " +
                      StoreAssistant::FormatPrice(asking->product.localizedPrice);
    }

private:
    std::shared_ptr<SandboxPaymentStore> store;
    GameObject* sheet;
    Text* product;
    Text* price;
};

}  // namespace

void BuildSandboxPurchaseSheet(std::shared_ptr<SandboxPaymentStore> store) {
    GameObject* canvas = GameObject::Create("SandboxStore");
    // One above the test ad's 1000, so a question also covers a playing ad.
    canvas->AddComponent<Canvas>()->sortingOrder = 1001;  // the store's sheet lies over everything
    canvas->AddComponent<RectTransform>()->Stretch();

    GameObject* sheet = Ui::Node("TestPurchase", canvas);
    Ui::AddImage(sheet, nullptr, dim);  // keeps taps off the game while the store asks
    GameObject* window = Ui::Node("Sheet", sheet, {0.5f, 0}, {0, 560}, {1080, 1120});
    Ui::AddImage(window, Skin::Panel());
    GameObject* badge = Ui::Node("Badge", window, {0.5f, 1}, {0, -90}, {520, 90});
    Ui::AddImage(badge, Skin::Rounded(), gold);
    Ui::Label(badge, "Label", Ui::Tr("sandbox_store_badge"), Skin::smallSize + 4, ink, {0.5f, 0.5f}, {0, 2},
              {500, 70});
    Ui::Label(window, "Title", Ui::Tr("sandbox_store_title"), 60, ink, {0.5f, 1}, {0, -210}, {980, 90});
    Text* product =
        Ui::Label(window, "Product", "", Skin::headingSize, ink, {0.5f, 1}, {0, -340}, {900, 100});
    Text* price = Ui::Label(window, "Price", "", Skin::headingSize, green, {0.5f, 1}, {0, -440}, {900, 100});

    SandboxPaymentStore* answers = store.get();
    // Makes one tap handler per result. Both lambdas capture by value, because these locals are
    // gone by the time a button is tapped. The plain pointer stays valid through the view's shared
    // one.
    auto answer = [answers](Result r) { return [answers, r] { answers->Answer(r); }; };
    Ui::MakeButton(window, "Approve", Ui::Tr("sandbox_store_approve"), {0.5f, 1}, {0, -600}, {760, 150},
                   answer(Result::Success));
    Ui::MakeButton(window, "Defer", Ui::Tr("sandbox_store_defer"), {0.5f, 1}, {-200, -780}, {360, 130},
                   answer(Result::Deferred), {blue, white, 48});
    Ui::MakeButton(window, "Fail", Ui::Tr("sandbox_store_fail"), {0.5f, 1}, {200, -780}, {360, 130},
                   answer(Result::Failed), {red, white, 48});
    Ui::MakeButton(window, "Cancel", Ui::Tr("sandbox_store_cancel"), {0.5f, 1}, {0, -940}, {500, 120},
                   answer(Result::Cancelled), {paperEdge, ink, 48});

    sheet->SetActive(false);
    // Placed on the canvas, so that it keeps updating while the sheet is hidden.
    canvas->AddComponent<SandboxPurchaseView>(store, sheet, product, price);
}
