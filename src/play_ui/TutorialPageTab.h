#pragma once
#include "board/TutorialType.h"

// The tutorial pages. currentTutorial is the tutorial running now; NONE when none.
class TutorialPageTab {
public:
    static TutorialType currentTutorial;
};
