#include "board/Field.h"

Field::Field(const LevelProfile& profile)
    : width(profile.width), height(profile.height), colorCount(profile.colorCount) {
    for (const SlotSettings& settings : *profile.slots) {
        if (index.contains(settings.position)) continue;
        index.emplace(settings.position, slots.size());
        slots.emplace_back(settings.position, settings.GetClone());
    }
}
