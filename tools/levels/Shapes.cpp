/*
 * Draws a named shape by testing every cell of a grid against a formula for that shape. DrawShape
 * works out shared measures for the cell, such as its distance from the centre and from the nearer
 * side, and one switch case combines them into on or off. Row 0 is the bottom, so v is negative in
 * the lower half. Slanted strokes go through NearLine, which gets the folded distance u instead of
 * x, so one line on the right half also draws its mirror image.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

int Mask::Count() const {
    // Counts the value 1 exactly, which is what Set stores for a cell that is on.
    return static_cast<int>(std::count(cells.begin(), cells.end(), 1));
}

std::string ShapeName(Shape shape) {
    // Indexed by the enum's value, so the names must stay in the order of Shape. A shape added
    // without a name would leave a null pointer at the end.
    static const char* names[kShapeCount] = {"block",   "diamond",   "disc",  "ring",   "target",  "plus",
                                             "saltire", "hourglass", "heart", "stairs", "checker", "columns",
                                             "A",       "H",         "I",     "M",      "O",       "T",
                                             "U",       "V",         "W",     "X",      "Y"};
    return names[static_cast<int>(shape)];
}

namespace {

// Within `stroke` cells of the line from (x0, y0) to (x1, y1), in cell centres.
bool NearLine(double x, double y, double x0, double y0, double x1, double y1, int stroke) {
    double dx = x1 - x0, dy = y1 - y0;
    double length2 = dx * dx + dy * dy;
    // t is the nearest point's position along the line, held to 0..1 so that the stroke ends at
    // its end points. A line of zero length is measured as a single point.
    double t = length2 == 0 ? 0 : std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0);
    double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
    // Stroke 1 gives a limit of 0.71, just above the 0.707 between a 45 degree line and the cells
    // beside it, so a diagonal stroke has no gaps at its corners.
    return std::sqrt(ex * ex + ey * ey) < 0.5 * stroke + 0.21;
}

}  // namespace

Mask DrawShape(Shape shape, int width, int height, int stroke) {
    Mask mask(width, height);
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    // At least 0.5, because a grid one cell wide or high has its centre at 0 and the shapes below
    // divide by these.
    const double a = std::max(cx, 0.5), b = std::max(cy, 0.5);
    const int top = height - 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distances from the centre and edges; using |u| keeps every shape mirror-symmetric.
            const double u = std::abs(x - cx), v = y - cy;
            const int edge = std::min(x, width - 1 - x);
            // An even width has no middle column, so the extra 1 takes in the two beside the
            // centre. Width 6, stroke 1: u is 0.5 there and 1 < 2 holds, while 1 < 1 would leave
            // the stem empty. midRow does the same for even heights.
            const bool stem = 2 * u < stroke + (width % 2 == 0 ? 1 : 0);
            const bool sides = edge < stroke;
            const bool midRow = std::abs(v) < 0.5 * stroke + (height % 2 == 0 ? 0.5 : 0);
            bool on = false;
            switch (shape) {
                case Shape::Block:
                    on = true;
                    break;
                case Shape::Diamond:
                    // The half cell added to each radius keeps the outermost cells: on a 7 by 7
                    // grid the side tip has 3 / 3.5, about 0.86, and is on.
                    on = u / (a + 0.5) + std::abs(v) / (b + 0.5) <= 1.0;
                    break;
                case Shape::Disc:
                    on = (u * u) / ((a + 0.5) * (a + 0.5)) + (v * v) / ((b + 0.5) * (b + 0.5)) <= 1.0;
                    break;
                case Shape::Ring:
                    on = sides || y < stroke || top - y < stroke;
                    break;
                case Shape::Target:
                    // A ring with a small block in the middle, one column wide for odd widths and
                    // two for even ones.
                    on = sides || y < stroke || top - y < stroke ||
                         (u <= 0.5 + (width % 2 == 0 ? 0.5 : 0) && std::abs(v) <= 1);
                    break;
                case Shape::Plus:
                    on = stem || midRow;
                    break;
                case Shape::Saltire:
                    // The difference is taken in fractions of the half width and half height, so
                    // the arms reach the corners of an oblong grid, then scaled back to cells to
                    // compare with the stroke.
                    on = std::abs(u / a - std::abs(v) / b) * std::min(a, b) < 0.5 * stroke + 0.3;
                    break;
                case Shape::Hourglass:
                    on = u / a <= std::abs(v) / b + 0.15;
                    break;
                case Shape::Heart: {
                    // Scales the grid to the heart curve tested below; the 0.3 * b term moves the
                    // curve down. As y grows upward, the lobes are at the top.
                    double px = u / (a + 0.5) * 1.25, py = (y - cy + 0.3 * b) / (b + 0.5) * 1.25;
                    double k = px * px + py * py - 1;
                    on = k * k * k - px * px * py * py * py <= 0;
                    break;
                }
                case Shape::Stairs:
                    // Integer division makes the steps. Width 7, height 8 gives 8 / 4 = 2 rows per
                    // step: the top two rows are full, the next two lose their outer columns, and
                    // the bottom two keep the centre alone. The inner max avoids a step height of
                    // 0 on low, wide grids.
                    on = edge >= (top - y) / std::max(1, height / std::max(1, (width + 1) / 2));
                    break;
                case Shape::Checker:
                    // Uses edge, not x, because alternating by x would break the mirror symmetry
                    // on even widths.
                    on = (edge + y) % 2 == 0;
                    break;
                case Shape::Columns:
                    on = edge % 2 == 0;
                    break;
                case Shape::LetterA:
                    on = NearLine(u, y, 0, top, a, 0, stroke) ||
                         (std::abs(v + 0.5) < 0.5 * stroke && u < a * 0.75);
                    break;
                case Shape::LetterH:
                    on = sides || midRow;
                    break;
                case Shape::LetterI:
                    on = stem || y < stroke || top - y < stroke;
                    break;
                case Shape::LetterM:
                    on = sides || NearLine(u, y, 0, cy, a, top, stroke);
                    break;
                case Shape::LetterO:
                    on = sides || y < stroke || top - y < stroke;
                    // Without its four corner cells the letter differs from Ring.
                    on = on && !(edge == 0 && (y == 0 || y == top));
                    break;
                case Shape::LetterT:
                    on = stem || top - y < stroke;
                    break;
                case Shape::LetterU:
                    on = sides || y < stroke;
                    break;
                case Shape::LetterV:
                    on = NearLine(u, y, 0, 0, a, top, stroke);
                    break;
                case Shape::LetterW:
                    on = sides || NearLine(u, y, 0, cy, a, 0, stroke);
                    break;
                case Shape::LetterX:
                    on = NearLine(u, y, 0, cy, a, 0, stroke) || NearLine(u, y, 0, cy, a, top, stroke);
                    break;
                case Shape::LetterY:
                    // Both halves include the centre row, so stem and arms meet on odd heights.
                    on = (y <= cy && stem) || (y >= cy && NearLine(u, y, 0, cy, a, top, stroke));
                    break;
            }
            mask.Set(x, y, on);
        }
    }
    return mask;
}
