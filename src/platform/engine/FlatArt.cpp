/*
 * Reads a subset of SVG into flat shapes, then paints any element that has an id into a picture of
 * its own. Parse walks the tags twice: gradients are gathered first, so a shape can use one
 * written after it, and then shapes are added while a stack carries transform, opacity and fill
 * down from the groups. Curves become points and transforms are applied at this stage, so a stored
 * shape is polygons in document units. Each shape also lists the indices of the named elements it
 * belongs to. Bounds and Paint select shapes by that list and leave the art unchanged.
 */
#include "platform/engine/FlatArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/engine/SvgTags.h"

namespace {

// x' = a x + c y + e, y' = b x + d y + f, as SVG writes a matrix.
struct Affine {
    // The defaults are the identity, so an element with no transform leaves its points where they
    // are.
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vector2 operator()(Vector2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This after o.
    Affine operator*(const Affine& o) const {
        // The right-hand side acts on the point first. A translation by 10 times a scale of 2
        // takes x = 3 to 6 and then to 16.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
};

// Numbers of an attribute in turn, separated by spaces or commas.
struct Numbers {
    const char* at;
    const char* end;
    // Keeps pointers into the text without copying it, so the string must outlive this reader; a
    // temporary would leave them dangling.
    explicit Numbers(const std::string& text) : at(text.c_str()), end(text.c_str() + text.size()) {}
    void Skip() {
        while (at < end && (std::isspace(static_cast<unsigned char>(*at)) || *at == ',')) ++at;
    }
    // Looks at the first character only. That turns away words such as "nan" and "inf", which
    // strtof would accept as numbers.
    bool More() {
        Skip();
        return at < end && (std::isdigit(static_cast<unsigned char>(*at)) || *at == '-' || *at == '+' || *at == '.');
    }
    // Each call moves forward or jumps to the end, so a loop on More() comes to a stop. Signs and
    // points can separate numbers too: "1-2" reads as 1 and -2. At the end of the text it returns
    // 0.
    float Next() {
        Skip();
        char* stop = nullptr;
        float v = std::strtof(at, &stop);
        if (stop == at) {
            at = end;  // not a number: the rest is not read
            return 0;
        }
        at = stop;
        return std::isfinite(v) ? v : 0;  // "nan", "1e99": nothing to draw with
    }
};

// Whatever follows the first number is ignored, so "12px" gives 12. A missing attribute, or one
// that doesn't begin like a number, gives the fallback.
float Number(const std::map<std::string, std::string>& attributes, const std::string& key, float otherwise = 0) {
    auto it = attributes.find(key);
    if (it == attributes.end()) return otherwise;
    Numbers n(it->second);
    return n.More() ? n.Next() : otherwise;
}

// A fraction as stops and gradient lines give it: "0.4" or "40%".
float Fraction(const std::string& text, float otherwise) {
    // Values outside 0 to 1 pass through: "150%" gives 1.5.
    if (text.empty()) return otherwise;
    char* stop = nullptr;
    float v = std::strtof(text.c_str(), &stop);
    if (stop == text.c_str()) return otherwise;
    return *stop == '%' ? v / 100 : v;
}

std::optional<Color> ParseColour(std::string text) {
    text.erase(0, text.find_first_not_of(" \t"));
    // For text of blanks only, the first erase empties it, and here npos + 1 wraps round to 0, so
    // this erase stays in range.
    text.erase(text.find_last_not_of(" \t") + 1);
    if (text == "white") return Color::white();
    if (text == "black") return Color{0, 0, 0, 1};
    // The short form doubles each digit, so "#1af" becomes "#11aaff" and goes on to the test for
    // the long form.
    if (text.size() == 4 && text[0] == '#') text = std::string("#") + text[1] + text[1] + text[2] + text[2] + text[3] + text[3];
    if (text.size() == 7 && text[0] == '#') {
        char* stop = nullptr;
        unsigned long v = std::strtoul(text.c_str() + 1, &stop, 16);
        // Reading must have reached the end of the text; "#12345g" stops at the g and gives no
        // colour.
        if (*stop == 0) return Color::Hex(static_cast<uint32_t>(v));
    }
    return std::nullopt;
}

// Multiplies the functions in the order written, so the last one acts on a point first. An unknown
// name or a wrong count of arguments leaves that step as the identity.
Affine ParseTransform(const std::string& text) {
    Affine total;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('(', i), close = text.find(')', i);
        // Without a complete pair of brackets ahead, reading ends and the steps gathered so far
        // are kept.
        if (open == std::string::npos || close == std::string::npos || close < open) break;
        std::string name = text.substr(i, open - i);
        name.erase(0, name.find_first_not_of(" \t,"));
        name.erase(name.find_last_not_of(" \t") + 1);
        // Kept in a variable of its own because the number reader points into it.
        const std::string arguments = text.substr(open + 1, close - open - 1);
        Numbers n(arguments);
        std::vector<float> v;
        while (n.More()) v.push_back(n.Next());
        Affine t;
        if (name == "translate" && !v.empty()) {
            t.e = v[0];
            t.f = v.size() > 1 ? v[1] : 0;
        } else if (name == "scale" && !v.empty()) {
            t.a = v[0];
            // A single factor scales both axes, whereas a single distance in translate moves x
            // only.
            t.d = v.size() > 1 ? v[1] : v[0];
        } else if (name == "rotate" && !v.empty()) {
            float r = v[0] * Mathf::PI / 180, cs = std::cos(r), sn = std::sin(r);
            Affine turn{cs, sn, -sn, cs, 0, 0};
            // Moves the centre to the origin, turns, and moves it back: rotate(90 10 0) takes (12,
            // 0) to (2, 0), then (0, 2), then (10, 2).
            if (v.size() >= 3)
                t = Affine{1, 0, 0, 1, v[1], v[2]} * turn * Affine{1, 0, 0, 1, -v[1], -v[2]};
            else
                t = turn;
        } else if (name == "matrix" && v.size() == 6) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        }
        total = total * t;
        i = close + 1;
    }
    return total;
}

// "fill:#fff;opacity:0.5" read as attributes of their own.
void MergeStyle(std::map<std::string, std::string>& attributes) {
    // Style entries are written over attributes of the same name, so the style wins. Pieces with
    // no colon are skipped.
    auto it = attributes.find("style");
    if (it == attributes.end()) return;
    std::stringstream parts(it->second);
    std::string part;
    while (std::getline(parts, part, ';')) {
        size_t colon = part.find(':');
        if (colon == std::string::npos) continue;
        std::string key = part.substr(0, colon), value = part.substr(colon + 1);
        key.erase(0, key.find_first_not_of(' '));
        key.erase(key.find_last_not_of(' ') + 1);
        attributes[key] = value;
    }
}

// The points of a curve from p0 through its control points, p0 left out; enough of them that
// the art stays round when it is drawn at about one pixel per document unit.
void Cubic(std::vector<Vector2>& out, Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3) {
    // The path through the control points is at least as long as the curve, so it serves to choose
    // the number of lines: one for about 4 units, from 4 to 64. A length of 100 gives 25 lines.
    // The length is taken before any transform of the element.
    float length = (p1 - p0).magnitude() + (p2 - p1).magnitude() + (p3 - p2).magnitude();
    int n = static_cast<int>(std::clamp(length / 4, 4.f, 64.f));
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / n, u = 1 - t;
        // At the last step u is 0 and only p3 is left, so the curve ends on its end point and the
        // next segment joins it.
        out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
}

void Quadratic(std::vector<Vector2>& out, Vector2 p0, Vector2 p1, Vector2 p2) {
    // The same curve written as a cubic: each new control point lies two thirds of the way from an
    // end to the single one. Along one axis, 0, 3, 6 becomes 0, 2, 4, 6.
    Cubic(out, p0, p0 + (p1 - p0) * (2.f / 3), p2 + (p1 - p2) * (2.f / 3), p2);
}

// Each round of the loop handles one command with one set of its numbers. When numbers follow
// instead of a letter, the last command repeats. Text that can't be read ends the loop, and the
// contours found before it are kept.
std::vector<std::vector<Vector2>> ParsePath(const std::string& d) {
    std::vector<std::vector<Vector2>> contours;
    Vector2 at, start, lastControl;
    char last = 0;
    const char* end = d.c_str() + d.size();
    char command = 0;
    // A drawing command that comes before any move starts a contour at the current point.
    auto contour = [&]() -> std::vector<Vector2>& {
        if (contours.empty()) contours.push_back({at});
        return contours.back();
    };
    Numbers n(d);
    while (true) {
        n.Skip();
        if (n.at >= end) break;
        if (std::isalpha(static_cast<unsigned char>(*n.at))) {
            command = *n.at++;
        } else if (!command || !n.More()) {
            break;  // a number with no command before it, or something unreadable
        }
        const bool rel = std::islower(static_cast<unsigned char>(command));
        // Copied before the command changes the current point, so all the points of a relative
        // curve are measured from where the curve begins.
        const Vector2 base = rel ? at : Vector2{0, 0};
        auto point = [&] {
            // Separate statements keep the order fixed: x is read before y.
            float x = n.Next();
            float y = n.Next();
            return base + Vector2{x, y};
        };
        switch (std::toupper(static_cast<unsigned char>(command))) {
        case 'M':
            at = start = point();
            // The contour starts with the moved-to point, since the drawing commands add only
            // their end points.
            contours.push_back({at});
            command = rel ? 'l' : 'L';  // more pairs are lines
            break;
        case 'L':
            at = point();
            contour().push_back(at);
            break;
        case 'H':
            at.x = (rel ? at.x : 0) + n.Next();
            contour().push_back(at);
            break;
        case 'V':
            at.y = (rel ? at.y : 0) + n.Next();
            contour().push_back(at);
            break;
        case 'C': {
            Vector2 c1 = point(), c2 = point(), to = point();
            Cubic(contour(), at, c1, c2, to);
            lastControl = c2;
            at = to;
            break;
        }
        case 'S': {
            // Mirrors the last control point about the current point to keep the join smooth: at
            // (10, 0) with the last control at (8, 3), this one is (12, -3). After any other
            // command there is nothing to mirror, and the current point is used.
            Vector2 c1 = (last == 'C' || last == 'S') ? at * 2 - lastControl : at;
            Vector2 c2 = point(), to = point();
            Cubic(contour(), at, c1, c2, to);
            lastControl = c2;
            at = to;
            break;
        }
        case 'Q': {
            Vector2 c = point(), to = point();
            Quadratic(contour(), at, c, to);
            lastControl = c;
            at = to;
            break;
        }
        case 'T': {
            Vector2 c = (last == 'Q' || last == 'T') ? at * 2 - lastControl : at;
            Vector2 to = point();
            Quadratic(contour(), at, c, to);
            // The mirrored point is stored as well, so a run of T commands keeps mirroring from
            // one to the next.
            lastControl = c;
            at = to;
            break;
        }
        case 'A': {  // not drawn as an arc: a straight line to its end
            // The radii, the rotation and the two flags are read and dropped, so that the next
            // pair is the end point.
            for (int k = 0; k < 5; ++k) n.Next();
            at = point();
            contour().push_back(at);
            break;
        }
        case 'Z':
            at = start;
            // Drawing may go on after a close without a move, from the start of the closed
            // contour. If nothing follows, this single point is removed at the end.
            contours.push_back({at});
            break;
        default:
            // An unknown letter ends the reading, because the count of numbers belonging to it
            // isn't known.
            n.at = end;
        }
        last = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        // A close takes no numbers, so repeating it on a number after it would never advance. With
        // no command set, the loop ends there instead.
        if (last == 'Z') command = 0;
    }
    // Fewer than three points enclose no area. This also drops the single points left by closes
    // and by moves that nothing followed.
    std::erase_if(contours, [](const auto& c) { return c.size() < 3; });
    return contours;
}

std::vector<Vector2> Ellipse(float cx, float cy, float rx, float ry) {
    std::vector<Vector2> points;
    // One point per unit of the larger radius, from 16 to 128: a radius of 50 gets 50 points. The
    // first point isn't repeated at the end, as Paint joins the last point to it.
    int n = static_cast<int>(std::clamp(std::max(rx, ry), 16.f, 128.f));
    for (int i = 0; i < n; ++i) {
        float t = 2 * Mathf::PI * static_cast<float>(i) / n;
        points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return points;
}

std::vector<Vector2> RoundedRect(float x, float y, float w, float h, float rx, float ry) {
    // Two corners can't take more than the whole side: with a width of 10, a radius of 8 becomes
    // 5.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    if (rx <= 0 || ry <= 0) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    std::vector<Vector2> points;
    const Vector2 corners[] = {{x + w - rx, y + ry}, {x + w - rx, y + h - ry}, {x + rx, y + h - ry}, {x + rx, y + ry}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 8; ++i) {
            // The first corner runs from -90 to 0 degrees, and each next one starts where the last
            // stopped. The straight sides come from joining the last point of one corner to the
            // first of the next.
            float t = (static_cast<float>(c) - 1 + i / 8.f) * Mathf::PI / 2;  // from the top right, clockwise
            points.push_back({corners[c].x + rx * std::cos(t), corners[c].y + ry * std::sin(t)});
        }
    return points;
}

}  // namespace

// Reads the document: the gradients first, then the shapes with the groups around them.
struct FlatArtReader {
    // What one open element hands to its children, with everything from the elements around it
    // already combined.
    struct Open {
        Affine transform;
        float opacity = 1;
        std::map<std::string, std::string> inherited;  // fill, fill-opacity, fill-rule
        // Index into the art's names, or -1 for an element that has no name there.
        int element = -1;
        // Set inside definitions: shapes there aren't painted, and ids there aren't listed.
        bool defs = false;
    };

