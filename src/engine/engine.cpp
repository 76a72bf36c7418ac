#include "engine/engine.h"

#include <chrono>

#include "engine/engine_tasks.h"
#include "engine/input_router.h"
#include "engine/resources.h"
#include "engine/tree_cloner.h"
#include "engine/widgets/body2d.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/engine_components.h"

// The engine's construction, its scenes and the frame. Routines and timed calls are in
// engine_scheduler.cpp, activation and destruction in engine_lifecycle.cpp, the lookups in
// engine_lookup.cpp.

namespace tandrel {

Engine::Engine(Platform platform, std::filesystem::path contentDir)
    : platform_(platform),
      resources_(std::make_unique<ResourceStore>(*this, std::move(contentDir))),
      router_(std::make_unique<InputRouter>(*this)) {
    RegisterEngineComponents(types_);
    ChooseFirstLanguage();
}

Engine::~Engine() {
    // Coroutine frames first: they may hold handles and resources of the objects below.
    tasks_.clear();
    // Cleared while the other members are still alive: implicit destruction runs in reverse order
    // of declaration and would take calls_, bodies_ and the queues before the objects.
    roots_.clear();
}

void Engine::LogInfo(std::string_view text) { platform_.Host->Log(LogLevel::Info, text); }
void Engine::LogError(std::string_view text) { platform_.Host->Log(LogLevel::Error, text); }

// A rate of zero or less is passed to the host, but the engine keeps its last positive one for the
// clock: after 60 and then 0, RunFrame still gives 60 to AdvanceFrame.
void Engine::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond > 0) targetFrameRate_ = framesPerSecond;
    platform_.Host->SetTargetFrameRate(framesPerSecond);
}
void Engine::SetVSyncCount(int count) { platform_.Host->SetVSyncCount(count); }
void Engine::SetNeverSleep(bool neverSleep) { platform_.Host->SetNeverSleep(neverSleep); }
void Engine::Quit() {
    if (quit_) return;
    // Set before the focus callbacks run, so that one of them calling Quit returns at once and
    // does not recurse.
    quit_ = true;
    // Skipped when the focus is already gone, so that components do not hear of the same loss
    // twice.
    if (focused_) DispatchFocus(false);
    platform_.Host->Quit();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
    pendingSceneFrames_ = 0;
}

void Engine::LoadSceneAsync(std::string name) {
    pendingScene_ = std::move(name);
    // PerformSceneLoad takes 1 down to 0 at the end of this frame and loads at the end of the
    // next; 0 loads at the first check. A later request of either kind replaces the name and the
    // count.
    pendingSceneFrames_ = 1;
}

bool Engine::LoadSceneNow(const std::string& name) {
    std::shared_ptr<const Template> scene = resources_->LoadScene(name);
    if (!scene) {
        LogError("scene " + name + " could not be loaded");
        return false;
    }
    // The old scene goes, but for what survives scene loads.
    std::vector<Object*> doomed;
    // Gathered first, because DestroyNow erases from roots_ and would upset a loop over it.
    for (auto& root : roots_) {
        if (!root->SurvivesSceneLoad) doomed.push_back(root.get());
    }
    for (Object* root : doomed) DestroyNow(*root);
    // Set before the new components wake, so that SceneName in their OnCreate gives the new scene.
    sceneName_ = name;
    // One copy of the whole scene, so that references from one root into another are remapped
    // to the new objects; then every root joins at once and wakes in one pass.
    std::unique_ptr<Object> holder = TreeCloner::Clone(*this, *scene);
    std::vector<std::unique_ptr<Object>> fresh = std::move(holder->children_);
    holder->children_.clear();
    holder.reset();
    AttachRoots(std::move(fresh));
    return true;
}

