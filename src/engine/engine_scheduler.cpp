/*
 * Runs coroutines and timed calls on the frame's clock. A routine runs until a wait calls ArmWait,
 * which notes in its task what it waits for; ResumeRoutines picks the tasks whose wait is over,
 * and Resume runs each to its next wait or its end. Timed calls carry a due time and a sequence
 * number, and RunTimedCalls sends them through CallMethod. Stopping and cancelling only set a
 * flag, and erasing is a separate step. NextDue reports when the engine next has work.
 */
#include "engine/engine.h"

#include <algorithm>
#include <exception>

#include "engine/engine_tasks.h"
#include "engine/widgets/body2d.h"

// Routines (started by name, resumed by the frame) and delayed and repeating calls.

namespace tandrel {

namespace detail {
void ArmWait(RoutineTask& task, co::coroutine_handle<> current, WaitKind kind, double seconds) {
    task.Owner->ArmWait(task, current, kind, seconds);
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Routines and timed calls

bool Engine::StartRoutine(Component& owner, std::string_view name) {
    const RoutineDesc* desc = owner.Type().FindRoutine(name);
    if (desc == nullptr) {
        LogError(owner.Type().Name + " has no routine named " + std::string(name));
        return false;
    }
    if (owner.removed_ || !owner.object_->activeInHierarchy_) {
        LogError("routine " + std::string(name) + " cannot start: " + owner.object_->PathFromRoot() + " is inactive");
        return false;
    }
    owner.hadRoutines_ = true;
    auto task = std::make_unique<Task>();
    task->Owner = this;
    task->OwnerComponent = owner.Handle();
    task->Name = std::string(name);
    task->Root = desc->Start(owner);
    // The promise must know its task before the first resume, since a wait inside the routine arms
    // that task.
    task->Root.GetHandle().promise().Task = task.get();
    task->Current = task->Root.GetHandle();
    Task& ref = *task;
    tasks_.push_back(std::move(task));
    // The first stretch runs inside this call, up to the first wait. True therefore means the
    // routine was started, even if it has already finished or failed.
    Resume(ref);
    return true;
}

// Only marks the task. A routine that stops itself runs on to its next suspension and is not
// resumed after that.
void Engine::StopRoutine(Component& owner, std::string_view name) {
    for (auto& t : tasks_) {
        if (!t->Finished && t->Name == name && t->OwnerComponent.Get() == &owner) t->Finished = true;
    }
}

void Engine::StopAllRoutines(Component& owner) {
    if (!owner.hadRoutines_) return;
    for (auto& t : tasks_) {
        if (!t->Finished && t->OwnerComponent.Get() == &owner) t->Finished = true;
    }
}

bool Engine::IsRoutineRunning(const Component& owner, std::string_view name) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& t) {
        return !t->Finished && t->Name == name && t->OwnerComponent.Get() == &owner;
    });
}

// Keeps the handle that is waiting, which need not be Root, so that Resume continues at that
// point. The new sequence number is what hides this wait from a pass already under way.
void Engine::ArmWait(RoutineTask& task, co::coroutine_handle<> current, WaitKind kind, double seconds) {
    task.Current = current;
    task.Wait = kind;
    task.WakeTime = time_ + seconds;
    task.ArmedFrame = frame_;
    task.ArmedSeq = ++seq_;
}

void Engine::Resume(Task& task) {
    task.Running = true;
    // Cleared before resuming, so that None afterwards means the routine suspended without arming
    // a wait.
    task.Wait = WaitKind::None;
    task.Current.resume();
    task.Running = false;
    auto root = task.Root.GetHandle();
    if (root.done()) {
        // The stored exception is thrown again only to read its message; the failure is logged and
        // ends this routine, not the frame.
        if (root.promise().Error) {
            try {
                std::rethrow_exception(root.promise().Error);
            } catch (const std::exception& e) {
                LogError("routine " + task.Name + " failed: " + e.what());
            } catch (...) {
                LogError("routine " + task.Name + " failed");
            }
        }
        task.Finished = true;
    } else if (task.Wait == WaitKind::None) {
        task.Finished = true;  // suspended on something that is not ours to resume
    }
}

void Engine::ResumeRoutines(WaitKind kind) {
    // Waits armed during this pass get a higher number and are left for a later one: with pass 8,
    // a wait armed meanwhile has 9 and is skipped. Without this, a routine started in the pass
    // with a zero wait would be resumed in the same pass.
    const uint64_t pass = ++seq_;
    // By index and with a fresh size, because a resumed routine may start others and make tasks_
    // reallocate.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (t.Finished || t.Running || t.ArmedSeq >= pass) continue;
        Component* owner = t.OwnerComponent.Get();
        if (owner == nullptr || owner->removed_) {
            t.Finished = true;
            continue;
        }
        bool due = false;
        if (kind == WaitKind::EndOfFrame) {
            due = t.Wait == WaitKind::EndOfFrame;
        } else if (t.Wait == WaitKind::NextFrame) {
            // A wait armed in frame 5 is due from frame 6 on.
            due = t.ArmedFrame < frame_;
        } else if (t.Wait == WaitKind::Seconds) {
            due = time_ + kTimeEpsilon >= t.WakeTime;
        }
        if (due) Resume(t);
    }
    CompactTasks();
}

