#pragma once
#include "platform/engine/Image.h"

// The house-ad banner of the map: the picture of the entry on show, which opens the promoted
// game's link when tapped. The map makes its row only once a picture has loaded.
class InnerAd : public Component {
public:
    Image* imgBanner = nullptr;  // fitted into its rectangle, the picture's shape kept

    // The banner's tap.
    void GotoPromotion();

protected:
    void OnEnable() override;
};
