// The canvas: its registration table, and how it lays its root out over the screen.
#include "engine/widgets/canvas.h"

#include <algorithm>

#include "engine/engine.h"

namespace tandrel {

// Scales a root object so that its reference area fits the screen, and lists the canvases to draw.
// ScaleFactor gives pixels per canvas unit, and FitScreen derives the root's layout from it.
const TypeInfo& Canvas::StaticType() {
    static const TypeInfo info = TypeBuilder<Canvas>("Canvas")
                                     .Field("SortOrder", &Canvas::SortOrder)
                                     .Field("ReferenceWidth", &Canvas::ReferenceWidth)
                                     .Field("ReferenceHeight", &Canvas::ReferenceHeight)
                                     .Build();
    return info;
}

std::vector<const Object*> CanvasesInDrawOrder(const Engine& engine) {
    struct Layer {
        int Order;
        const Object* Root;
    };
    // Only canvases on root objects count; one on a child is not looked for.
    std::vector<Layer> layers;
    for (const auto& root : engine.Roots()) {
        if (!root->ActiveInHierarchy()) continue;
        const auto* canvas = root->GetComponent<Canvas>();
        if (canvas == nullptr || !canvas->Enabled()) continue;
        layers.push_back({canvas->SortOrder, root.get()});
    }
    // Lowest SortOrder first; the stable sort keeps equal ones in the order of the engine's roots.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.Order < b.Order; });
    std::vector<const Object*> out;
    out.reserve(layers.size());
    for (const Layer& layer : layers) out.push_back(layer.Root);
    return out;
}

float Canvas::ScaleFactor() const {
    if (ReferenceWidth <= 0 || ReferenceHeight <= 0) return 1;
    const ScreenSize screen = GetEngine().Host().Screen();
    if (screen.Width <= 0 || screen.Height <= 0) return 1;
    // The smaller ratio keeps the whole reference area visible: 1080 x 1920 on a 540 x 1200 screen
    // gives min(0.5, 0.625) = 0.5.
    return std::min(static_cast<float>(screen.Width) / ReferenceWidth,
                    static_cast<float>(screen.Height) / ReferenceHeight);
}

void Canvas::FitScreen() {
    Object& o = GetObject();
    if (o.Parent() != nullptr) return;
    const ScreenSize screen = GetEngine().Host().Screen();
    const Vec2 pixels{static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
    const float scale = ScaleFactor();
    // Size is in canvas units, so the same example gives 1080 x 2400. ScaleFactor never returns
    // zero, so the division holds.
    o.Size = {pixels.X / scale, pixels.Y / scale};
    o.Pivot = {0.5f, 0.5f};
    // The pivot is the middle, so the root sits at the screen's centre in pixels.
    o.LocalPosition = {pixels.X / 2, pixels.Y / 2, 0};
    o.LocalScale = {scale, scale, 1};
    o.LocalRotation = 0;
}

}  // namespace tandrel
