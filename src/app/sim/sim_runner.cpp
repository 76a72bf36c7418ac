/*
 * Reads a script line by line and drives the game on the headless host, with recording services in
 * place of real ones. RunScript splits a line into tokens and Execute hands it to one command
 * method, which checks its arguments, then usually asks Launched for the engine and queues input
 * or runs frames through Step. Errors travel as exceptions: BadLine for a faulty script, anything
 * else for a failure of the game, and either one stops the runner for good. Game time moves only
 * in Step, so commands that merely queue input run no frame themselves.
 */
#include "app/sim/sim_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/game_registration.h"
#include "app/sim/sim_targets.h"
#include "engine/engine.h"
#include "engine/input_router.h"
#include "engine/object.h"
#include "engine/widgets/button.h"
#include "hosts/sqlite/settings_store_sqlite.h"
#include "play/level_template_names.h"
#include "services/ads_controller.h"
#include "state/core.h"

namespace tandrel {
namespace {

// A bad line: the run stops with kExitBadLine and this message.
class BadLine : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Taps, drags and the left finger of a pinch share this id with finger 0 of the touch command, so
// a script that still holds finger 0 down mixes its events with theirs.
constexpr int kTapFinger = 0;
constexpr int kPinchFinger = 1;
constexpr int kMaxScreen = 16384;
// Longer runs are almost surely a typo (and would take hours of machine time).
constexpr double kMaxSeconds = 24 * 3600;

// The result is a view into the same characters, so it lives no longer than they do. Text made of
// blanks alone becomes empty.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The whole text must be used up, so "12x" is refused, as are blanks, a leading plus sign and an
// empty text. A value too large for T sets ec and is refused too, and an unsigned T takes no minus
// sign.
template <class T>
T ParseInteger(std::string_view text, std::string_view what) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        throw BadLine(std::string(what) + " must be an integer, not \"" + std::string(text) + "\"");
    }
    return value;
}

double ParseNumber(std::string_view text, std::string_view what) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts words such as "inf" and "nan", so finiteness has to be tested separately.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        throw BadLine(std::string(what) + " must be a number, not \"" + std::string(text) + "\"");
    }
    return value;
}

// Both ends are allowed; 0 seconds is a valid length.
double ParseSeconds(std::string_view text) {
    const double seconds = ParseNumber(text, "SECONDS");
    if (seconds < 0 || seconds > kMaxSeconds) throw BadLine("SECONDS must be from 0 to 86400");
    return seconds;
}

// The bound is checked while the value is still a double, before it is narrowed. Negative values
// pass, since deltas and points off the screen are legitimate.
float ParseCoordinate(std::string_view text, std::string_view what) {
    const double v = ParseNumber(text, what);
    if (std::fabs(v) > 1e6) throw BadLine(std::string(what) + " is out of range");
    return static_cast<float>(v);
}

bool ParseBool(std::string_view text, std::string_view what) {
    if (text == "true" || text == "1" || text == "yes") return true;
    if (text == "false" || text == "0" || text == "no") return false;
    throw BadLine(std::string(what) + " must be true or false, not \"" + std::string(text) + "\"");
}

// The press actions of a button that end the app (the Quit button, a curtain closing towards
// "Quit"): the monkey keeps off them.
bool QuitsTheApp(const Button& button) {
    // The method name matches anywhere, so "OnQuitPressed" counts, while a string argument has to
    // be exactly "Quit". One such action among several is enough.
    for (const PressAction& action : button.OnClick) {
        if (action.Method.find("Quit") != std::string::npos) return true;
        if (const auto* s = std::get_if<std::string>(&action.Argument); s != nullptr && *s == "Quit") return true;
    }
    return false;
}

// The objects a target names; a malformed target is a bad line.
ResolvedTarget Resolve(Engine& engine, std::string_view target) {
    // ResolveTarget reports a malformed target as an error value, which becomes an exception here.
    // A well-formed target that matches nothing is not an error at this point; callers decide what
    // an empty result means.
    Result<ResolvedTarget> resolved = ResolveTarget(engine, target);
    if (!resolved) throw BadLine(resolved.error());
    return std::move(*resolved);
}

}  // namespace

// Text and Tokens are views into the string that RunScript reads into, so a Line is valid only
// until the next line is read; a command must copy what it wants to keep.
struct SimRunner::Line {
    int Number = 0;
    std::string_view Text;
    // Token 0 is the command word itself, so arguments start at index 1.
    std::vector<std::string_view> Tokens;
    std::vector<size_t> Offsets;  // where each token starts in Text

