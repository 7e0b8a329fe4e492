#pragma once
#include "utils/EnumCommon.h"

// The tutorial a level starts with; NONE plays the level on the normal field.
enum class TutorialType {
    NONE = 0,
    MATCH_BASIC = 1,
    BOOSTER_REDO = 2,
    BOOSTER_HINT = 3,
    BOOSTER_SHUFFLE = 4
};

template <>
struct Pellic::Utils::EnumMembers<TutorialType> {
    static constexpr std::pair<TutorialType, const char*> list[] = {
        {TutorialType::NONE, "NONE"},
        {TutorialType::MATCH_BASIC, "MATCH_BASIC"},
        {TutorialType::BOOSTER_REDO, "BOOSTER_REDO"},
        {TutorialType::BOOSTER_HINT, "BOOSTER_HINT"},
        {TutorialType::BOOSTER_SHUFFLE, "BOOSTER_SHUFFLE"},
    };
};
