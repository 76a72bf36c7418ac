// SimRunner: the game on the headless host, driven by a scenario script, one command a line.
// It is tandrel-sim's whole behaviour, and in-process tests use it the same way (see
// tests/sim/sim_harness.h for the test helper).
//
// Script syntax: one command per line; blank lines and lines whose first non-blank character
// is '#' are ignored (a '#' later in a line is part of it: `dump #Gameplay`). Tokens are
// separated by blanks; the last argument of `settings string` and `call` is the rest of the
// line, blanks included.
//
// Before `launch` only the set-up commands can run: screen, culture, language, clock, seed,
// settings, ads ready, ads rewarded, and dump. Every other command needs a launched game.
//
// Frame semantics. The engine only moves in whole frames (1 / target frame rate of game time,
// 30 per second unless the game sets another rate). Commands that run frames:
//   launch [SCENE]   creates the engine on the headless platform and loads SCENE (default
//                    "Loader") at once, outside any frame: its objects are created (OnCreate)
//                    and start in the first frame that a later command runs.
//   run SECONDS      whole frames until the game time has advanced by SECONDS (run 1 = 30
//                    frames at 30 per second; run 0 runs none).
//   frames N         exactly N frames.
//   tap TARGET, tap-at X Y
//                    finger 0 goes down on the point in one frame and up on it in the next:
//                    two frames, a click if both land on the same interactable Button.
//   drag TARGET DX DY SECONDS
//                    finger 0 down on the target's centre (one frame), then n frames of moves
//                    along the straight line to centre + (DX, DY), n = SECONDS in frames
//                    rounded up, at least 1, the last on the end point; then up on the end
//                    point in one more frame: n + 2 frames.
//   pinch X Y FROM TO SECONDS
//                    fingers 0 and 1 on a horizontal line through (X, Y), FROM pixels apart,
//                    go down in one frame, move apart (or together) to TO pixels over n frames
//                    as for drag, and go up in one more frame: n + 2 frames.
//   solve [N]        one tap (two frames) per zone, as `tap`.
//   monkey SECONDS SEED
//                    random actions until at least SECONDS of game time have passed; the last
//                    action runs to its end.
// Commands that queue input for the next frame and run no frame themselves:
//   touch down|move|up ID X Y, key back|enter|page-up|page-down|home|end (enter: the
//   screen's main button), wheel X Y NOTCHES (the mouse wheel at a point; positive scrolls
//   towards the top), focus lost, focus gained.
// Commands that act at once, between frames, and run no frame:
//   call, settings, ads, screen, culture, clock (after launch it sets the local date-time of
//   the present moment), seed, dump, language TAG (before launch the system's preferred
//   language, as LC_ALL, LC_MESSAGES or LANG give it to tandrel-sim; after launch the player's
//   choice, stored and shown from the next frame's drawing on). After launch `screen W H` is a resize, as a window's:
//   the game is told of it at the start of the next frame.
// After every frame the recording analytics service completes the dependency checks asked
// for so far, so an answer that the real service gives later arrives between two frames.
// Once the game has asked to quit, no further frames run: the frame commands return at once
// and the dump shows "quit": true.
//
// Taps on a TARGET land on the centre of its rectangle on the screen (see sim_targets.h for
// how targets are named). `solve` taps the unfound zones of the level in play: the active
// objects named "Zone1a" to "Zone5a" whose Button is interactable, lowest number first, each
// at most once per command; `solve` with no unfound zone at all is an error, `solve N` with
// fewer than N taps those there are. The monkey taps random points and random interactable
// buttons on the screen, drags, pinches, presses Back and loses and regains focus, from its
// own generator seeded with SEED (the game's random numbers stay as `seed` set them); it keeps
// off buttons whose press actions quit the app, so that a run lasts its SECONDS.
//
// Errors. An unknown command or a bad argument (a malformed number, a target that names no
// object where one is needed, a method the component's table does not list, a scene that
// cannot be loaded, a command that needs a launched game before `launch`) stops the run with
// exit status 2 and one line on the error stream naming the line number and the line. An
// exception out of the game stops it with status 1. A stopped runner refuses further scripts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/sim_dump.h"
#include "engine/math.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/recording_services.h"

