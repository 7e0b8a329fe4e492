#include "board/Field.h"

#include <unordered_set>

Field::Field(const LevelProfile& profile)
    : width(profile.width), height(profile.height), colorCount(profile.colorCount) {
    std::unordered_set<int3> taken;
    for (const SlotSettings& settings : *profile.slots)
        if (taken.insert(settings.position).second)
            slots.emplace_back(settings.position, settings.GetClone());
}
