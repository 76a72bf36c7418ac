// Readable colours: the relative luminance and contrast ratio of two colours as the WCAG 2.x
// guidelines define them, and a text colour moved in lightness (hue and saturation kept) until
// it stands out enough from what lies behind it.
#pragma once

#include <initializer_list>

#include "engine/math.h"

namespace tandrel {

// The contrast a body text needs against its background to be read comfortably.
inline constexpr float kReadableContrast = 4.5f;

// Relative luminance of an opaque colour (alpha is ignored), 0 (black) to 1 (white).
[[nodiscard]] float RelativeLuminance(Color c);
// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter one: 1 (same) to 21 (black on white).
[[nodiscard]] float ContrastRatio(Color a, Color b);
// `top` drawn with its alpha over an opaque `under`.
[[nodiscard]] Color Over(Color top, Color under);

// `text` if it already reaches `ratio` against every one of `backs`; otherwise the same hue and
// saturation with the lightness moved, by as little as will do, towards light or dark. When no
// lightness serves all the backgrounds, the one that serves the worst of them best. The
// colours are compared as opaque; the text's alpha is kept as it is.
[[nodiscard]] Color ReadableOn(Color text, std::initializer_list<Color> backs, float ratio = kReadableContrast);
[[nodiscard]] inline Color ReadableOn(Color text, Color back, float ratio = kReadableContrast) {
    return ReadableOn(text, {back}, ratio);
}

}  // namespace tandrel
