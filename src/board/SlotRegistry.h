#pragma once
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/BoardCoordinates.h"

class Slot;

// Every live tile by board place, iterating in insertion order (record order for a new board).
// Places of an ordinary board are looked up in a flat grid: the cover rule asks for several
// places per tile and must stay cheap on a full seven-floor board.
class SlotRegistry {
public:
    using Entry = std::pair<int3, Slot*>;

    Slot* Get(const int3& place) const;
    // Stores the tile under place; a place already taken keeps its position in the order.
    void Set(const int3& place, Slot* tile);
    bool Remove(const int3& place);
    void Clear();

    bool contains(const int3& place) const { return Get(place) != nullptr; }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    static constexpr int gridMin = -2, gridSpan = 20, gridFloors = 8;
    static int GridIndex(const int3& place);

    std::vector<Entry> entries;
    std::array<Slot*, gridFloors * gridSpan * gridSpan> grid{};
    std::unordered_map<int3, Slot*> outside;  // places beyond the grid
};
