#pragma once
#include "platform/engine/Canvas.h"

// A sprite stretched over the element's rectangle, nine-sliced or cut by a fill amount.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0 … 1, from the left (or the bottom)
    bool preserveAspect = false;

    void Draw(DrawList& out, float alpha, const std::optional<Rect>& clip) const override;
};
