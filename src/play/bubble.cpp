/*
 * Gives a bubble its random look and motion and handles its one pop. OnCreate draws the size,
 * OnStart applies it with the colours, the shadow and the upward pull, and Click adds to the
 * shared Core::BubblesCount, plays the burst and removes the object. BubbleGenerator sets that
 * count to zero before each celebration.
 */
#include "play/bubble.h"

#include "engine/engine.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/body2d.h"
#include "engine/widgets/button.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& Bubble::StaticType() {
    static const TypeInfo info = TypeBuilder<Bubble>("Bubble")
                                     .Field("pow", &Bubble::pow)
                                     .Field("BubbleBurstSound", &Bubble::BubbleBurstSound)
                                     .Field("DropPref", &Bubble::DropPref)
                                     .Field("Caliber", &Bubble::Caliber)
                                     .Method("Click", &Bubble::Click)
                                     .Build();
    return info;
}

// Drawn at creation and not in OnStart, because BubbleGenerator reads it straight after
// Instantiate to place the bubble far enough below the screen.
void Bubble::OnCreate() { Caliber = GetEngine().RandomFloat(0.4f, 2.0f); }

void Bubble::OnStart() {
    Engine& engine = GetEngine();
    Object& self = GetObject();
    if (auto* source = ComponentAt<AudioSource>(&self, "AudioSourceBurst")) {
        BubbleBurstSound = source->HandleAs<AudioSource>();
    }
    const float r = engine.RandomFloat(0.2f, 1);
    const float g = engine.RandomFloat(0.2f, 1);
    const float b = engine.RandomFloat(0.2f, 1);
    if (auto* image = self.GetComponent<Image>()) image->Color = {r, g, b, 0.8f};
    if (Object* alt = self.FindChild("ImageAltColor")) {
        const float r2 = engine.RandomFloat(0.2f, 1);
        const float g2 = engine.RandomFloat(0.2f, 1);
        const float b2 = engine.RandomFloat(0.2f, 1);
        if (auto* image = alt->GetComponent<Image>()) image->Color = {r2, g2, b2, 0.4f};
    }
    if (auto* shadow = self.GetComponent<Shadow>()) {
        // A fifth of the bubble's own colour, so the shadow is a darker shade of it.
        shadow->EffectColor = {r / 5, g / 5, b / 5, 0.15f};
        const float u = engine.RandomFloat(4, 16);
        shadow->EffectDistance = {u, -u};
    }
    // Negative gravity makes the bubble rise; -15 is the fastest pull.
    if (auto* body = self.GetComponent<Body2D>()) body->GravityScale = engine.RandomFloat(-15, -8);
    self.LocalScale = {Caliber, Caliber, 1};
    // A bubble that is not tapped goes after 12 s.
    engine.Destroy(self, 12);
}

void Bubble::Click() {
    if (popped_) return;
    popped_ = true;
    // Its press is dropped from now on: the bubble stays on the screen until it goes.
    if (auto* button = GetObject().GetComponent<Button>()) button->Interactable = false;
    Engine& engine = GetEngine();
    Core::BubblesCount += 1;
    if (auto* text = ComponentOf<Text>(engine.Find(names::TextBubblesCount))) {
        text->Value = std::to_string(Core::BubblesCount);
    }
    // The cast drops the fraction, so r is 2 for draws from 2 to just under 3, about one pop in
    // 99.
    const int r = static_cast<int>(engine.RandomFloat(1, 100));
    AudioSource* burst = BubbleBurstSound.Get();
    if (burst != nullptr) {
        if (r == 2) {
            burst->Clip = pow;
            // The doubling cannot pile up: popped_ lets this run once per bubble.
            burst->Volume *= 2;
        }
        burst->SetPitch(engine.RandomFloat(0.8f, 1.2f));
        if (Core::SoundsEnable) burst->Play();
    }
    engine.Destroy(GetObject(), 0.1);
}

}  // namespace tandrel
