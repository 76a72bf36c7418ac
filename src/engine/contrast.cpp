/*
 * Measures the contrast between colours and moves a text colour's lightness until it stands out
 * from all its backgrounds. ReadableOn makes candidates in HSL, which keeps hue and saturation,
 * and rates each by its worst contrast. The ratios ignore alpha, so a translucent background has
 * to go through Over first.
 */
#include "engine/contrast.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tandrel {
namespace {

// Decodes an sRGB channel to linear light: a straight line near black, a power curve above it.
float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

struct Hsl {
    float H = 0;  // 0..6, the sextant of the colour wheel
    float S = 0;
    float L = 0;
};

Hsl ToHsl(Color c) {
    const float hi = std::max({c.R, c.G, c.B});
    const float lo = std::min({c.R, c.G, c.B});
    Hsl out;
    out.L = (hi + lo) / 2;
    const float d = hi - lo;
    // Greys leave here with hue and saturation 0. This also keeps black and white from the
    // divisions below, where both divisors would be 0.
    if (d <= 0) return out;
    out.S = d / (1 - std::fabs(2 * out.L - 1));
    if (hi == c.R) {
        // Adding 6 keeps the hue from going negative: a quotient of -0.5 becomes 5.5.
        out.H = std::fmod((c.G - c.B) / d + 6, 6.0f);
    } else if (hi == c.G) {
        out.H = (c.B - c.R) / d + 2;
    } else {
        out.H = (c.R - c.G) / d + 4;
    }
    return out;
}

Color FromHsl(Hsl h, float alpha) {
    // For H 0.5, S 1 and L 0.5, chroma is 1, x is 0.5 and m is 0, which gives the orange (1, 0.5,
    // 0).
    const float chroma = (1 - std::fabs(2 * h.L - 1)) * h.S;
    const float x = chroma * (1 - std::fabs(std::fmod(h.H, 2.0f) - 1));
    float r = 0;
    float g = 0;
    float b = 0;
    switch (static_cast<int>(h.H) % 6) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    const float m = h.L - chroma / 2;
    auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return {clamp(r + m), clamp(g + m), clamp(b + m), alpha};
}

float WorstContrast(Color text, std::initializer_list<Color> backs) {
    // 21 is the highest possible ratio, white on black: 1.05 / 0.05. An empty list returns it.
    float worst = 21;
    for (const Color& back : backs) worst = std::min(worst, ContrastRatio(text, back));
    return worst;
}

}  // namespace

float RelativeLuminance(Color c) { return 0.2126f * Linear(c.R) + 0.7152f * Linear(c.G) + 0.0722f * Linear(c.B); }

float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    // The order of the colours does not matter, and the 0.05 keeps black from dividing by zero.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Over(Color top, Color under) {
    // The lower colour counts as opaque whatever its alpha: white at 0.5 over black gives an
    // opaque mid grey.
    const float a = std::clamp(top.A, 0.0f, 1.0f);
    return {top.R * a + under.R * (1 - a), top.G * a + under.G * (1 - a), top.B * a + under.B * (1 - a), 1};
}

Color ReadableOn(Color text, std::initializer_list<Color> backs, float ratio) {
    if (WorstContrast(text, backs) >= ratio) return text;
    // A small margin over the ratio, so that the eight bits per channel of the screen keep it.
    const float goal = ratio + 0.05f;
    const Hsl start = ToHsl(text);
    Color best = text;
    float bestWorst = 0;
    // Lightness can move by 1 at most, so 2 is farther than any candidate.
    float bestMove = 2;
    for (const float end : {1.0f, 0.0f}) {
        // Along one direction the worst contrast first may fall, then rises towards black or
        // white; steps of 1/256 in lightness find the first lightness that reaches the goal.
        constexpr int kSteps = 256;
        for (int i = 1; i <= kSteps; ++i) {
            Hsl h = start;
            // The steps divide the distance to the end, so from 0.5 each one is 0.5 / 256.
            h.L = start.L + (end - start.L) * static_cast<float>(i) / kSteps;
            const Color candidate = FromHsl(h, text.A);
            const float worst = WorstContrast(candidate, backs);
            const float move = std::fabs(h.L - start.L);
            const bool reaches = worst >= goal;
            const bool bestReaches = bestWorst >= goal;
            // Reaching the goal beats not reaching it, then the smaller move wins: darkening by
            // 0.2 beats lightening by 0.3, and a tie keeps the lighter colour, tried first. If
            // neither direction reaches it, the highest worst contrast is kept.
            if ((reaches && (!bestReaches || move < bestMove)) || (!reaches && !bestReaches && worst > bestWorst)) {
                best = candidate;
                bestWorst = worst;
                bestMove = move;
            }
            // Further steps this way would only move farther from the original colour.
            if (reaches) break;
        }
    }
    return best;
}

}  // namespace tandrel