    [[nodiscard]] size_t Count() const { return Tokens.size(); }
    [[nodiscard]] std::string_view operator[](size_t i) const { return Tokens[i]; }
    // Everything from token i to the end of the line, inner blanks kept.
    [[nodiscard]] std::string_view Rest(size_t i) const { return Trim(Text.substr(Offsets[i])); }
    // The counts include the command word: "screen W H" expects exactly 3.
    void Expect(size_t min, size_t max, std::string_view usage) const {
        if (Count() < min || Count() > max) throw BadLine("usage: " + std::string(usage));
    }
};

// Core and AdsController hold static state that would otherwise carry over from an earlier runner
// in the same process. The clock given to ads_ reads game time through engine_ and yields 0 before
// launch.
SimRunner::SimRunner(SimOptions options)
    : options_(std::move(options)), ads_([this] { return engine_ ? engine_->Time() : 0.0; }) {
    Core::ResetForNewRun();
    AdsController::ResetForNewRun();
    host_.SetPreferredLanguages(options_.PreferredLanguages);
}

SimRunner::~SimRunner() {
    // The engine holds pointers to the host, the settings and the services, so it goes first,
    // while they still exist. The static state is reset afterwards, which also clears whatever the
    // game's teardown wrote to it.
    engine_.reset();
    AdsController::ResetForNewRun();
    Core::ResetForNewRun();
}

// Opens the settings store once; later scripts on the same runner reuse it, with the values
// already stored. The store is needed before launch because the settings command may fill it
// first.
int SimRunner::Prepare(std::ostream& err) {
    if (settings_) return kExitOk;
    if (!options_.DataDir) {
        settings_ = SqliteSettingsStore::OpenInMemory();
    } else {
        settings_ =
            SqliteSettingsStore::Open(*options_.DataDir / SqliteSettingsStore::kFileName,
                                      [this](LogLevel level, std::string_view text) { host_.Log(level, text); });
    }
    if (!settings_) {
        err << "no settings store could be opened in " << (options_.DataDir ? options_.DataDir->string() : "memory");
        // The reasons for a failed opening went to the host's log through the callback above, so
        // they are copied into the message from there.
        for (const auto& line : host_.LogLines()) {
            if (line.Level == LogLevel::Error) err << ": " << line.Text;
        }
        err << '\n';
        stopped_ = kExitFailed;
        return kExitFailed;
    }
    return kExitOk;
}

int SimRunner::RunText(std::string_view script, std::ostream& out, std::ostream& err) {
    std::istringstream in{std::string(script)};
    return RunScript(in, out, err);
}

// May be called several times to continue one run: engine, settings and recordings stay, while
// line numbers start again at 1 for each stream. After an error the runner refuses further scripts
// and returns the first status again.
int SimRunner::RunScript(std::istream& in, std::ostream& out, std::ostream& err) {
    if (stopped_ != kExitOk) {
        err << "the run has already stopped\n";
        return stopped_;
    }
    if (const int status = Prepare(err); status != kExitOk) return status;

    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Removes the carriage return of a Windows line ending. This has to come before the tokens
        // are cut, because they point into this string.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const std::string_view trimmed = Trim(text);
        if (trimmed.empty() || trimmed.front() == '#') continue;

        Line line;
        line.Number = number;
        line.Text = text;
        // Splits on spaces and tabs and notes where each token began. For "  tap Play" the tokens
        // are "tap" at 2 and "Play" at 6. The blank-line test above guarantees at least one token,
        // which Execute relies on when it reads token 0.
        for (size_t at = 0; at < text.size();) {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
            if (at >= text.size()) break;
            size_t end = at;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
            line.Tokens.push_back(std::string_view(text).substr(at, end - at));
            line.Offsets.push_back(at);
            at = end;
        }
        // BadLine is itself a std::exception, so its handler must stay first; otherwise a script
        // mistake would be reported as a failure of the game.
        try {
            Execute(line, out);
        } catch (const BadLine& e) {
            err << "line " << number << ": \"" << trimmed << "\": " << e.what() << '\n';
            stopped_ = kExitBadLine;
            return stopped_;
        } catch (const std::exception& e) {
            err << "line " << number << ": \"" << trimmed << "\": the game failed: " << e.what() << '\n';
            stopped_ = kExitFailed;
            return stopped_;
        }
    }
    return kExitOk;
}

