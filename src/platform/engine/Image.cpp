#include "platform/engine/Image.h"

#include <algorithm>
#include <cmath>

void Image::Draw(DrawList& out, float alpha, const std::optional<Rect>& clip) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Simple and sliced pictures turn with their element; filled ones are drawn upright.
    float turn = 0;
    Rect dst = type != Type::Filled ? rt->CanvasRectTurned(turn) : rt->CanvasRect();
    Color tint = color.WithAlpha(color.a * alpha);
    if (!sprite || !sprite->picture) {
        out.push_back({nullptr, {}, dst, turn, tint, clip});
        return;
    }
    float pw = static_cast<float>(sprite->width()), ph = static_cast<float>(sprite->height());
    Rect src{0, 0, pw, ph};
    if (preserveAspect && pw > 0 && ph > 0) {
        float scale = std::min(dst.width / pw, dst.height / ph);
        Vector2 c = dst.center();
        dst = {c.x - pw * scale / 2, c.y - ph * scale / 2, pw * scale, ph * scale};
    }
    if (type == Type::Filled) {
        float f = std::clamp(fillAmount, 0.f, 1.f);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            src.width *= f;
            dst.width *= f;
        } else {
            // Pictures are stored from the top: keep the bottom part of the picture.
            src.y = ph * (1 - f);
            src.height *= f;
            dst.height *= f;
        }
    }
    if (type != Type::Sliced ||
        (sprite->borderLeft + sprite->borderRight + sprite->borderTop + sprite->borderBottom) == 0) {
        out.push_back({sprite->picture, src, dst, turn, tint, clip});
        return;
    }
    // Nine slices: the corners keep their size (shrunk only when the element is too small).
    float scale = std::min({1.f, dst.width / std::max(1.f, sprite->borderLeft + sprite->borderRight),
                            dst.height / std::max(1.f, sprite->borderTop + sprite->borderBottom)});
    float sx[4] = {0, sprite->borderLeft, pw - sprite->borderRight, pw};
    float sy[4] = {0, sprite->borderTop, ph - sprite->borderBottom, ph};  // from the top
    float dx[4] = {dst.x, dst.x + sprite->borderLeft * scale, dst.x + dst.width - sprite->borderRight * scale,
                   dst.x + dst.width};
    float top = dst.y + dst.height;
    float dy[4] = {top, top - sprite->borderTop * scale, dst.y + sprite->borderBottom * scale, dst.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            Rect d{dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
            if (s.width <= 0 || s.height <= 0 || d.width <= 0 || d.height <= 0) continue;
            if (turn != 0) {
                // Each slice turns about the centre of the whole.
                Vector2 offset = d.center() - dst.center();
                float r = turn * Mathf::PI / 180.f, c = std::cos(r), sn = std::sin(r);
                Vector2 at =
                    dst.center() + Vector2{offset.x * c - offset.y * sn, offset.x * sn + offset.y * c};
                d = {at.x - d.width / 2, at.y - d.height / 2, d.width, d.height};
            }
            out.push_back({sprite->picture, s, d, turn, tint, clip});
        }
}
