/*
 * Bends linear progress t into an eased value by closed formulas, one per curve. Evaluate settles
 * the two ends first and then picks the formula. The InOut curves join two scaled halves at t =
 * 0.5, and the bounce family is built from one helper.
 */
#include "platform/engine/Easing.h"

#include <cmath>

#include "platform/engine/Math.h"

namespace {
// With this factor InBack dips to about -0.1 near t = 0.42, and OutBack mirrors it, rising to
// about 1.1 near 0.58.
constexpr float Back = 1.70158f;

float OutBounce(float t) {
    // n is d squared, so neighbouring parabolas meet at 1: at t = 2 / d the second gives 0.25 +
    // 0.75 and the third 0.0625 + 0.9375.
    constexpr float n = 7.5625f, d = 2.75f;
    auto bounce = [](float x, float peak) { return n * x * x + peak; };
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return bounce(t - 1.5f / d, 0.75f);
    if (t < 2.5f / d) return bounce(t - 2.25f / d, 0.9375f);
    return bounce(t - 2.625f / d, 0.984375f);
}
}  // namespace

float Evaluate(Ease ease, float t) {
    using std::pow, std::sin, std::cos, std::sqrt;
    const float PI = Mathf::PI;
    // The ends are returned exactly because some formulas miss them: InExpo at 0 would give 2^-10,
    // about 0.001.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - cos(t * PI / 2);
        case Ease::OutSine:
            return sin(t * PI / 2);
        case Ease::InOutSine:
            return -(cos(PI * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // Halves meet at 0.5: t = 0.25 gives 0.125, and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * pow(t, 4.f) : 1 - pow(-2 * t + 2, 4.f) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 - pow(1 - t, 5.f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 1 - pow(-2 * t + 2, 5.f) / 2;
        case Ease::InExpo:
            return pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - pow(2.f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? pow(2.f, 20 * t - 10) / 2 : (2 - pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            return (Back + 1) * t * t * t - Back * t * t;
        case Ease::OutBack:
            return 1 + (Back + 1) * pow(t - 1, 3.f) + Back * pow(t - 1, 2.f);
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, so the larger factor, about 2.59, keeps the dip near
            // -0.1 as in InBack.
            constexpr float c = Back * 1.525f;
            return t < 0.5f ? (pow(2 * t, 2.f) * ((c + 1) * 2 * t - c)) / 2
                            : (pow(2 * t - 2, 2.f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InElastic:
            // Near t = 1 the angle is -0.75 * 2 * PI / 3 = -PI / 2, so the sine is -1 and the
            // result arrives at 1.
            return -pow(2.f, 10 * t - 10) * sin((t * 10 - 10.75f) * (2 * PI / 3));
        case Ease::OutElastic:
            return pow(2.f, -10 * t) * sin((t * 10 - 0.75f) * (2 * PI / 3)) + 1;
        case Ease::InOutElastic: {
            const float c = 2 * PI / 4.5f;
            return t < 0.5f ? -(pow(2.f, 20 * t - 10) * sin((20 * t - 11.125f) * c)) / 2
                            : (pow(2.f, -20 * t + 10) * sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::InBounce:
            // OutBounce run backwards and upside down, so the small bounces come first.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is none of the enumerators; it then counts as linear.
    return t;
}