// A finished task that is still running stays, since erasing it would destroy the coroutine frame
// being executed; a later compaction takes it.
void Engine::CompactTasks() {
    std::erase_if(tasks_, [](const auto& t) { return t->Finished && !t->Running; });
}

void Engine::Invoke(Component& owner, std::string_view method, double delay, double period) {
    // Checked now, so a wrong name is reported at the request and not when the call falls due.
    if (owner.Type().FindMethod(method) == nullptr) {
        LogError(owner.Type().Name + " has no method named " + std::string(method));
        return;
    }
    owner.hadCalls_ = true;
    calls_.push_back({owner.Handle(), std::string(method), time_ + std::max(0.0, delay), period, ++callSeq_});
}

void Engine::CancelInvoke(Component& owner, std::string_view method, bool all) {
    for (auto& call : calls_) {
        if (call.Owner.Get() == &owner && (all || call.Method == method)) call.Done = true;
    }
}

bool Engine::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const TimedCall& c) { return !c.Done && c.Owner.Get() == &owner && c.Method == method; });
}

void Engine::RunTimedCalls() {
    // Due calls in the order of their due time, ties in the order they were made.
    std::vector<std::pair<double, uint64_t>> due;
    // Takes a snapshot and finds each call again by Seq, because the called methods may grow
    // calls_. Calls they add wait for the next run, even with no delay.
    for (const TimedCall& c : calls_) {
        if (!c.Done && time_ + kTimeEpsilon >= c.Due) due.emplace_back(c.Due, c.Seq);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [when, seq] : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [seq = seq](const TimedCall& c) { return c.Seq == seq; });
        if (it == calls_.end() || it->Done) continue;
        Component* owner = it->Owner.Get();
        if (owner == nullptr || owner->removed_) {
            it->Done = true;
            continue;
        }
        // Copied because the entry may move in memory during the call.
        const std::string method = it->Method;
        if (it->Period > 0) {
            // Counted from the old due time and not from the clock, so lateness does not add up:
            // due at 1.0 with period 0.5 and run at 1.02, the next is 1.5. A call that is several
            // periods late still runs once per pass.
            it->Due += it->Period;
        } else {
            it->Done = true;
        }
        CallMethod(*owner, method, {});
    }
    std::erase_if(calls_, [](const TimedCall& c) { return c.Done; });
}

// A result equal to time_ means that a frame is needed now, and an empty one that nothing here is
// waiting.
std::optional<double> Engine::NextDue() const {
    if ((frame_ > 0 && awakeFrame_ == frame_) || !startQueue_.empty() || pendingSceneFrames_ >= 0) return time_;
    for (const Ref<Component>& ref : bodies_) {
        const auto* body = static_cast<const Body2D*>(ref.Get());
        // One simulated, active body keeps the frames coming.
        if (body != nullptr && body->Simulated && body->IsActiveAndEnabled()) return time_;
    }
    std::optional<double> due;
    auto consider = [&due](double when) {
        if (!due || when < *due) due = when;
    };
    for (const auto& t : tasks_) {
        if (t->Finished) continue;
        if (t->Wait == WaitKind::Seconds) {
            consider(t->WakeTime);
        } else {
            // Waits for the next frame or the end of the frame have no clock time, so they ask for
            // a frame at once.
            return time_;
        }
    }
    for (const TimedCall& c : calls_) {
        if (!c.Done) consider(c.Due);
    }
    for (const PendingDestroy& d : destroys_) consider(d.Due);
    // Overdue work is reported as due now, never as a time in the past.
    if (due && *due < time_) return time_;
    return due;
}

bool Engine::CallMethod(Component& target, std::string_view method, const Arg& arg) {
    const MethodDesc* desc = target.Type().FindMethod(method);
    if (desc == nullptr) {
        LogError(target.Type().Name + " has no method named " + std::string(method));
        return false;
    }
    desc->Invoke(target, arg);
    return true;
}

void Engine::RunActions(const std::vector<PressAction>& actions) {
    for (const PressAction& action : actions) {
        // Resolved just before its own action, since an earlier one may have changed things. A
        // target that is gone is passed over silently, a missing component is logged, and the
        // remaining actions still run.
        Object* target = action.Target.Get();
        if (target == nullptr) continue;
        Component* component = target->GetComponent(action.ComponentType);
        if (component == nullptr) {
            LogError(target->PathFromRoot() + " has no " + action.ComponentType + " for " + action.Method);
            continue;
        }
        CallMethod(*component, action.Method, action.Argument);
    }
}

}  // namespace tandrel
