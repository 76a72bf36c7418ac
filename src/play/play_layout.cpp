#include "play/play_layout.h"

#include <algorithm>

namespace tandrel {

namespace {

// Template units between the two pictures.
constexpr float kGap = 12;

}  // namespace

PlayLayout LayOutPlay(const PlayLayoutInput& in) {
    PlayLayout out;
    const float width = std::max(in.Canvas.X, 1.0f);
    const float height = std::max(in.Canvas.Y, 1.0f);
    const float pw = std::max(in.Picture.X, 1.0f);
    const float ph = std::max(in.Picture.Y, 1.0f);
    const float bars = in.HeaderHeight + in.BottomPanelHeight;
    const float usableWidth = width * (1 - 2 * kSideMarginShare);
    out.Landscape = width > height;
    out.Gap = kGap;

    if (out.Landscape) {
        out.PairSize = {2 * pw + kGap, ph};
        const float free = std::max(height - in.BannerHeight - bars, 1.0f);
        out.LevelScale = std::min(usableWidth / out.PairSize.X, free / out.PairSize.Y);
        out.CentreA = {-(pw + kGap) / 2, 0};
        out.CentreB = {(pw + kGap) / 2, 0};
    } else {
        out.PairSize = {pw, 2 * ph + kGap};
        const float free = std::max(height - in.BannerHeight - bars, 1.0f);
        out.LevelScale = std::min(usableWidth / pw, free / out.PairSize.Y);
        // A squat portrait screen: the pictures keep their share of the width, and the header
        // and the bottom panel shrink to the height that is left (down to a floor; below it
        // the pictures get what remains).
        const float wanted = width * kPortraitMinWidthShare / pw;
        if (out.LevelScale < wanted) {
            const float left = height - in.BannerHeight - wanted * out.PairSize.Y;
            out.BarScale = std::clamp(left / std::max(bars, 1.0f), kMinBarScale, 1.0f);
            const float freeAfter = std::max(height - in.BannerHeight - bars * out.BarScale, 1.0f);
            out.LevelScale = std::min(wanted, freeAfter / out.PairSize.Y);
        }
        out.CentreA = {0, (ph + kGap) / 2};
        out.CentreB = {0, -(ph + kGap) / 2};
    }
    out.LevelScale = std::max(out.LevelScale, 1e-3f);

    // The pictures sit in the middle of the band between the bottom panel and the header.
    const float bandBottom = in.BannerHeight + in.BottomPanelHeight * out.BarScale;
    const float bandTop = height - in.HeaderHeight * out.BarScale;
    out.PairCentre = {0, (bandBottom + bandTop) / 2 - height / 2};
    return out;
}

}  // namespace tandrel
