/*
 * Runs a panel's entrance from enable to finish. OnEnable records the alpha of the images and
 * texts then shown, OnUpdate adds up frame time and passes an eased fraction to Apply, which
 * scales the panel and multiplies the recorded alphas. Finish puts the full values back, whether
 * time ran out or the panel was hidden early.
 */
#include "play/panel_ease_in.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

namespace tandrel {

const TypeInfo& PanelEaseIn::StaticType() {
    static const TypeInfo info = TypeBuilder<PanelEaseIn>("PanelEaseIn")
                                     .Field("Seconds", &PanelEaseIn::Seconds)
                                     .Field("FromScale", &PanelEaseIn::FromScale)
                                     .Build();
    return info;
}

namespace {

// Fast at first, settling gently: a cubic ease-out.
float EaseOut(float t) {
    const float u = 1 - std::clamp(t, 0.0f, 1.0f);
    return 1 - u * u * u;
}

}  // namespace

void PanelEaseIn::Collect(Object& o) {
    if (!o.ActiveSelf()) return;
    if (auto* image = o.GetComponent<Image>()) faded_.push_back({image->HandleAs<Image>(), {}, image->Color.A});
    if (auto* text = o.GetComponent<Text>()) faded_.push_back({{}, text->HandleAs<Text>(), text->Color.A});
    for (const auto& child : o.Children()) Collect(*child);
}

float PanelEaseIn::Progress() const { return running_ && Seconds > 0 ? EaseOut(elapsed_ / Seconds) : 1.0f; }

void PanelEaseIn::OnEnable() {
    // A running entrance is finished first, or Collect would record half-faded alphas as the full
    // ones.
    if (running_) Finish();
    faded_.clear();
    Collect(GetObject());
    elapsed_ = 0;
    running_ = Seconds > 0;
    if (running_) Apply(0);
}

void PanelEaseIn::OnUpdate() {
    if (!running_) return;
    elapsed_ += static_cast<float>(GetEngine().DeltaTime());
    if (elapsed_ >= Seconds) {
        Finish();
        return;
    }
    Apply(EaseOut(elapsed_ / Seconds));
}

void PanelEaseIn::OnDisable() {
    if (running_) Finish();
}

void PanelEaseIn::Apply(float eased) {
    // With FromScale 0.9 and Seconds 0.3, at 0.15 s eased is 1 - 0.125 = 0.875: the scale is
    // 0.9875 and a recorded alpha of 0.8 shows as 0.7.
    const float scale = FromScale + (1 - FromScale) * eased;
    GetObject().LocalScale = {scale, scale, 1};
    for (const Faded& f : faded_) {
        if (Image* image = f.Picture.Get()) image->Color.A = f.Alpha * eased;
        if (Text* text = f.Label.Get()) text->Color.A = f.Alpha * eased;
    }
}

void PanelEaseIn::Finish() {
    // Apply reads faded_, so the list is cleared only after this.
    Apply(1);
    running_ = false;
    faded_.clear();
}

}  // namespace tandrel