// The words are matched exactly, including case. Dump is the one command that writes to the
// output, so it alone is given the stream.
void SimRunner::Execute(const Line& line, std::ostream& out) {
    const std::string_view command = line[0];
    if (command == "screen") return Screen(line);
    if (command == "culture") return Culture(line);
    if (command == "language") return LanguageCommand(line);
    if (command == "clock") return Clock(line);
    if (command == "seed") return Seed(line);
    if (command == "settings") return Settings(line);
    if (command == "launch") return Launch(line);
    if (command == "run") return Run(line);
    if (command == "frames") return Frames(line);
    if (command == "tap") return Tap(line);
    if (command == "tap-at") return TapAtCommand(line);
    if (command == "drag") return Drag(line);
    if (command == "pinch") return Pinch(line);
    if (command == "touch") return TouchCommand(line);
    if (command == "key") return Key(line);
    if (command == "wheel") return Wheel(line);
    if (command == "focus") return Focus(line);
    if (command == "ads") return AdsCommand(line);
    if (command == "call") return Call(line);
    if (command == "solve") return Solve(line);
    if (command == "monkey") return Monkey(line);
    if (command == "dump") return Dump(line, out);
    throw BadLine("unknown command " + std::string(command));
}

// ---------------------------------------------------------------------------------------------
// Set-up

void SimRunner::Screen(const Line& line) {
    line.Expect(3, 3, "screen W H");
    const int w = ParseInteger<int>(line[1], "W");
    const int h = ParseInteger<int>(line[2], "H");
    // Both sides are checked before the host is touched, so a refused line leaves the old screen
    // in place. The command is accepted before and after launch.
    if (w < 1 || h < 1 || w > kMaxScreen || h > kMaxScreen)
        throw BadLine("the screen must be 1 to 16384 pixels each way");
    host_.SetScreen(w, h);
}

void SimRunner::Culture(const Line& line) {
    line.Expect(2, 2, "culture NAME");
    host_.SetCulture(std::string(line[1]));
}

// Before launch this replaces the host's preferred languages with this single one; afterwards the
// running engine is switched directly. The tag is looked up first in both cases, so an unknown
// language fails here rather than at launch.
void SimRunner::LanguageCommand(const Line& line) {
    line.Expect(2, 2, "language TAG");
    if (FindLanguage(line[1]) == nullptr) throw BadLine("no language " + std::string(line[1]) + " in the game");
    if (!engine_) {
        host_.SetPreferredLanguages({std::string(line[1])});
        return;
    }
    if (!engine_->SetLanguage(line[1])) throw BadLine("the language " + std::string(line[1]) + " could not be loaded");
}

// Works back to a launch time that makes the present moment equal the given one. With 90 seconds
// elapsed, "12:00:00" sets the launch to 11:58:30. The tiny margin keeps a sum of frame times that
// falls just short of a whole second from being floored to the second before.
void SimRunner::Clock(const Line& line) {
    line.Expect(2, 2, "clock YYYY-MM-DDTHH:MM:SS");
    const auto when = LocalDateTime::Parse(line[1]);
    if (!when) throw BadLine("not a date-time YYYY-MM-DDTHH:MM:SS: " + std::string(line[1]));
    // The host counts local time from the launch; after the launch, the present moment is set.
    const auto elapsed = static_cast<int64_t>(std::floor(host_.Elapsed() + 1e-9));
    host_.SetLaunchTime(when->AddSeconds(-elapsed));
}

void SimRunner::Seed(const Line& line) {
    line.Expect(2, 2, "seed N");
    // Seeds the host's random source, which is separate from the generator that the monkey command
    // makes from its own seed.
    host_.SeedRandom(ParseInteger<uint64_t>(line[1], "N"));
}

// Writes straight to the store, before or after launch. RunScript has run Prepare by now, so
// settings_ is not null. The first Expect only makes sure that a subcommand exists; each branch
// then checks its own count.
void SimRunner::Settings(const Line& line) {
    const std::string_view usage =
        "settings int KEY N | settings string KEY TEXT | settings delete KEY | settings clear";
    line.Expect(2, std::numeric_limits<size_t>::max(), usage);
    const std::string_view what = line[1];
    if (what == "int") {
        line.Expect(4, 4, "settings int KEY N");
        settings_->SetInt(line[2], ParseInteger<int>(line[3], "N"));
    } else if (what == "string") {
        line.Expect(4, std::numeric_limits<size_t>::max(), "settings string KEY TEXT");
        // The text is the rest of the line with inner blanks kept, so "settings string K a  b"
        // stores two spaces. Blanks at the ends are trimmed.
        settings_->SetString(line[2], line.Rest(3));
    } else if (what == "delete") {
        line.Expect(3, 3, "settings delete KEY");
        settings_->Delete(line[2]);
    } else if (what == "clear") {
        line.Expect(2, 2, "settings clear");
        settings_->Clear();
    } else {
        throw BadLine("usage: " + std::string(usage));
    }
}