namespace tandrel {

class Engine;
class Object;
class TypeRegistry;
class SqliteSettingsStore;

struct SimOptions {
    // The content folder the resource store reads.
    std::filesystem::path ContentDir;
    // The settings store lives in this folder (created if missing) and outlasts the run;
    // without one it lives in memory.
    std::optional<std::filesystem::path> DataDir;
    // More component types for the scenes, after the engine's and the game's (test probes).
    std::function<void(TypeRegistry&)> RegisterExtraComponents;
    // The languages the system asks for (tandrel-sim: from LC_ALL, LC_MESSAGES or LANG).
    std::vector<std::string> PreferredLanguages;
};

class SimRunner {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;   // no settings store could be opened; the game threw
    static constexpr int kExitBadLine = 2;  // an unknown command or a bad argument

    // One runner is one run of the app: it resets the game state (Core and the ads
    // controller's single instance) when made and when destroyed. Keep one at a time.
    explicit SimRunner(SimOptions options);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    // Runs commands as they arrive on `in` until its end or the first error; each dump is
    // one line on `out`, flushed at once. Returns an exit status. Calling it again goes on
    // with the same game (line numbers count from 1 in each call).
    int RunScript(std::istream& in, std::ostream& out, std::ostream& err);
    // The same for a script in a string.
    int RunText(std::string_view script, std::ostream& out, std::ostream& err);

    // The game and its recorded services, for in-process tests; Game() is null before launch.
    [[nodiscard]] Engine* Game() const { return engine_.get(); }
    [[nodiscard]] HeadlessHost& Host() { return host_; }
    [[nodiscard]] RecordingAds& Ads() { return ads_; }
    [[nodiscard]] RecordingAnalytics& Analytics() { return analytics_; }
    [[nodiscard]] RecordingNotifications& Notifications() { return notifications_; }
    [[nodiscard]] RecordingBrowser& Browser() { return browser_; }
    [[nodiscard]] bool Stopped() const { return stopped_ != kExitOk; }

private:
    struct Line;

    int Prepare(std::ostream& err);
    void Execute(const Line& line, std::ostream& out);

    // Commands.
    void Screen(const Line& line);
    void Culture(const Line& line);
    void LanguageCommand(const Line& line);
    void Clock(const Line& line);
    void Seed(const Line& line);
    void Settings(const Line& line);
    void Launch(const Line& line);
    void Run(const Line& line);
    void Frames(const Line& line);
    void Tap(const Line& line);
    void TapAtCommand(const Line& line);
    void Drag(const Line& line);
    void Pinch(const Line& line);
    void TouchCommand(const Line& line);
    void Key(const Line& line);
    void Wheel(const Line& line);
    void Focus(const Line& line);
    void AdsCommand(const Line& line);
    void Call(const Line& line);
    void Solve(const Line& line);
    void Monkey(const Line& line);
    void Dump(const Line& line, std::ostream& out);

    // Frames and gestures.
    Engine& Launched(std::string_view command);
    [[nodiscard]] bool Quit() const;
    void Step();
    void RunSeconds(double seconds);
    [[nodiscard]] int GestureFrames(double seconds) const;
    void TapAt(Vec2 point);
    void DragFrom(Vec2 start, Vec2 delta, double seconds);
    void PinchAt(Vec2 centre, float from, float to, double seconds);
    Object& SingleTarget(std::string_view target);

    SimOptions options_;
    HeadlessHost host_;
    RecordingAds ads_;
    RecordingAnalytics analytics_;
    RecordingNotifications notifications_;
    RecordingBrowser browser_;
    std::unique_ptr<SqliteSettingsStore> settings_;
    PerfWindow perf_;
    int stopped_ = kExitOk;
    // Last, so that it goes first: the game's objects may still use the services as they die.
    std::unique_ptr<Engine> engine_;
};

}  // namespace tandrel