void Engine::PerformSceneLoad() {
    if (pendingSceneFrames_ < 0) return;
    if (pendingSceneFrames_ > 0) {
        --pendingSceneFrames_;
        return;
    }
    // The request is cleared before loading, so that a LoadScene made while the new scene wakes is
    // kept for a later frame and not wiped.
    pendingSceneFrames_ = -1;
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::DispatchFocus(bool gained) {
    focused_ = gained;
    // The player may not come back: what the settings store could not save yet gets a try.
    if (!gained && platform_.Settings != nullptr) platform_.Settings->Flush();
    // Called after the walk, as OnFocus may change the tree being walked; each target is checked
    // again because an earlier callback may have switched it off.
    std::vector<Ref<Component>> targets;
    ForEachObject([&](Object& o) {
        for (auto& c : o.components_) {
            if (c->created_ && c->IsActiveAndEnabled()) targets.push_back(c->Handle());
        }
    });
    for (const auto& ref : targets) {
        if (Component* c = ref.Get(); c != nullptr && c->IsActiveAndEnabled()) c->OnFocus(gained);
    }
}

void Engine::DeliverScreenChange() {
    const ScreenSize now = platform_.Host->Screen();
    // A minimised window has no size: the game keeps the last one until it is shown again.
    if (now.Width <= 0 || now.Height <= 0 || now == screen_) return;
    // A width of zero means that no size has been taken yet; it has to be read before screen_ is
    // overwritten.
    const bool first = screen_.Width == 0;
    screen_ = now;
    if (first) return;  // the size at launch is no change
    std::vector<Ref<Component>> canvases;
    std::vector<Ref<Component>> targets;
    // Every canvas refits, hidden ones too: the game lays out what it will show later.
    ForEachObject(
        [&](Object& o) {
            for (auto& c : o.components_) {
                if (dynamic_cast<Canvas*>(c.get()) != nullptr) {
                    canvases.push_back(c->Handle());
                } else if (c->created_ && c->IsActiveAndEnabled()) {
                    targets.push_back(c->Handle());
                }
            }
        },
        true);
    // All canvases refit before the first OnScreenChanged, so that whatever a component lays out
    // there reads the new canvas sizes.
    for (const auto& ref : canvases) {
        if (auto* canvas = static_cast<Canvas*>(ref.Get())) canvas->FitScreen();
    }
    for (const auto& ref : canvases) {
        if (Component* c = ref.Get(); c != nullptr && c->created_ && c->IsActiveAndEnabled()) c->OnScreenChanged();
    }
    for (const auto& ref : targets) {
        if (Component* c = ref.Get(); c != nullptr && c->IsActiveAndEnabled()) c->OnScreenChanged();
    }
}

void Engine::RunStarts() {
    std::vector<Ref<Component>> queue;
    // Taken as a whole: a component enabled by one of these OnStart calls lands in the emptied
    // queue and starts in the next frame.
    queue.swap(startQueue_);
    for (const Ref<Component>& ref : queue) {
        Component* c = ref.Get();
        if (c == nullptr) continue;
        // Cleared even when the start is put off, so that a component switched off by now is
        // queued again by its next OnEnable.
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        if (!c->inUpdateList_) {
            c->inUpdateList_ = true;
            // Updates therefore run in the order in which components started.
            updateList_.push_back(ref);
        }
        c->OnStart();
    }
}

void Engine::RunUpdates() {
    const size_t count = updateList_.size();
    size_t dead = 0;
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i].Get();
        if (c == nullptr || c->removed_) {
            ++dead;
            continue;
        }
        // A component switched off is passed over but stays listed, so it keeps its place in the
        // order when it comes back.
        if (c->enabled_ && c->object_->activeInHierarchy_) c->OnUpdate();
    }
    // Sweeps only when more than a quarter of the list is dead, to avoid a pass for each removal:
    // of 100 entries, 25 dead ones stay and 26 trigger it.
    if (dead * 4 > updateList_.size()) {
        std::erase_if(updateList_, [](const Ref<Component>& r) {
            const Component* c = r.Get();
            return c == nullptr || c->removed_;
        });
    }
}

// The frame, step by step:
//  1. advance the clock by one frame (1 / target frame rate; virtual in the headless host)
//  2. read input: touches, pointer, Back key, focus changes, and a screen of a new size
//     (canvases refit, then OnScreenChanged)
//  3. OnStart of every component that became active and enabled since the last frame
//  4. route pointer input to the widgets (press, drag, release), then the wheel and the
//     navigation keys
//  5. OnUpdate of all active, enabled, started components
//  6. delayed and repeating calls that are due; routines whose wait has run out
//  7. physics step
//  8. draw (hosts that draw)
//  9. routines waiting for the end of the frame
// 10. destructions due; a requested scene load
void Engine::RunFrame() {
    const auto wallStart = std::chrono::steady_clock::now();

    delta_ = platform_.Host->AdvanceFrame(targetFrameRate_);
    time_ += delta_;
    ++frame_;

    input_.BeginFrame();
    for (bool gained : input_.FrameFocusChanges()) DispatchFocus(gained);
    DeliverScreenChange();

    RunStarts();
    router_->Route(input_.FrameEvents());
    router_->RouteNavigation(input_.FrameWheel(), input_.FrameKeys());
    RunUpdates();
    RunTimedCalls();
    ResumeRoutines(WaitKind::Seconds);
    StepPhysics(bodies_, delta_);
    if (draw_) draw_();
    ResumeRoutines(WaitKind::EndOfFrame);
    FlushDestroys();
    // Last, so that no other step of this frame meets a half-changed scene; the new components get
    // their OnStart in the next frame's RunStarts.
    PerformSceneLoad();

    // Real time, unrelated to delta_; it includes whatever time the host spends in AdvanceFrame.
    stats_.LastFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
}

}  // namespace tandrel