// Sets what the recording ads service will answer later; no frame runs and no game is needed, so
// ads can be made ready before launch.
void SimRunner::AdsCommand(const Line& line) {
    const std::string_view usage = "ads ready interstitial|rewarded|banner yes|no | ads rewarded complete|close";
    if (line.Count() == 4 && line[1] == "ready") {
        AdType type{};
        if (line[2] == "interstitial") {
            type = AdType::Interstitial;
        } else if (line[2] == "rewarded") {
            type = AdType::Rewarded;
        } else if (line[2] == "banner") {
            type = AdType::Banner;
        } else {
            throw BadLine("unknown ad kind " + std::string(line[2]) + "; usage: " + std::string(usage));
        }
        // Tested before SetReady, because the comparison below would take any word other than
        // "yes" as no.
        if (line[3] != "yes" && line[3] != "no") throw BadLine("usage: " + std::string(usage));
        ads_.SetReady(type, line[3] == "yes");
        return;
    }
    if (line.Count() == 3 && line[1] == "rewarded" && (line[2] == "complete" || line[2] == "close")) {
        ads_.SetRewardedOutcome(line[2] == "complete" ? RecordingAds::RewardedOutcome::Complete
                                                      : RecordingAds::RewardedOutcome::Close);
        return;
    }
    throw BadLine("usage: " + std::string(usage));
}

// ---------------------------------------------------------------------------------------------
// The game and its frames

void SimRunner::Launch(const Line& line) {
    // A runner launches at most once. If the scene fails to load, engine_ is already set, but the
    // exception stops the runner, so no later command meets a game without its scene.
    line.Expect(1, 2, "launch [SCENE]");
    if (engine_) throw BadLine("the game is already launched");
    const std::string scene = line.Count() == 2 ? std::string(line[1]) : std::string(names::SceneLoader);

    Platform platform;
    platform.Host = &host_;
    platform.Settings = settings_.get();
    platform.Ads = &ads_;
    platform.Analytics = &analytics_;
    platform.Notifications = &notifications_;
    platform.Browser = &browser_;
    engine_ = std::make_unique<Engine>(platform, options_.ContentDir);
    // The component types have to be registered before the scene is loaded, since loading looks
    // them up. The extra ones from the options come after the game's own.
    RegisterGameComponents(engine_->Types());
    if (options_.RegisterExtraComponents) options_.RegisterExtraComponents(engine_->Types());

    // Remembers the length of the log so that the message below quotes errors from this load and
    // not older ones.
    const size_t logged = host_.LogLines().size();
    if (!engine_->LoadSceneNow(scene)) {
        // The loader's own reason (the file and the JSON path), not the engine's summary.
        std::string why;
        const std::string summary = "scene " + scene;
        for (size_t i = logged; i < host_.LogLines().size(); ++i) {
            const auto& entry = host_.LogLines()[i];
            if (entry.Level == LogLevel::Error && !entry.Text.starts_with(summary))
                why += (why.empty() ? "" : "; ") + entry.Text;
        }
        throw BadLine("the scene " + scene + " could not be loaded from " + options_.ContentDir.string() +
                      (why.empty() ? "" : ": " + why));
    }
}

// Guards commands that need a game. RunSeconds, TapAt, SingleTarget and the other helpers use
// engine_ without a test, so a command must call this before them.
Engine& SimRunner::Launched(std::string_view command) {
    if (!engine_) throw BadLine(std::string(command) + " needs a launched game: launch first");
    return *engine_;
}

bool SimRunner::Quit() const { return engine_ && (engine_->QuitRequested() || host_.QuitRequested()); }

// The one place where a frame runs. After a quit it does nothing, so a gesture in progress can
// finish its loop harmlessly without testing for it. The analytics are pumped after the frame, and
// its cost is added to the window that the next dump reports.
void SimRunner::Step() {
    if (Quit()) return;
    engine_->RunFrame();
    analytics_.Pump();
    perf_.Add(engine_->Stats().LastFrameMs);
}

// The margin absorbs rounding in the accumulated time. Thirty frames of 1/30 may add up to
// 0.9999999999999999, and without it "run 1" would then take a 31st frame.
void SimRunner::RunSeconds(double seconds) {
    const double until = engine_->Time() + seconds - 1e-9;
    while (engine_->Time() < until && !Quit()) Step();
}

// Converts a duration into a number of move frames, rounding up and giving at least one. At 30
// frames a second, 0.5 s gives 15 and both 0.01 s and 0 s give 1. The small subtraction keeps a
// product just above a whole number from costing an extra frame.
int SimRunner::GestureFrames(double seconds) const {
    const int fps = std::max(1, engine_->TargetFrameRate());
    return std::max(1, static_cast<int>(std::ceil(seconds * fps - 1e-6)));
}

void SimRunner::Run(const Line& line) {
    line.Expect(2, 2, "run SECONDS");
    const double seconds = ParseSeconds(line[1]);
    Launched("run");
    RunSeconds(seconds);
}

