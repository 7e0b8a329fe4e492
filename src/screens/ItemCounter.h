#pragma once

// The labels that show an item count. Every change of an inventory count calls RefreshAll so that
// the labels and their masks redraw; the widgets themselves arrive with the settings screen.
class ItemCounter {
public:
    static void RefreshAll() {}
};
