/*
 * Deals colours to a level's tiles, works out which tiles cover which, and plays taps against that
 * structure. DealColours and BoardLayout both number tiles by their position in FieldTiles, which
 * is what lets the colour list and the layout be passed together to Simulation. The layout stays
 * fixed, while each Simulation starts from its coverer counts and lowers them as tiles leave the
 * board. A tile becomes free when its count reaches 0.
 */
#include "Simulation.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// In C++ a remainder keeps the sign of the value, so the modulus is added back: -1 with 30 gives
// 29, a valid index.
int Wrap(int value, int modulus) {
    return ((value % modulus) + modulus) % modulus;
}

// The engine's generator (xorshift128 with its seeding), so a shuffle here permutes as the game's does.
class EngineGenerator {
public:
    explicit EngineGenerator(int seed) {
        s0 = static_cast<uint32_t>(seed);
        // Unsigned arithmetic wraps at 32 bits, as the recurrence needs. Even seed 0 gives s1 = 1,
        // so the state is never all zero, from which the generator could not get away.
        s1 = s0 * 1812433253u + 1;
        s2 = s1 * 1812433253u + 1;
        s3 = s2 * 1812433253u + 1;
    }
    int Range(int maxExclusive) {
        // Returns without advancing the state, so an empty range uses up no random number.
        if (maxExclusive <= 0) return 0;
        uint32_t t = s0 ^ (s0 << 11);
        s0 = s1;
        s1 = s2;
        s2 = s3;
        s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
        return static_cast<int>(s3 % static_cast<uint32_t>(maxExclusive));
    }

private:
    uint32_t s0, s1, s2, s3;
};

using PlaceKey = std::tuple<int, int, int>;
// Gives places an ordering for use as map keys, since TilePlace itself defines only equality.
PlaceKey Key(const TilePlace& p) {
    return {p.floor, p.x, p.y};
}

// The place diagonally above (floor + 1) on each side, in the order the cover rule walks them:
// top-left, top-right, bottom-right, bottom-left. Odd floors sit half a cell up and right.
std::array<TilePlace, 4> DiagonalsAbove(const TilePlace& p) {
    // For floor 0, x 2, y 3 the places are x 1 and 2 with y 3 and 2 on floor 1. For an odd floor
    // the same four lie at x and x + 1, y and y + 1.
    if (p.floor % 2 == 0)
        return {{{p.floor + 1, p.x - 1, p.y},
                 {p.floor + 1, p.x, p.y},
                 {p.floor + 1, p.x, p.y - 1},
                 {p.floor + 1, p.x - 1, p.y - 1}}};
    return {{{p.floor + 1, p.x, p.y + 1},
             {p.floor + 1, p.x + 1, p.y + 1},
             {p.floor + 1, p.x + 1, p.y},
             {p.floor + 1, p.x, p.y}}};
}

}  // namespace

int DealtColourCount(const LevelRecord& level, std::span<const int> balance) {
    // A positive color_count is returned as it stands; the limits below apply to the derived
    // count.
    if (level.colorCount > 0) return level.colorCount;
    int tiles = static_cast<int>(FieldTiles(level).size());
    int perColour =
        balance.empty()
            ? 0
            : balance[static_cast<size_t>(Wrap(level.number - 1, static_cast<int>(balance.size())))];
    // 60 tiles at 9 per colour give 6 colours. An empty table or a zero entry avoids the division
    // and ends at the minimum of 3.
    int n = perColour == 0 ? 0 : tiles / perColour;
    return std::clamp(n, 3, kPaletteSize);
}

void EngineShuffle(std::vector<int>& list, int start, int end, int second) {
    // Seeded anew on each call, so the same second and length always give the same permutation.
    EngineGenerator generator(second);
    int n = end - start;
    while (n > 1) {
        int r = generator.Range(n);
        --n;
        std::swap(list[static_cast<size_t>(start + r)], list[static_cast<size_t>(start + n)]);
    }
}

std::vector<int> DealColours(const LevelRecord& level, DealSeed seed, std::span<const int> balance) {
    auto tiles = FieldTiles(level);
    int n = DealtColourCount(level, balance);
    int d = seed.paletteOffset;
    std::vector<int> entries;
    // Builds threes in cycling order: with 4 colours, tiles 0 to 2 get d, 3 to 5 get d + 1, and 12
    // to 14 get d again. Values may pass the palette size here and are wrapped at the end.
    entries.reserve(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        entries.push_back(d + static_cast<int>((i / 3) % static_cast<size_t>(n)));

    std::vector<size_t> freeTiles;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].color_id == 0) {
            freeTiles.push_back(i);
            continue;
        }
        // A fixed tile uses up one entry of its colour, the first found, so that the colour's
        // total stays the same. With d = 5 and color_id 3 that is a 7. If none is left, nothing is
        // removed.
        auto found = std::find(entries.begin(), entries.end(), d + tiles[i].color_id - 1);
        if (found != entries.end()) entries.erase(found);
    }

    // Each floor's free tiles take the next stretch of the list, shuffled among themselves.
    int used = 0;
    for (int floor = 0; floor < level.floors; ++floor) {
        int count = 0;
        for (size_t i : freeTiles)
            if (tiles[i].place.floor == floor) ++count;
        // Every floor is shuffled with the same second, so floors with equally many free tiles
        // have their stretches permuted alike.
        EngineShuffle(entries, used, used + count, seed.clockSecond);
        used += count;
    }

    std::vector<int> colours(tiles.size());
    // There are enough entries: the list starts with one per tile, and each fixed tile removed at
    // most one.
    for (size_t k = 0; k < freeTiles.size(); ++k) colours[freeTiles[k]] = Wrap(entries[k], kPaletteSize);
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].color_id != 0) colours[i] = Wrap(d + tiles[i].color_id - 1, kPaletteSize);
    return colours;
}

