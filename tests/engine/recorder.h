// Test components for the engine tests: a Recorder that notes every lifecycle call, named call
// and routine step as "label:what@frame" in the journal of the running test, so that a whole
// order of events is asserted in one comparison.
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets/text.h"

namespace tandrel::testing {

// The journal Recorders write to while it is alive (one per test).
class Journal {
public:
    Journal() { current_ = this; }
    ~Journal() { current_ = nullptr; }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    static void Note(std::string line) {
        if (current_ != nullptr) current_->lines_.push_back(std::move(line));
    }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
    // The lines that contain `part`, in order.
    [[nodiscard]] std::vector<std::string> With(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : lines_) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }
    [[nodiscard]] bool Has(const std::string& line) const {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    void Clear() { lines_.clear(); }

private:
    static inline Journal* current_ = nullptr;
    std::vector<std::string> lines_;
};

// Notes lifecycle calls (updates only when NoteUpdates), named calls and routine steps.
class Recorder : public Component {
    TANDREL_COMPONENT(Recorder)
public:
    std::string Label = "r";
    int Number = 0;
    std::vector<int> Numbers;
    Ref<Object> Target;
    Ref<Text> Caption;
    bool NoteUpdates = false;
    double WaitSeconds = 0.1;
    bool RemoveInCreate = false;

    void Note(const std::string& what) const {
        Journal::Note(Label + ":" + what + "@" + std::to_string(GetEngine().FrameCount()));
    }

    void OnCreate() override {
        Note("create");
        if (RemoveInCreate) {
            Invoke("Ping", 0);
            GetEngine().RemoveComponent(*this);
        }
    }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        if (NoteUpdates) Note("update");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnFocus(bool gained) override { Note(gained ? "focus+" : "focus-"); }

    void Ping() { Note("ping"); }
    void Say(const std::string& what) { Note("say:" + what); }
    void Hide() { GetObject().SetActive(false); }

    // Waits WaitSeconds once.
    Routine Wait() {
        Note("wait");
        co_await Seconds(WaitSeconds);
        Note("waited");
    }
    // Ticks every frame until stopped.
    Routine Tick() {
        for (;;) {
            Note("tick");
            co_await NextFrame();
        }
    }
    // The end of this frame, then the end of the next one.
    Routine Late() {
        co_await EndOfFrame();
        Note("late1");
        co_await EndOfFrame();
        Note("late2");
    }
    // Deactivates its own object and carries on to its next wait, where it ends.
    Routine HideSelf() {
        co_await NextFrame();
        GetObject().SetActive(false);
        Note("hid");
        co_await NextFrame();
        Note("never");
    }
    // Awaits Inner (a wait inside a routine), then goes on.
    Routine Outer() {
        Note("outer");
        co_await Inner();
        Note("outer-back");
        co_await NextFrame();
        Note("outer-end");
    }
    Routine Inner() {
        const Sentinel sentinel{this};
        Note("inner");
        co_await Seconds(0.1);
        Note("inner-waited");
        co_await NextFrame();
        Note("inner-end");
    }
    // Awaits, many times over, a routine that ends without a wait: each goes straight back, and
    // the calls do not pile up on the stack.
    Routine ManyQuick() {
        for (int i = 0; i < 100000; ++i) co_await Quick();
        Note("quick-done " + std::to_string(QuickRuns));
        co_await NextFrame();
        Note("quick-end");
    }
    Routine Quick() {
        ++QuickRuns;
        co_return;
    }
    int QuickRuns = 0;
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }

    int InnerFramesGone = 0;  // Inner frames destroyed, finished or not

private:
    struct Sentinel {
        Recorder* Owner;
        ~Sentinel() { ++Owner->InnerFramesGone; }
    };
};

inline const TypeInfo& Recorder::StaticType() {
    static const TypeInfo info = TypeBuilder<Recorder>("Recorder")
                                     .Field("Label", &Recorder::Label)
                                     .Field("Number", &Recorder::Number)
                                     .Field("Numbers", &Recorder::Numbers)
                                     .Field("Target", &Recorder::Target)
                                     .Field("Caption", &Recorder::Caption)
                                     .Field("NoteUpdates", &Recorder::NoteUpdates)
                                     .Field("RemoveInCreate", &Recorder::RemoveInCreate)
                                     .Method("Ping", &Recorder::Ping)
                                     .Method("Say", &Recorder::Say)
                                     .Method("Hide", &Recorder::Hide)
                                     .RoutineNamed("Wait", &Recorder::Wait)
                                     .RoutineNamed("Tick", &Recorder::Tick)
                                     .RoutineNamed("Late", &Recorder::Late)
                                     .RoutineNamed("HideSelf", &Recorder::HideSelf)
                                     .RoutineNamed("Outer", &Recorder::Outer)
                                     .RoutineNamed("ManyQuick", &Recorder::ManyQuick)
                                     .RoutineNamed("Throws", &Recorder::Throws)
                                     .Build();
    return info;
}

// A Recorder added to a new root object, with its label.
inline Recorder& AddRecorder(Object& object, std::string label) {
    auto made = std::make_unique<Recorder>();
    made->Label = std::move(label);
    return static_cast<Recorder&>(object.AddComponent(std::move(made)));
}

}  // namespace tandrel::testing
