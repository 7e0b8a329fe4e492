#pragma once
#include <string>

// The page that presents a newly unlocked background ("UnlockBackground").
class ThemeBGSelector {
public:
    static std::string unlockbg;  // the background to present
};