BoardLayout::BoardLayout(const LevelRecord& level) {
    std::map<PlaceKey, int> index;
    for (const auto& tile : FieldTiles(level)) {
        index[Key(tile.place)] = static_cast<int>(places.size());
        places.push_back(tile.place);
    }
    covered.resize(places.size());
    coverers.assign(places.size(), 0);
    // Records a cover in both directions, the list of tiles below and the count of tiles above,
    // which must agree for the counts to reach 0 during play. Places without a tile are ignored.
    auto coverBy = [&](int tile, const TilePlace& above) {
        if (auto it = index.find(Key(above)); it != index.end()) {
            covered[static_cast<size_t>(it->second)].push_back(tile);
            ++coverers[static_cast<size_t>(tile)];
        }
    };
    // The rule looks no higher than the level's top floor; above the highest tile there is nothing.
    int limit = 0;
    for (const auto& p : places) limit = std::max(limit, p.floor);
    limit = std::min(limit, level.floors);
    for (int tile = 0; tile < TileCount(); ++tile) {
        const TilePlace& p = places[static_cast<size_t>(tile)];
        if (p.floor >= limit) continue;
        // Diagonal columns from the floor above, then the straight column from two floors up.
        for (TilePlace above : DiagonalsAbove(p))
            for (; above.floor <= limit && above.floor < level.floors; above.floor += 2) coverBy(tile, above);
        // Floors two apart line up, so each column climbs in steps of 2. With floors 0 to 3
        // filled, a tile on floor 0 looks diagonally at floors 1 and 3 and straight up at floor 2.
        // No place lies in two columns, so a coverer is counted once.
        for (TilePlace above{p.floor + 2, p.x, p.y}; above.floor <= limit && above.floor < level.floors;
             above.floor += 2)
            coverBy(tile, above);
    }
}

std::optional<int> BoardLayout::TileAt(const TilePlace& place) const {
    for (int tile = 0; tile < TileCount(); ++tile)
        if (places[static_cast<size_t>(tile)] == place) return tile;
    return std::nullopt;
}

Simulation::Simulation(const BoardLayout& layout, std::vector<int> colours)
    : layout(&layout), colours(std::move(colours)), onBoard(static_cast<size_t>(layout.TileCount()), true) {
    covering.resize(static_cast<size_t>(layout.TileCount()));
    for (int tile = 0; tile < layout.TileCount(); ++tile)
        covering[static_cast<size_t>(tile)] = layout.CovererCount(tile);
    boardCount = layout.TileCount();
    // A level without tiles is won before the first tap, since Tap would never get to set the
    // state.
    if (boardCount == 0) state = PlayState::Won;
}

int Simulation::WouldFree(int tile) const {
    int freed = 0;
    // A count of 1 means that the given tile is the last one covering it, which holds only while
    // that tile is still on the board.
    for (int below : layout->Covered(tile))
        if (onBoard[static_cast<size_t>(below)] && covering[static_cast<size_t>(below)] == 1) ++freed;
    return freed;
}

TapResult Simulation::Tap(int tile) {
    TapResult result;
    result.state = state;
    // The range tests must come before IsFree, which indexes without checking. A refused tap still
    // reports the current state, set just above.
    if (state != PlayState::Playing || tile < 0 || tile >= layout->TileCount() || !IsFree(tile) ||
        static_cast<int>(tray.size()) >= kTraySize)
        return result;
    result.accepted = true;
    onBoard[static_cast<size_t>(tile)] = false;
    --boardCount;
    // Lowers the count for every tile beneath, not just the nearest, to match how the layout
    // counted them.
    for (int below : layout->Covered(tile)) --covering[static_cast<size_t>(below)];

    // Right after the last tile of the same colour, or at the end.
    int colour = Colour(tile);
    int index = static_cast<int>(tray.size());
    for (int i = static_cast<int>(tray.size()) - 1; i >= 0; --i)
        if (Colour(tray[static_cast<size_t>(i)]) == colour) {
            index = i + 1;
            break;
        }
    tray.insert(tray.begin() + index, tile);
    ++trayColours[static_cast<size_t>(colour)];
    result.trayIndex = index;

    // A colour's tiles sit side by side, so a third one completes the only possible run.
    if (trayColours[static_cast<size_t>(colour)] == 3) {
        // index is where the third tile landed, so its run is index - 2 to index. With red, red,
        // blue in the tray, a red lands at 2, entries 0 to 2 go and blue remains. trayIndex keeps
        // the landing position from before the clear.
        tray.erase(tray.begin() + index - 2, tray.begin() + index + 1);
        trayColours[static_cast<size_t>(colour)] = 0;
        result.cleared = true;
    }
    // Tested after clearing, so a seventh tile that completes a three leaves four and play goes
    // on. A full tray loses even if the board is now empty; fewer tiles left over on an empty
    // board count as Stuck.
    if (static_cast<int>(tray.size()) >= kTraySize)
        state = PlayState::Lost;
    else if (boardCount == 0)
        state = tray.empty() ? PlayState::Won : PlayState::Stuck;
    result.state = state;
    return result;
}
