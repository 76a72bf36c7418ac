// The engine: owns every live object, runs the frame loop, schedules routines and timed calls,
// loads scenes, and gives components the platform's services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/coroutine.h"

#include "engine/catalogue.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/type_info.h"
#include "platform/language.h"
#include "platform/platform.h"

namespace tandrel {

class ResourceStore;
class Template;
class InputRouter;
class AudioSink;

struct FrameStats {
    double LastFrameMs = 0;  // wall-clock time of the last frame
};

class Engine {
public:
    Engine(Platform platform, std::filesystem::path contentDir);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // Services.
    [[nodiscard]] Platform& GetPlatform() { return platform_; }
    [[nodiscard]] IHost& Host() { return *platform_.Host; }
    [[nodiscard]] ISettingsStore& Settings() { return *platform_.Settings; }
    [[nodiscard]] TypeRegistry& Types() { return types_; }
    [[nodiscard]] HandleTable& Handles() { return handles_; }
    [[nodiscard]] const HandleTable& Handles() const { return handles_; }
    [[nodiscard]] ResourceStore& Resources() { return *resources_; }
    [[nodiscard]] Input& GetInput() { return input_; }
    void LogInfo(std::string_view text);
    void LogError(std::string_view text);

    // The language texts are shown in: the player's stored choice, else the first of the
    // host's preferred languages that the game has, else English. A text keeps its English
    // string; the catalogue's translation is looked up where the text is laid out.
    [[nodiscard]] const LanguageInfo& Language() const { return *language_; }
    // Shows every text in that language from the next drawing on and keeps the choice; an
    // unknown tag or a broken catalogue is an error line, and the language stays as it was.
    bool SetLanguage(std::string_view tag);
    // The text as the player reads it in the current language (`english` itself when the
    // catalogue has nothing for it). Valid until the language changes.
    [[nodiscard]] const std::string& Shown(const std::string& english) const;

    // Time: game seconds since launch, advanced once per frame.
    [[nodiscard]] double Time() const { return time_; }
    [[nodiscard]] double DeltaTime() const { return delta_; }
    [[nodiscard]] uint64_t FrameCount() const { return frame_; }
    [[nodiscard]] int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);
    void SetVSyncCount(int count);
    void SetNeverSleep(bool neverSleep);
    // Leaving the game is a focus loss first (the components that act on one, such as the
    // reminders, see it), then the host's quit. Called again, it does nothing more.
    void Quit();
    [[nodiscard]] bool QuitRequested() const { return quit_; }
    [[nodiscard]] float RandomFloat(float a, float b) { return platform_.Host->RandomFloat(a, b); }
    [[nodiscard]] int RandomInt(int a, int b) { return platform_.Host->RandomInt(a, b); }

    // Objects.
    Object& CreateRoot(std::string name);
    Object& CreateChild(Object& parent, std::string name);
    // A new instance of a template under `parent` (a scene root when null). Its components'
    // OnCreate and OnEnable run now if it is active; OnStart in the next frame.
    Object* Instantiate(const Template& source, Object* parent);
    // Destruction takes effect at the end of the frame, or at the end of the frame in which
    // `delay` seconds have passed.
    void Destroy(Object& object, double delay = 0);
    void RemoveComponent(Component& component);
    [[nodiscard]] const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
    // The first active object of that name, in tree order.
    [[nodiscard]] Object* Find(std::string_view name) const;
    [[nodiscard]] Object* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    [[nodiscard]] T* FindComponent() const {
        for (const auto& root : roots_) {
            if (auto* c = root->GetComponentInChildren<T>()) return c;
        }
        return nullptr;
    }
    // Visits objects in tree order; inactive subtrees only when asked.
    void ForEachObject(const std::function<void(Object&)>& visit, bool includeInactive = false) const;

    // Scenes, by name: "content/scenes/<name>.json". LoadScene takes effect at the end of
    // this frame, LoadSceneAsync at the end of the next one.
    void LoadScene(std::string name);
    void LoadSceneAsync(std::string name);
    // Loads a scene at once, outside the frame loop (the first scene of a run). References from
    // one of its roots into another lead to the new objects; all its roots wake together.
    // A scene that is missing or broken is an error line, and the current scene stays.
    bool LoadSceneNow(const std::string& name);
    [[nodiscard]] const std::string& SceneName() const { return sceneName_; }

