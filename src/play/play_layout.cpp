#include "play/play_layout.h"

#include <algorithm>
#include <cmath>

namespace tandrel {

namespace {

// Template units between the two pictures.
constexpr float kGap = 12;
// Bar units kept between a control and the screen's edge, and between two controls.
constexpr float kEdge = 10;

// The smallest side of the controls the player must hit or read, in bar units.
float SmallestControl(const PlayLayoutInput& in) {
    float smallest = in.Label.Y;
    for (const BarButton& b : {in.Exit, in.Zoom, in.Help}) smallest = std::min({smallest, b.Size.X, b.Size.Y});
    return std::max(smallest, 1.0f);
}

// `x` moved as little as will keep a control `width` wide within `half` of the bar's centre.
float Inside(float x, float width, float half) {
    const float room = std::max(half - width / 2 - kEdge, 0.0f);
    return std::clamp(x, -room, room);
}

}  // namespace

float MinControlPixels(float screenWidth, float screenHeight) {
    return std::max(kMinControlPixels, kMinControlShare * std::min(screenWidth, screenHeight));
}

PlayLayout LayOutPlay(const PlayLayoutInput& in) {
    PlayLayout out;
    const float width = std::max(in.Canvas.X, 1.0f);
    const float height = std::max(in.Canvas.Y, 1.0f);
    const float pw = std::max(in.Picture.X, 1.0f);
    const float ph = std::max(in.Picture.Y, 1.0f);
    const float bars = std::max(in.HeaderHeight + in.BottomPanelHeight, 1.0f);
    const float usableWidth = width * (1 - 2 * kSideMarginShare);
    const float pixelsPerUnit = std::max(in.PixelsPerUnit, 1e-6f);
    out.Landscape = width > height;
    out.Gap = kGap;

    // The bars' scale at which the smallest control has its least size on the screen.
    const float minPixels = MinControlPixels(width * pixelsPerUnit, height * pixelsPerUnit);
    const float minBarScale = minPixels / (SmallestControl(in) * pixelsPerUnit);
    out.BarScale = std::max(1.0f, minBarScale);

    if (out.Landscape) {
        out.PairSize = {2 * pw + kGap, ph};
        const float free = std::max(height - in.BannerHeight - bars * out.BarScale, 1.0f);
        out.LevelScale = std::min(usableWidth / out.PairSize.X, free / out.PairSize.Y);
        out.CentreA = {-(pw + kGap) / 2, 0};
        out.CentreB = {(pw + kGap) / 2, 0};
    } else {
        out.PairSize = {pw, 2 * ph + kGap};
        const float free = std::max(height - in.BannerHeight - bars * out.BarScale, 1.0f);
        out.LevelScale = std::min(usableWidth / pw, free / out.PairSize.Y);
        // A squat portrait screen: the header and the bottom panel give the pictures the height
        // they can spare, down to the size the controls need; the pictures take what is left.
        const float wanted = width * kPortraitWidthShare / pw;
        if (out.LevelScale < wanted && out.BarScale > minBarScale) {
            const float left = height - in.BannerHeight - wanted * out.PairSize.Y;
            out.BarScale = std::clamp(left / bars, minBarScale, out.BarScale);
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

    // The controls. Side by side, the pictures are wider than the bars: the exit button goes
    // above picture A's left edge, zoom and help below the outer edges of the pair (never nearer
    // the middle than the scene has them); in portrait they stay where the scene has them.
    // Either way, inside the screen.
    const float halfBar = width / 2 / out.BarScale;
    const float halfPair = out.PairSize.X * out.LevelScale / 2 / out.BarScale;
    float exitX = in.Exit.SceneX;
    float zoomX = in.Zoom.SceneX;
    float helpX = in.Help.SceneX;
    if (out.Landscape) {
        exitX = std::min(exitX, -halfPair + 60);
        zoomX = std::min(zoomX, -halfPair + 80);
        helpX = std::max(helpX, halfPair - 80);
    }
    out.ExitX = Inside(exitX, in.Exit.Size.X, halfBar);
    out.ZoomX = Inside(zoomX, in.Zoom.Size.X, halfBar);
    out.HelpX = Inside(helpX, in.Help.Size.X, halfBar);

    // The label keeps clear of the exit button on either side of the header's centre.
    const float labelHalf = std::abs(out.ExitX) - in.Exit.Size.X / 2 - kEdge;
    out.LabelWidth = std::clamp(2 * labelHalf, 0.0f, in.Label.X);

    // The found counter: its icons centred between zoom and help, as many as the level has.
    const int icons = std::max(in.DiffIcons, 0);
    const float room = std::min(out.HelpX - in.Help.Size.X / 2, -(out.ZoomX + in.Zoom.Size.X / 2)) - kEdge;
    const float span = static_cast<float>(std::max(icons - 1, 0)) * in.DiffIconStep + in.DiffIcon.X;
    out.DiffIconScale = icons > 0 ? std::clamp(2 * room / span, 0.0f, 1.0f) : 1.0f;
    for (int i = 0; i < icons; ++i) {
        const float fromCentre = static_cast<float>(i) - static_cast<float>(icons - 1) / 2;
        out.DiffIconX.push_back(fromCentre * in.DiffIconStep * out.DiffIconScale);
    }
    if (in.RightToLeft) {
        out.ExitX = -out.ExitX;
        out.ZoomX = -out.ZoomX;
        out.HelpX = -out.HelpX;
        for (float& x : out.DiffIconX) x = -x;
    }
    return out;
}

}  // namespace tandrel