    static bool Read(FlatArt& art, const std::string& text, std::string& error) {
        const std::vector<SvgTag> tags = ReadSvgTags(text);
        std::map<std::string, FlatArt::Fill> gradients;
        std::string gradient;  // the one whose stops are being read
        for (const SvgTag& tag : tags) {
            if (tag.name == "linearGradient" && !tag.closing) {
                auto id = tag.attributes.find("id");
                // Without an id no fill can refer to the gradient. The name stays empty, and its
                // stops are passed over.
                gradient = id == tag.attributes.end() ? "" : id->second;
                auto value = [&](const char* key, float otherwise) {
                    auto it = tag.attributes.find(key);
                    return it == tag.attributes.end() ? otherwise : Fraction(it->second, otherwise);
                };
                FlatArt::Fill fill;
                // With no line given, the gradient runs from left to right across the shape's box,
                // from (0, 0) to (1, 0).
                fill.from = {value("x1", 0), value("y1", 0)};
                fill.to = {value("x2", 1), value("y2", 0)};
                if (!gradient.empty()) gradients[gradient] = fill;
                // A self-closing gradient has no closing tag to end it, so it's ended here, before
                // a later stop could be added to it.
                if (tag.selfClosing) gradient.clear();
            } else if (tag.name == "linearGradient") {
                gradient.clear();
            } else if (tag.name == "stop" && !gradient.empty()) {
                auto attributes = tag.attributes;
                MergeStyle(attributes);
                auto offset = attributes.find("offset");
                auto colour = attributes.find("stop-color");
                // A stop with a missing or unreadable colour is opaque black.
                Color c = colour != attributes.end() ? ParseColour(colour->second).value_or(Color{0, 0, 0, 1})
                                                     : Color{0, 0, 0, 1};
                auto opacity = attributes.find("stop-opacity");
                if (opacity != attributes.end()) c.a = Fraction(opacity->second, 1);
                gradients[gradient].stops.push_back(
                    {std::clamp(offset == attributes.end() ? 0.f : Fraction(offset->second, 0), 0.f, 1.f), c});
            }
        }

        std::vector<Open> open{Open{}};
        // Black is the fill when none is given. This entry also guarantees that AddShape finds a
        // fill on every level, since the levels are copies of this one.
        open.back().inherited["fill"] = "black";
        for (const SvgTag& tag : tags) {
            if (tag.closing) {
                // The bottom level stays even when there are more closing tags than opening ones,
                // because the code below relies on open.back().
                if (open.size() > 1) open.pop_back();
                continue;
            }
            auto attributes = tag.attributes;
            MergeStyle(attributes);
            if (tag.name == "svg") {
                art.documentSize = {Number(attributes, "width"), Number(attributes, "height")};
                if (auto box = attributes.find("viewBox"); box != attributes.end()) {
                    Numbers v(box->second);
                    float x = v.Next(), y = v.Next(), w = v.Next(), h = v.Next();
                    if (w > 0 && h > 0) {
                        if (art.documentSize.x <= 0) art.documentSize = {w, h};
                        // Moves the corner of the view box to the origin and then stretches the
                        // box to the document size. With a size of 200 by 100 and a box of "10 10
                        // 100 50", the point (110, 60) lands on (200, 100). It's set on the
                        // enclosing level so that the copy taken below carries it.
                        open.back().transform = Affine{art.documentSize.x / w, 0, 0, art.documentSize.y / h, 0, 0} *
                                                Affine{1, 0, 0, 1, -x, -y};
                    }
                }
            }
            Open state = open.back();
            // The parent's index is already on the stack; keeping it in the copy would list the
            // parent twice as an owner.
            state.element = -1;
            state.defs = state.defs || tag.name == "defs" || tag.name == "linearGradient" ||
                         tag.name == "radialGradient" || tag.name == "clipPath";
            if (auto t = attributes.find("transform"); t != attributes.end())
                state.transform = state.transform * ParseTransform(t->second);
            state.opacity *= std::clamp(Number(attributes, "opacity", 1), 0.f, 1.f);
            for (const char* key : {"fill", "fill-opacity", "fill-rule"})
                if (auto it = attributes.find(key); it != attributes.end()) state.inherited[key] = it->second;
            if (auto id = attributes.find("id"); id != attributes.end() && !state.defs && tag.name != "svg") {
                // Ids may repeat: each gets its own index, and Bounds and Paint use the first that
                // matches.
                state.element = static_cast<int>(art.names.size());
                art.names.push_back(id->second);
            }
            if (!state.defs) AddShape(art, tag.name, attributes, state, open, gradients);
            // Pushed after the shape is added, so that AddShape sees only the elements around it.
            // Shapes with a separate closing tag are pushed too, or that tag would close their
            // group.
            if (!tag.selfClosing) open.push_back(state);
        }
        if (art.documentSize.x <= 0 || art.documentSize.y <= 0) {
            error = "the document has no size";
            return false;
        }
        if (art.shapes.empty()) {
            error = "no shape to paint";
            return false;
        }
        return true;
    }

