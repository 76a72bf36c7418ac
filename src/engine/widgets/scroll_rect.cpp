// The scroll view: its registration table, dragging, clamping and its announcements.
#include "engine/widgets/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace tandrel {

const TypeInfo& ScrollRect::StaticType() {
    static const TypeInfo info = TypeBuilder<ScrollRect>("ScrollRect")
                                     .Field("Content", &ScrollRect::Content)
                                     .Field("Viewport", &ScrollRect::Viewport)
                                     .Field("Horizontal", &ScrollRect::Horizontal)
                                     .Field("Vertical", &ScrollRect::Vertical)
                                     .Build();
    return info;
}

namespace {
// View and content measured in the same screen space. A range is how far the content can travel on
// an axis; it is zero or negative when the content fits in the view.
struct ScrollGeometry {
    Rect ViewRect;
    Rect ContentRect;
    [[nodiscard]] float RangeX() const { return ContentRect.Width() - ViewRect.Width(); }
    [[nodiscard]] float RangeY() const { return ContentRect.Height() - ViewRect.Height(); }
};

// Fills g and returns true, or leaves g untouched and returns false when there is no content.
// Without a Viewport the scroll view's own object serves as the view.
bool Geometry(const ScrollRect& s, ScrollGeometry& g) {
    const Object* content = s.Content.Get();
    const Object* view = s.Viewport.Get();
    if (view == nullptr) view = &s.GetObject();
    if (content == nullptr) return false;
    g.ViewRect = view->ScreenRect();
    g.ContentRect = content->ScreenRect();
    return true;
}

void MoveContent(Object& content, Vec2 delta) {
    if (delta.X == 0 && delta.Y == 0) return;
    const Vec3 w = content.WorldPosition();
    content.SetWorldPosition({w.X + delta.X, w.Y + delta.Y, w.Z});
}

// How far the content must move so that it covers the view (or is centred in it, if smaller).
float ClampOffset(float viewMin, float viewMax, float contentMin, float contentMax) {
    // For a view 0 to 100: content 20 to 320 has range 200 and moves by -20; content -250 to 50
    // moves by 50; content 10 to 50 has range -60 and moves by 20 to be centred.
    const float range = (contentMax - contentMin) - (viewMax - viewMin);
    if (range <= 0) return (viewMin + viewMax) / 2 - (contentMin + contentMax) / 2;
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0;
}
}  // namespace

Vec2 ScrollRect::NormalizedPosition() const {
    ScrollGeometry g;
    if (!Geometry(*this, g)) return {};
    const float rx = g.RangeX();
    const float ry = g.RangeY();
    // With the view's left at 0, the content's at -50 and a range of 200, x is 0.25. A range too
    // small to divide by reads as 0.
    const float x = rx > 0.001f ? (g.ViewRect.Left - g.ContentRect.Left) / rx : 0;
    const float y = ry > 0.001f ? (g.ViewRect.Bottom - g.ContentRect.Bottom) / ry : 0;
    return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    ScrollGeometry g;
    Object* content = Content.Get();
    if (content == nullptr || !Geometry(*this, g)) return;
    Vec2 delta;
    // The inverse of NormalizedPosition: x 0.25 over a range of 200 puts the content's left edge
    // 50 to the left of the view's. An axis without range stays where it is.
    if (g.RangeX() > 0) delta.X = (g.ViewRect.Left - std::clamp(value.X, 0.0f, 1.0f) * g.RangeX()) - g.ContentRect.Left;
    if (g.RangeY() > 0)
        delta.Y = (g.ViewRect.Bottom - std::clamp(value.Y, 0.0f, 1.0f) * g.RangeY()) - g.ContentRect.Bottom;
    MoveContent(*content, delta);
    Announce();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().Y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().X, y}); }

void ScrollRect::DragBy(Vec2 screenDelta) {
    Object* content = Content.Get();
    if (content == nullptr) return;
    MoveContent(*content, {Horizontal ? screenDelta.X : 0, Vertical ? screenDelta.Y : 0});
    // Clamps and announces within the same call, so listeners hear the final position of the drag
    // and not the unclamped one.
    OnUpdate();
}

void ScrollRect::OnUpdate() {
    ScrollGeometry g;
    Object* content = Content.Get();
    if (content == nullptr || !Geometry(*this, g)) return;
    MoveContent(*content, {ClampOffset(g.ViewRect.Left, g.ViewRect.Right, g.ContentRect.Left, g.ContentRect.Right),
                           ClampOffset(g.ViewRect.Bottom, g.ViewRect.Top, g.ContentRect.Bottom, g.ContentRect.Top)});
    Announce();
}

void ScrollRect::Announce() {
    const Vec2 now = NormalizedPosition();
    if (std::fabs(now.X - lastAnnounced_.X) < 1e-5f && std::fabs(now.Y - lastAnnounced_.Y) < 1e-5f) return;
    // Stored before the listeners run: one that sets the position again is compared with this
    // value, and the nested calls end once the position stops changing. The initial -1, -1 lies
    // outside the 0 to 1 range, so the first position is announced as well.
    lastAnnounced_ = now;
    // Copy: a listener may add listeners.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener(now);
}

}  // namespace tandrel
