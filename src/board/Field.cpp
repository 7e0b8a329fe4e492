#include "board/Field.h"

Field::Field(const LevelProfile& profile)
    : width(profile.width), height(profile.height), colorCount(profile.colorCount) {
    for (const SlotSettings& settings : *profile.slots)
        if (index.emplace(settings.position, slots.size()).second)
            slots.emplace_back(settings.position, settings.GetClone());
}