    // Adds one shape, or nothing when the tag isn't a shape, has no area to fill, or has a fill
    // that can't be used.
    static void AddShape(FlatArt& art, const std::string& name, const std::map<std::string, std::string>& a,
                         const Open& state, const std::vector<Open>& open,
                         const std::map<std::string, FlatArt::Fill>& gradients) {
        std::vector<std::vector<Vector2>> contours;
        if (name == "path") {
            auto d = a.find("d");
            if (d != a.end()) contours = ParsePath(d->second);
        } else if (name == "rect") {
            float rx = Number(a, "rx", -1), ry = Number(a, "ry", -1);
            // -1 marks a radius that wasn't given. One radius alone serves for both, and with
            // neither the corners are square.
            if (rx < 0) rx = std::max(0.f, ry);
            if (ry < 0) ry = rx;
            contours.push_back(RoundedRect(Number(a, "x"), Number(a, "y"), Number(a, "width"), Number(a, "height"), rx, ry));
            if (Number(a, "width") <= 0 || Number(a, "height") <= 0) contours.clear();
        } else if (name == "circle") {
            float r = Number(a, "r");
            if (r > 0) contours.push_back(Ellipse(Number(a, "cx"), Number(a, "cy"), r, r));
        } else if (name == "ellipse") {
            float rx = Number(a, "rx"), ry = Number(a, "ry");
            if (rx > 0 && ry > 0) contours.push_back(Ellipse(Number(a, "cx"), Number(a, "cy"), rx, ry));
        } else if (name == "polygon" || name == "polyline") {
            auto points = a.find("points");
            if (points != a.end()) {
                Numbers n(points->second);
                std::vector<Vector2> contour;
                while (n.More()) {
                    float x = n.Next();
                    contour.push_back({x, n.Next()});
                }
                if (contour.size() >= 3) contours.push_back(std::move(contour));
            }
        }
        if (contours.empty()) return;
        const std::string fill = state.inherited.at("fill");
        FlatArt::Shape shape;
        if (fill.rfind("url(#", 0) == 0) {
            // Takes the id out of the brackets: in "url(#g1)" the closing one is at 7, so 2
            // characters are read from place 5, "g1".
            auto it = gradients.find(fill.substr(5, fill.find(')') - 5));
            // A gradient that wasn't gathered, such as a radial one, or one with no stops leaves
            // the shape out. GradientAt relies on there being at least one stop.
            if (it == gradients.end() || it->second.stops.empty()) return;
            shape.fill = it->second;
            // GradientAt searches the stops in rising order of offset. Only the shape's own copy
            // is sorted.
            std::sort(shape.fill.stops.begin(), shape.fill.stops.end(),
                      [](const auto& x, const auto& y) { return x.offset < y.offset; });
        } else {
            std::optional<Color> colour = ParseColour(fill);
            if (!colour) return;  // "none", or what is not read
            shape.fill.colour = *colour;
        }
        auto get = [&](const char* key) {
            auto it = state.inherited.find(key);
            return it == state.inherited.end() ? std::string() : it->second;
        };
        // Opacities multiply: a group at 0.5 and a fill opacity of 0.5 give 0.25.
        shape.opacity = state.opacity * std::clamp(Fraction(get("fill-opacity"), 1), 0.f, 1.f);
        shape.evenOdd = get("fill-rule") == "evenodd";
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (auto& contour : contours)
            for (Vector2& p : contour) {
                // Points are moved into document units in place, before they're measured, so
                // contours and bounds share the same units.
                p = state.transform(p);
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        shape.contours = std::move(contours);
        shape.bounds = {x0, y0, x1 - x0, y1 - y0};
        // Every named element around the shape owns it as well, so painting a group's id brings in
        // all the shapes nested in it.
        for (const Open& o : open)
            if (o.element >= 0) shape.owners.push_back(o.element);
        if (state.element >= 0) shape.owners.push_back(state.element);
        // Document order is kept, and Paint relies on it to lay later shapes over earlier ones.
        art.shapes.push_back(std::move(shape));
    }
};

std::shared_ptr<FlatArt> FlatArt::Parse(const std::string& text, std::string& error) {
    std::shared_ptr<FlatArt> art(new FlatArt());
    if (!FlatArtReader::Read(*art, text, error)) return nullptr;
    return art;
}

// In document order, repeated ids included. An id whose element holds no shape is listed too,
// though Bounds gives nothing for it.
std::vector<std::string> FlatArt::ids() const {
    return names;
}

// Joins the boxes of all the shapes the element owns. Empty when the id is unknown or owns no
// shape.
std::optional<Rect> FlatArt::Bounds(const std::string& id) const {
    auto it = std::find(names.begin(), names.end(), id);
    if (it == names.end()) return std::nullopt;
    const int element = static_cast<int>(it - names.begin());
    std::optional<Rect> box;
    for (const Shape& s : shapes) {
        if (std::find(s.owners.begin(), s.owners.end(), element) == s.owners.end()) continue;
        if (!box) {
            box = s.bounds;
            continue;
        }
        float x0 = std::min(box->x, s.bounds.x), y0 = std::min(box->y, s.bounds.y);
        float x1 = std::max(box->x + box->width, s.bounds.x + s.bounds.width);
        float y1 = std::max(box->y + box->height, s.bounds.y + s.bounds.height);
        box = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    return box;
}

namespace {

// Adds the part of each pixel that [x0, x1) covers, times weight.
void AddSpan(std::vector<float>& row, float x0, float x1, float weight) {
    // From 1.25 to 3.5 with weight 0.25, pixel 1 gains 0.1875, pixel 2 gains 0.25 and pixel 3
    // gains 0.125.
    const float w = static_cast<float>(row.size());
    x0 = std::clamp(x0, 0.f, w);
    x1 = std::clamp(x1, 0.f, w);
    if (x1 <= x0) return;
    int i0 = static_cast<int>(x0), i1 = static_cast<int>(x1);
    if (i0 == i1) {
        row[static_cast<size_t>(i0)] += (x1 - x0) * weight;
        return;
    }
    row[static_cast<size_t>(i0)] += (static_cast<float>(i0 + 1) - x0) * weight;
    for (int i = i0 + 1; i < i1; ++i) row[static_cast<size_t>(i)] += weight;
    // A span that reaches the right edge has i1 one past the last pixel, where there is nothing to
    // add.
    if (i1 < static_cast<int>(row.size())) row[static_cast<size_t>(i1)] += (x1 - static_cast<float>(i1)) * weight;
}

// Needs at least one stop, sorted by offset. Outside the stops the nearest end colour holds;
// between stops at 0.2 and 0.6, t = 0.3 is a quarter of the way.
Color GradientAt(const FlatArt::Fill& fill, float t) {
    const auto& stops = fill.stops;
    if (t <= stops.front().offset) return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].offset) {
            float span = stops[i].offset - stops[i - 1].offset;
            return Mathf::Lerp(stops[i - 1].colour, stops[i].colour, span > 0 ? (t - stops[i - 1].offset) / span : 1);
        }
    return stops.back().colour;
}

}  // namespace

// The picture covers just the element's box, at scale pixels per document unit. A 1 by 1 picture
// comes back for an unknown or empty element, a scale not above 0, or a side over 4096 pixels.
Picture FlatArt::Paint(const std::string& id, float scale) const {
    std::optional<Rect> box = Bounds(id);
    if (!box || scale <= 0) return Picture(1, 1);
    const int element = static_cast<int>(std::find(names.begin(), names.end(), id) - names.begin());
    // Rounded up so that a partly covered last column is kept: a width of 10.2 at scale 2 gives 21
    // pixels.
    const int w = std::max(1, static_cast<int>(std::ceil(box->width * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(box->height * scale)));
    if (w > 4096 || h > 4096) return Picture(1, 1);
    Picture picture(w, h);
    // Cover of each pixel in the current row. It must be all zero when a row starts, so the
    // colouring loop clears what it reads.
    std::vector<float> row(static_cast<size_t>(w), 0.f);
    constexpr int subRows = 4;  // rows of samples per pixel; across, the cover is exact
    struct Edge {
        float x0, y0, x1, y1;
        // 1 for an edge going down the picture, -1 for one going up; the winding count adds these
        // up.
        int dir;
    };
    struct Crossing {
        float x;
        int dir;
    };
    std::vector<Edge> edges;
    // These point into edges, which therefore must not be sorted or grown while the rows are
    // painted.
    std::vector<const Edge*> active;  // the edges that reach into the row being painted
    std::vector<Crossing> crossings;
    for (const Shape& s : shapes) {
        if (std::find(s.owners.begin(), s.owners.end(), element) == s.owners.end()) continue;
        edges.clear();
        float top = 1e30f, bottom = -1e30f;
        for (const auto& contour : s.contours)
            for (size_t i = 0; i < contour.size(); ++i) {
                Vector2 a = (contour[i] - Vector2{box->x, box->y}) * scale;
                // The index wraps round, which closes every contour whether or not its path did.
                Vector2 b = (contour[(i + 1) % contour.size()] - Vector2{box->x, box->y}) * scale;
                // A level edge never crosses a row of samples, and its zero height would be a
                // divisor below.
                if (a.y == b.y) continue;
                edges.push_back({a.x, a.y, b.x, b.y, b.y > a.y ? 1 : -1});
                top = std::min({top, a.y, b.y});
                bottom = std::max({bottom, a.y, b.y});
            }
        const float rows = static_cast<float>(h);
        // With no edges, top and bottom keep their starting values; this gives h and the last row
        // gives -1, so no row is painted.
        const int firstRow = static_cast<int>(std::clamp(std::floor(top), 0.f, rows));
        const int lastRow = static_cast<int>(std::clamp(std::ceil(bottom), -1.f, rows - 1));
        // Down the rows, taking up the edges as they begin and dropping them once they end.
        std::sort(edges.begin(), edges.end(),
                  [](const Edge& p, const Edge& q) { return std::min(p.y0, p.y1) < std::min(q.y0, q.y1); });
        size_t next = 0;
        active.clear();
        for (int y = firstRow; y <= lastRow; ++y) {
            const float rowTop = static_cast<float>(y);
            while (next < edges.size() && std::min(edges[next].y0, edges[next].y1) < rowTop + 1)
                active.push_back(&edges[next++]);
            std::erase_if(active, [rowTop](const Edge* e) { return std::max(e->y0, e->y1) <= rowTop; });
            // Tracks the stretch of the row that was touched, so only that part is coloured and
            // cleared. If nothing is touched, low stays right of high and the loop below doesn't
            // run.
            float low = static_cast<float>(w), high = 0;
            for (int sub = 0; sub < subRows; ++sub) {
                // The samples lie in the middle of each quarter, at 0.125, 0.375, 0.625 and 0.875
                // of the pixel row.
                const float sy = rowTop + (static_cast<float>(sub) + 0.5f) / subRows;
                crossings.clear();
                for (const Edge* e : active) {
                    // An edge counts at its upper end but not at its lower one, so a sample row
                    // through the corner between two downward edges meets one crossing, not two.
                    if ((sy < e->y0) == (sy < e->y1)) continue;
                    crossings.push_back({e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->dir});
                }
                std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
                int winding = 0;
                for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                    winding += crossings[i].dir;
                    // With two nested contours drawn the same way round, the count goes 1, 2, 1.
                    // The non-zero rule fills all three stretches, and the even-odd rule leaves
                    // the middle one as a hole.
                    const bool inside = s.evenOdd ? (winding & 1) != 0 : winding != 0;
                    if (!inside) continue;
                    AddSpan(row, crossings[i].x, crossings[i + 1].x, 1.f / subRows);
                    low = std::min(low, crossings[i].x);
                    high = std::max(high, crossings[i + 1].x);
                }
            }
            const float across = static_cast<float>(w);
            const int from = static_cast<int>(std::clamp(low, 0.f, across));
            const int to = static_cast<int>(std::clamp(high, 0.f, across - 1));
            for (int x = from; x <= to; ++x) {
                // Rounding, or contours that overlap, can bring the sum above 1.
                const float cover = std::min(1.f, row[static_cast<size_t>(x)]);
                // Cleared before the test below can skip the pixel, or its cover would leak into
                // the next row or shape.
                row[static_cast<size_t>(x)] = 0;
                if (cover <= 0) continue;
                Color c = s.fill.colour;
                if (!s.fill.stops.empty()) {
                    // The pixel's place in the shape's box, on the gradient's line.
                    Vector2 at{(static_cast<float>(x) + 0.5f) / scale + box->x, (static_cast<float>(y) + 0.5f) / scale + box->y};
                    // The box is the shape's own, not that of the element being painted, so shapes
                    // sharing a gradient each run through it in full. A box with no width or
                    // height uses 0 on that axis.
                    Vector2 u{s.bounds.width > 0 ? (at.x - s.bounds.x) / s.bounds.width : 0,
                              s.bounds.height > 0 ? (at.y - s.bounds.y) / s.bounds.height : 0};
                    Vector2 line = s.fill.to - s.fill.from;
                    float length2 = line.x * line.x + line.y * line.y;
                    // Projects the place onto the gradient's line: 0 at its start and 1 at its
                    // end. A line of no length takes the colour at 0.
                    float t = length2 > 0 ? ((u.x - s.fill.from.x) * line.x + (u.y - s.fill.from.y) * line.y) / length2 : 0;
                    c = GradientAt(s.fill, std::clamp(t, 0.f, 1.f));
                }
                // Over what the shapes before it painted, in straight colour.
                const float alpha = c.a * s.opacity * cover;
                uint32_t& pixel = picture.at(x, y);
                const Color under = Picture::Unpack(pixel);
                // What shows through from below is reduced by the new alpha: 0.5 over an opaque
                // pixel leaves 0.5 of it, and the total is 1. Dividing the mix by the total turns
                // it back into straight colour, so a total of 0 is skipped first.
                const float below = under.a * (1 - alpha), total = alpha + below;
                if (total <= 0) continue;
                pixel = Picture::Pack(Color{(c.r * alpha + under.r * below) / total, (c.g * alpha + under.g * below) / total,
                                            (c.b * alpha + under.b * below) / total, total});
            }
        }
    }
    return picture;
}
