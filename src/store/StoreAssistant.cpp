#include "store/StoreAssistant.h"

#include "profile/ProfileAssistant.h"
#include "screens/UIAssistant.h"

bool StoreAssistant::CanPurchase(int price) {
    if (ProfileAssistant::main && ProfileAssistant::main->local_profile["coins"] >= price) return true;
    if (UIAssistant::main) UIAssistant::main->StackPage("StoreCoin", true);
    return false;
}