void SimRunner::Frames(const Line& line) {
    line.Expect(2, 2, "frames N");
    const int n = ParseInteger<int>(line[1], "N");
    // The upper limit is a day at 30 frames a second: 86400 * 30 = 2592000.
    if (n < 0 || n > kMaxSeconds * 30) throw BadLine("N must be from 0 to 2592000");
    Launched("frames");
    for (int i = 0; i < n && !Quit(); ++i) Step();
}

// Press and release go into separate frames, so the game sees the finger held for one frame. A tap
// therefore takes two frames of game time.
void SimRunner::TapAt(Vec2 point) {
    Input& input = engine_->GetInput();
    input.QueueTouch(PointerEvent::Kind::Down, kTapFinger, point);
    Step();
    input.QueueTouch(PointerEvent::Kind::Up, kTapFinger, point);
    Step();
}

// Takes n + 2 frames: one for the press, n for the moves and one for the release. Each position is
// computed from the start, not from the previous one, so rounding does not build up. With n = 3
// and a delta of 90 the finger is at 30, 60 and 90, and it is released where the last move put it.
void SimRunner::DragFrom(Vec2 start, Vec2 delta, double seconds) {
    Input& input = engine_->GetInput();
    const int n = GestureFrames(seconds);
    input.QueueTouch(PointerEvent::Kind::Down, kTapFinger, start);
    Step();
    for (int i = 1; i <= n; ++i) {
        input.QueueTouch(PointerEvent::Kind::Move, kTapFinger,
                         start + delta * (static_cast<float>(i) / static_cast<float>(n)));
        Step();
    }
    input.QueueTouch(PointerEvent::Kind::Up, kTapFinger, start + delta);
    Step();
}