    // Runs one frame; the order of its steps is written on its definition.
    void RunFrame();
    // Step 8: drawing, for hosts that draw.
    void SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
    [[nodiscard]] const FrameStats& Stats() const { return stats_; }
    // When time alone next brings the game work: the earliest game time at which a routine's
    // wait ends or a delayed call, repeating call or delayed destruction is due; Time() when
    // the next frame has work whatever the clock says (a NextFrame or end-of-frame wait, a
    // component to start, a scene to load, a moving body, a clip playing); nullopt when only
    // input can change anything. A host whose screen is still may sleep until then.
    [[nodiscard]] std::optional<double> NextDue() const;
    // Said in an update by a component that changes with time in every frame (a playing clip).
    void KeepAwake() { awakeFrame_ = frame_; }
    [[nodiscard]] InputRouter& Router() { return *router_; }
    // Where audio sources report what they play (the desktop host); none by default.
    void SetAudioSink(AudioSink* sink) { audioSink_ = sink; }
    [[nodiscard]] AudioSink* GetAudioSink() const { return audioSink_; }

    // Routines and timed calls of a component (Component's methods forward here).
    bool StartRoutine(Component& owner, std::string_view name);
    void StopRoutine(Component& owner, std::string_view name);
    void StopAllRoutines(Component& owner);
    [[nodiscard]] bool IsRoutineRunning(const Component& owner, std::string_view name) const;
    void Invoke(Component& owner, std::string_view method, double delay, double period);
    void CancelInvoke(Component& owner, std::string_view method, bool all);
    [[nodiscard]] bool IsInvoking(const Component& owner, std::string_view method) const;
    bool CallMethod(Component& target, std::string_view method, const Arg& arg);
    // Runs a button's press actions.
    void RunActions(const std::vector<PressAction>& actions);

private:
    // The plumbing below is the engine's own business, not the game's: objects and components
    // report what happens to them, the routine awaitables arm their waits, and bodies enrol
    // for the physics step.
    friend class Object;
    friend class Component;
    friend class Body2D;
    friend void detail::ArmWait(RoutineTask& task, co::coroutine_handle<> current, WaitKind kind, double seconds);

    // Object and Component.
    void OnAttached(Object& object);       // an object joined a live tree
    void OnActiveChanged(Object& object);  // activeSelf changed on a live object
    void OnComponentAdded(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnReparented(Object& object, bool wasActiveInHierarchy);
    void DetachRoot(Object& root, std::unique_ptr<Object>& out);
    HandleTable::Id Register(void* target) { return handles_.Acquire(target); }
    void Unregister(HandleTable::Id id) { handles_.Release(id); }
    // The routine awaitables, through detail::ArmWait.
    void ArmWait(RoutineTask& task, co::coroutine_handle<> current, WaitKind kind, double seconds);
    // Body2D: bodies moved by the physics step (step 7) enrol themselves when they start.
    void EnrolBody(Component& body) { bodies_.push_back(body.Handle()); }

    struct Task;
    struct TimedCall;
    struct PendingDestroy {
        Ref<Object> Target;
        double Due;
    };

    void ActivateTree(Object& object);
    void ActivateTrees(const std::vector<Object*>& tops);  // tops: objects newly active, in tree order
    void AttachRoots(std::vector<std::unique_ptr<Object>> roots);
    static void MarkLive(Object& object, std::vector<Object*>& stack);
    void DeactivateTree(Object& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void EndComponent(Component& c);  // stops its routines and calls
    void RunStarts();
    void RunUpdates();
    void RunTimedCalls();
    void ResumeRoutines(WaitKind kind);
    void Resume(Task& task);
    void FlushDestroys();
    void DestroyNow(Object& object);
    void PerformSceneLoad();
    void DispatchFocus(bool gained);
    // Step 2: a screen of a new size refits the canvases, then tells every component.
    void DeliverScreenChange();
    void CompactTasks();
    // At construction: the stored choice, else the host's preferences.
    void ChooseFirstLanguage();
    bool LoadLanguage(const LanguageInfo& language);

    Platform platform_;
    HandleTable handles_;
    TypeRegistry types_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<InputRouter> router_;
    const LanguageInfo* language_ = &English();
    Catalogue catalogue_;
    Input input_;
    std::vector<std::unique_ptr<Object>> roots_;

    double time_ = 0;
    double delta_ = 0;
    uint64_t frame_ = 0;
    uint64_t awakeFrame_ = 0;  // the last frame in which a component asked for the next one
    uint64_t seq_ = 0;         // increases with every armed wait and every pass over the waits
    int targetFrameRate_ = 30;
    bool quit_ = false;
    bool focused_ = true;  // the app starts with focus

    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> updateList_;
    bool updateListDirty_ = false;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<TimedCall> calls_;
    uint64_t callSeq_ = 0;
    std::vector<PendingDestroy> destroys_;
    std::vector<Ref<Object>> componentRemovals_;  // objects whose removed components leave at frame end

    std::string sceneName_;
    std::string pendingScene_;
    int pendingSceneFrames_ = -1;  // frames until the pending load; -1 none

    std::function<void()> draw_;
    AudioSink* audioSink_ = nullptr;
    std::vector<Ref<Component>> bodies_;
    ScreenSize screen_;  // the size the game was last told of
    FrameStats stats_;
};

}  // namespace tandrel
