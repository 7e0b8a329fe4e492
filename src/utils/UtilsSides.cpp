#include "utils/Utils.h"

namespace Pellic::Utils {

const std::array<Side, 8> Utils::allSides = {Side::Top,    Side::TopRight,   Side::Right, Side::BottomRight,
                                             Side::Bottom, Side::BottomLeft, Side::Left,  Side::TopLeft};
const std::array<Side, 4> Utils::straightSides = {Side::Top, Side::Bottom, Side::Right, Side::Left};
const std::array<Side, 4> Utils::slantedSides = {Side::TopLeft, Side::TopRight, Side::BottomRight,
                                                 Side::BottomLeft};
const std::array<Side, 2> Utils::crossSides = {Side::Top, Side::Right};

int3 Utils::SideFloor(UpDown updown, const int3& coord, Side side) {
    bool odd = coord.floor % 2 != 0;
    int dx = 0, dy = 0;
    switch (side) {
        case Side::TopRight:
            dx = odd ? 1 : 0;
            dy = odd ? 1 : 0;
            break;
        case Side::TopLeft:
            dx = odd ? 0 : -1;
            dy = odd ? 1 : 0;
            break;
        case Side::BottomRight:
            dx = odd ? 1 : 0;
            dy = odd ? 0 : -1;
            break;
        case Side::BottomLeft:
            dx = odd ? 0 : -1;
            dy = odd ? 0 : -1;
            break;
        default:
            // Not a diagonal: the place (0, 0) of the next floor, as the table has it.
            return {coord.floor + (updown == UpDown::Up ? 1 : -1), 0, 0};
    }
    return {coord.floor + (updown == UpDown::Up ? 1 : -1), coord.x + dx, coord.y + dy};
}

}  // namespace Pellic::Utils