// The fingers lie on a horizontal line around the centre: at X 500 and a distance of 200 they are
// at 400 and 600. Both events are queued before the step, so the two fingers move in the same
// frame. Like a drag, it takes n + 2 frames.
void SimRunner::PinchAt(Vec2 centre, float from, float to, double seconds) {
    Input& input = engine_->GetInput();
    const auto fingers = [&](PointerEvent::Kind kind, float apart) {
        input.QueueTouch(kind, kTapFinger, {centre.X - apart / 2, centre.Y});
        input.QueueTouch(kind, kPinchFinger, {centre.X + apart / 2, centre.Y});
    };
    const int n = GestureFrames(seconds);
    fingers(PointerEvent::Kind::Down, from);
    Step();
    for (int i = 1; i <= n; ++i) {
        fingers(PointerEvent::Kind::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
        Step();
    }
    fingers(PointerEvent::Kind::Up, to);
    Step();
}

// Takes the first match when a target names several objects, and treats no match as a bad line.
// The reference is meant for immediate use, as running a frame may destroy the object.
Object& SimRunner::SingleTarget(std::string_view target) {
    const ResolvedTarget resolved = Resolve(*engine_, target);
    Object* object = resolved.First();
    if (object == nullptr) throw BadLine("no object matches " + std::string(target));
    return *object;
}

void SimRunner::Tap(const Line& line) {
    line.Expect(2, 2, "tap TARGET");
    Launched("tap");
    // The point is worked out before the first frame of the tap, so an object that moves during
    // the tap is not followed.
    TapAt(TapPoint(SingleTarget(line[1])));
}

void SimRunner::TapAtCommand(const Line& line) {
    line.Expect(3, 3, "tap-at X Y");
    const Vec2 point{ParseCoordinate(line[1], "X"), ParseCoordinate(line[2], "Y")};
    Launched("tap-at");
    TapAt(point);
}

void SimRunner::Drag(const Line& line) {
    line.Expect(5, 5, "drag TARGET DX DY SECONDS");
    // Numbers are parsed before the launch check and the target is resolved last, so a malformed
    // line is reported as such even without a game.
    const Vec2 delta{ParseCoordinate(line[2], "DX"), ParseCoordinate(line[3], "DY")};
    const double seconds = ParseSeconds(line[4]);
    Launched("drag");
    DragFrom(TapPoint(SingleTarget(line[1])), delta, seconds);
}

void SimRunner::Pinch(const Line& line) {
    line.Expect(6, 6, "pinch X Y FROM TO SECONDS");
    const Vec2 centre{ParseCoordinate(line[1], "X"), ParseCoordinate(line[2], "Y")};
    const float from = ParseCoordinate(line[3], "FROM");
    const float to = ParseCoordinate(line[4], "TO");
    // A negative distance would put the fingers on each other's side of the centre.
    if (from < 0 || to < 0) throw BadLine("FROM and TO are distances, not below 0");
    const double seconds = ParseSeconds(line[5]);
    Launched("pinch");
    PinchAt(centre, from, to, seconds);
}

// Queues one event and runs no frame, so several touch lines in a row can put several fingers into
// the same frame. A run or frames command then delivers them. Coordinates outside the screen are
// accepted.
void SimRunner::TouchCommand(const Line& line) {
    line.Expect(5, 5, "touch down|move|up ID X Y");
    PointerEvent::Kind kind{};
    if (line[1] == "down") {
        kind = PointerEvent::Kind::Down;
    } else if (line[1] == "move") {
        kind = PointerEvent::Kind::Move;
    } else if (line[1] == "up") {
        kind = PointerEvent::Kind::Up;
    } else {
        throw BadLine("usage: touch down|move|up ID X Y");
    }
    const int id = ParseInteger<int>(line[2], "ID");
    if (id < 0 || id > 9) throw BadLine("ID must be a finger from 0 to 9");
    const Vec2 point{ParseCoordinate(line[3], "X"), ParseCoordinate(line[4], "Y")};
    Launched("touch").GetInput().QueueTouch(kind, id, point);
}

void SimRunner::Key(const Line& line) {
    static constexpr const char* kUsage = "usage: key back|enter|page-up|page-down|home|end";
    if (line.Count() != 2) throw BadLine(kUsage);
    const std::string_view name = line[1];
    // Back has its own queue call, so it is handled apart from the navigation keys in the table.
    // Neither path runs a frame.
    if (name == "back") {
        Launched("key").GetInput().QueueBack();
        return;
    }
    const std::pair<std::string_view, NavigationKey> keys[] = {{"enter", NavigationKey::Submit},
                                                               {"page-up", NavigationKey::PageUp},
                                                               {"page-down", NavigationKey::PageDown},
                                                               {"home", NavigationKey::Home},
                                                               {"end", NavigationKey::End}};
    for (const auto& [word, key] : keys) {
        if (name == word) {
            Launched("key").GetInput().QueueKey(key);
            return;
        }
    }
    throw BadLine(kUsage);
}

void SimRunner::Wheel(const Line& line) {
    line.Expect(4, 4, "wheel X Y NOTCHES");
    const Vec2 point{ParseCoordinate(line[1], "X"), ParseCoordinate(line[2], "Y")};
    const float notches = ParseCoordinate(line[3], "NOTCHES");
    Launched("wheel").GetInput().QueueWheel(point, notches);
}

void SimRunner::Focus(const Line& line) {
    // The word is checked strictly here because the comparison below turns everything but "gained"
    // into a loss of focus.
    if (line.Count() != 2 || (line[1] != "lost" && line[1] != "gained")) throw BadLine("usage: focus lost|gained");
    Launched("focus").GetInput().QueueFocus(line[1] == "gained");
}

// Calls a component method by name on the matching objects. The checks go from the type to the
// method, the argument and then the objects, and the first call is made only when they have all
// passed, so a bad line changes nothing in the game.
void SimRunner::Call(const Line& line) {
    line.Expect(4, std::numeric_limits<size_t>::max(), "call TARGET TYPE METHOD [ARG]");
    Engine& engine = Launched("call");
    const std::string_view typeName = line[2];
    const std::string_view methodName = line[3];
    const TypeInfo* type = engine.Types().Find(typeName);
    if (type == nullptr) throw BadLine("unknown component type " + std::string(typeName));
    const MethodDesc* method = type->FindMethod(methodName);
    if (method == nullptr) throw BadLine(std::string(typeName) + " has no method named " + std::string(methodName));

    Arg arg;
    // Tokens 0 to 3 are the command, target, type and method, so a fifth token means that an
    // argument was given.
    const bool given = line.Count() > 4;
    if (method->Takes == ArgKind::None && given) {
        throw BadLine(std::string(typeName) + "." + std::string(methodName) + " takes no argument");
    }
    if (method->Takes != ArgKind::None && !given) {
        throw BadLine(std::string(typeName) + "." + std::string(methodName) + " needs an argument");
    }
    // The method's declared kind decides how the text is read, not how it looks: "1" becomes true,
    // 1, 1.0 or the string "1". The argument is the whole rest of the line, so a string may
    // contain blanks, while "1 2" is refused as an integer.
    switch (method->Takes) {
        case ArgKind::None:
            break;
        case ArgKind::Bool:
            arg = ParseBool(line.Rest(4), "ARG");
            break;
        case ArgKind::Int:
            arg = ParseInteger<int>(line.Rest(4), "ARG");
            break;
        case ArgKind::Float:
            arg = static_cast<float>(ParseNumber(line.Rest(4), "ARG"));
            break;
        case ArgKind::String:
            arg = std::string(line.Rest(4));
            break;
    }

    const ResolvedTarget resolved = Resolve(engine, line[1]);
    if (resolved.Objects.empty()) throw BadLine("no object matches " + std::string(line[1]));
    // Components first, calls after: a call may destroy or rename the other targets.
    std::vector<Ref<Component>> components;
    // One object without the component fails the whole line, before any object has been called.
    for (Object* object : resolved.Objects) {
        Component* component = object->GetComponent(typeName);
        if (component == nullptr) throw BadLine(object->PathFromRoot() + " has no " + std::string(typeName));
        components.push_back(component->Handle());
    }
    // The handle is looked up again just before its call, and a component that an earlier call
    // removed is skipped without an error.
    for (const Ref<Component>& ref : components) {
        if (Component* component = ref.Get()) component->Call(methodName, arg);
    }
}

// Taps unfound zones in ascending number, two frames per zone. Without N it goes on until none is
// left.
void SimRunner::Solve(const Line& line) {
    line.Expect(1, 2, "solve [N]");
    int wanted = std::numeric_limits<int>::max();
    if (line.Count() == 2) {
        wanted = ParseInteger<int>(line[1], "N");
        if (wanted < 1) throw BadLine("N must be 1 or more");
    }
    Engine& engine = Launched("solve");

    // Remembers the zones already tapped. A zone whose button stays usable after the tap would
    // otherwise be picked again and again, and the loop might not end.
    std::vector<Ref<Object>> tapped;
    // Searches afresh before each tap, since the previous one may have changed the scene. Of the
    // usable zones on side 'a' it returns the lowest number, or null; with zones 2, 5 and 7 left
    // it gives 2. A number of 0 marks an object that is not such a zone.
    const auto nextZone = [&]() -> Object* {
        Object* best = nullptr;
        int bestNumber = 0;
        engine.ForEachObject([&](Object& o) {
            const int number = level_template::ZoneNumber(o.Name(), 'a');
            if (number == 0) return;
            if (best != nullptr && number >= bestNumber) return;
            const auto* button = o.GetComponent<Button>();
            if (button == nullptr || !button->IsActiveAndEnabled() || !button->Interactable) return;
            if (std::any_of(tapped.begin(), tapped.end(), [&](const Ref<Object>& t) { return t.Get() == &o; })) return;
            best = &o;
            bestNumber = number;
        });
        return best;
    };

    for (int done = 0; done < wanted && !Quit(); ++done) {
        Object* zone = nextZone();
        if (zone == nullptr) {
            // Finding nothing is an error only at the start. "solve 5" with three zones left taps
            // three and ends normally.
            if (done == 0) {
                throw BadLine("no unfound zone (an active " + level_template::ZoneName(1, 'a') + " to " +
                              level_template::ZoneName(level_template::kZoneSlots, 'a') +
                              " with an interactable Button)");
            }
            break;
        }
        // The handle is stored before the tap, because the frames that the tap runs may destroy
        // the zone.
        tapped.push_back(zone->Handle());
        TapAt(TapPoint(*zone));
    }
}

// Plays at random for a stretch of game time while keeping off buttons that quit. The choices come
// from a generator of its own, so the same seed on the same game state repeats the same actions,
// whatever random numbers the game draws. Adding or removing a draw changes what existing seeds
// do.
void SimRunner::Monkey(const Line& line) {
    line.Expect(3, 3, "monkey SECONDS SEED");
    const double seconds = ParseSeconds(line[1]);
    const auto seed = ParseInteger<uint64_t>(line[2], "SEED");
    Engine& engine = Launched("monkey");

    Pcg32 random(seed);
    // Dividing by 4294967295, the largest 32-bit value, makes both ends reachable: a draw of 0
    // gives a and the largest draw gives b.
    const auto uniform = [&](float a, float b) {
        return a + (b - a) * static_cast<float>(static_cast<double>(random.Next()) / 4294967295.0);
    };
    // Scales a 32-bit draw to 0 up to n - 1 by taking the high half of the 64-bit product. With n
    // = 100, a draw of 2147483648 gives 50. The widening is needed, as the product does not fit in
    // 32 bits.
    const auto below = [&](uint32_t n) { return static_cast<int>((static_cast<uint64_t>(random.Next()) * n) >> 32u); };
    const ScreenSize screen = host_.Screen();
    // Asks the router what a press at this point would reach, so a quitting button hidden under
    // another one does not count.
    const auto quitsThere = [&](Vec2 p) {
        const Button* button = InputRouter::ButtonFor(engine.Router().Raycast(p));
        return button != nullptr && QuitsTheApp(*button);
    };
    // A point on the screen where a press reaches no button that quits the app.
    const auto randomPoint = [&] {
        Vec2 p;
        // The limit on tries ends the search even when a quitting button covers the whole screen.
        for (int tries = 0; tries < 16; ++tries) {
            p = {uniform(0, static_cast<float>(screen.Width)), uniform(0, static_cast<float>(screen.Height))};
            if (!quitsThere(p)) return p;
        }
        return Vec2{-1, -1};  // off the screen: a press there reaches nothing
    };
    // Collects the tap points of the usable buttons on the screen and picks one with equal chance.
    // With no candidate it returns nothing and draws no random number.
    const auto randomButton = [&]() -> std::optional<Vec2> {
        std::vector<Vec2> points;
        engine.ForEachObject([&](Object& o) {
            const auto* button = o.GetComponent<Button>();
            if (button == nullptr || !button->IsActiveAndEnabled() || !button->Interactable || QuitsTheApp(*button))
                return;
            const Vec2 p = TapPoint(o);
            if (p.X < 0 || p.Y < 0 || p.X > static_cast<float>(screen.Width) || p.Y > static_cast<float>(screen.Height))
                return;
            // The centre of a button may lie under another one that quits (a tile scrolled
            // beneath the top panel): the tap reaches the topmost.
            if (quitsThere(p)) return;
            points.push_back(p);
        });
        if (points.empty()) return std::nullopt;
        return points[static_cast<size_t>(below(static_cast<uint32_t>(points.size())))];
    };

    const double until = engine.Time() + seconds - 1e-9;
    // The time is tested between actions only, so a gesture begun just before the end still runs
    // to its last frame and may exceed SECONDS a little.
    while (engine.Time() < until && !Quit()) {
        // The thresholds are cumulative percentages: 35 for a tap anywhere, 25 for a button, 12
        // for a drag, 8 for a pinch, 6 for back, 4 for losing focus and 10 for waiting.
        const int roll = below(100);
        if (roll < 35) {
            TapAt(randomPoint());
        } else if (roll < 60) {
            // The argument of value_or is evaluated even when a button was found, so the draws of
            // randomPoint happen either way. Skipping them would change the sequence for a given
            // seed.
            TapAt(randomButton().value_or(randomPoint()));
        } else if (roll < 72) {
            DragFrom(randomPoint(), {uniform(-400, 400), uniform(-400, 400)}, uniform(0.05f, 0.6f));
        } else if (roll < 80) {
            const Vec2 centre = randomPoint();
            const float from = uniform(40, 500);
            // The fingers land on either side of the centre, which randomPoint has not checked, so
            // both landing points are tested here. If one would quit, a single frame passes
            // instead.
            if (quitsThere({centre.X - from / 2, centre.Y}) || quitsThere({centre.X + from / 2, centre.Y})) {
                Step();
            } else {
                PinchAt(centre, from, uniform(40, 700), uniform(0.1f, 0.8f));
            }
        } else if (roll < 86) {
            engine.GetInput().QueueBack();
            Step();
        } else if (roll < 90) {
            engine.GetInput().QueueFocus(false);
            Step();
            // Between 0 and 14 further frames pass without focus, after the one that delivers the
            // loss. Focus is then given back, so the monkey does not go on playing an unfocused
            // game.
            for (int i = below(15); i > 0 && !Quit(); --i) Step();
            engine.GetInput().QueueFocus(true);
            Step();
        } else {
            // Waits 1 to 30 frames, which lets animations and timers move on without input.
            for (int i = 1 + below(30); i > 0 && !Quit(); --i) Step();
        }
    }
}

// Gathers pointers to the live state and prints it as one line. It works before launch, with a
// null game, and runs no frame, so dumping does not alter the course of the run.
void SimRunner::Dump(const Line& line, std::ostream& out) {
    DumpInput input;
    input.Game = engine_.get();
    input.Host = &host_;
    input.Settings = settings_.get();
    input.Analytics = &analytics_;
    input.Ads = &ads_;
    input.Notifications = &notifications_;
    input.Browser = &browser_;
    input.Perf = perf_;
    for (size_t i = 1; i < line.Count(); ++i) {
        ResolvedTarget resolved;
        if (engine_) {
            resolved = Resolve(*engine_, line[i]);
        } else {
            // Without a game nothing can be resolved, but the shape is kept: a "tag:" target dumps
            // as an empty array and any other as null.
            resolved.List = line[i].starts_with("tag:");
        }
        input.Objects.emplace_back(std::string(line[i]), std::move(resolved));
    }
    out << DumpLine(input) << '\n';
    // Flushed at once, so a program reading through a pipe gets the line while the script is still
    // running.
    out.flush();
    // Starts a new measuring window, so the next dump covers only the frames after this one.
    perf_ = {};
}

}  // namespace tandrel
