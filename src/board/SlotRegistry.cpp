/*
 * Maps board places to tiles, keeping a list in insertion order for iteration beside a fixed grid
 * for quick lookup, with a map for places beyond the grid. Set and Remove must change the list and
 * the lookup together. The registry never deletes a tile.
 */
#include "board/SlotRegistry.h"

#include <algorithm>

// Returns -1 off the grid, which sends callers to the outside map.
int SlotRegistry::GridIndex(const int3& p) {
    int x = p.x - gridMin, y = p.y - gridMin;
    if (p.floor < 0 || p.floor >= gridFloors || x < 0 || x >= gridSpan || y < 0 || y >= gridSpan) return -1;
    return (p.floor * gridSpan + y) * gridSpan + x;
}

Slot* SlotRegistry::Get(const int3& place) const {
    int i = GridIndex(place);
    if (i >= 0) return grid[static_cast<size_t>(i)];
    if (outside.empty()) return nullptr;
    auto found = outside.find(place);
    return found == outside.end() ? nullptr : found->second;
}

void SlotRegistry::Set(const int3& place, Slot* tile) {
    // Replacing a tile keeps its position in the iteration order. A null tile would read as an
    // empty place.
    if (Get(place))
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.first == place;
        })->second = tile;
    else
        entries.emplace_back(place, tile);
    int i = GridIndex(place);
    if (i >= 0)
        grid[static_cast<size_t>(i)] = tile;
    else
        outside[place] = tile;
}

bool SlotRegistry::Remove(const int3& place) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == place; });
    if (it == entries.end()) return false;
    entries.erase(it);
    int i = GridIndex(place);
    if (i >= 0)
        grid[static_cast<size_t>(i)] = nullptr;
    else
        outside.erase(place);
    return true;
}

void SlotRegistry::Clear() {
    entries.clear();
    grid.fill(nullptr);
    outside.clear();
}
