/*
 * Gives test scenes two components whose methods are registered by name, and turns input and calls
 * into state that a test can read back. One switches its button off and appends to a shared label.
 * The other gathers totals over the frames and shows them in a Text on its own object.
 */
#include "sim/sim_probes.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"

namespace tandrel::testing {

const TypeInfo& FindZone::StaticType() {
    static const TypeInfo info = TypeBuilder<FindZone>("FindZone").Method("Find", &FindZone::Find).Build();
    return info;
}

// The button is switched off first, so that happens even when there is no journal label. Names are
// joined by commas: Lamp, then Key, gives "Lamp,Key".
void FindZone::Find() {
    if (auto* button = GetObject().GetComponent<Button>()) button->Interactable = false;
    if (Object* journal = GetEngine().Find("Journal")) {
        if (auto* text = journal->GetComponent<Text>())
            text->Value += (text->Value.empty() ? "" : ",") + GetObject().Name();
    }
}

const TypeInfo& InputProbe::StaticType() {
    static const TypeInfo info = TypeBuilder<InputProbe>("InputProbe")
                                     .Method("Say", &InputProbe::Say)
                                     .Method("SetCount", &InputProbe::SetCount)
                                     .Method("SetScale", &InputProbe::SetScale)
                                     .Method("SetFlag", &InputProbe::SetFlag)
                                     .Method("Ping", &InputProbe::Ping)
                                     .Method("Quit", &InputProbe::Quit)
                                     .Build();
    return info;
}

void InputProbe::OnStart() { Draw = GetEngine().RandomInt(0, 1000000); }

void InputProbe::OnUpdate() {
    const Input& input = GetEngine().GetInput();
    MaxTouches = std::max(MaxTouches, input.TouchCount());
    // Only exactly two touches are measured; with one or three, LastSpread keeps its old value.
    // Touches at (0, 0) and (3, 4) give 5.
    if (input.TouchCount() == 2) {
        LastSpread = (input.GetTouch(0).Position - input.GetTouch(1).Position).Length();
        // A length is never negative, so the initial -1 marks that nothing has been measured yet.
        if (FirstSpread < 0) FirstSpread = LastSpread;
    }
    if (input.BackPressed()) ++Backs;
    if (auto* text = GetObject().GetComponent<Text>()) {
        text->Value =
            "touches " + std::to_string(MaxTouches) + " backs " + std::to_string(Backs) + " focus " + FocusChanges;
    }
}

void InputProbe::OnFocus(bool gained) { FocusChanges += gained ? "+" : "-"; }

void InputProbe::Quit() { GetEngine().Quit(); }

void RegisterSimProbes(TypeRegistry& registry) {
    registry.Register<FindZone>();
    registry.Register<InputProbe>();
}

}  // namespace tandrel::testing
