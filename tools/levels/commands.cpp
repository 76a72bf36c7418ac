/*
 * Reads the tool's command line and does the work it asks for: making the game's content, turning
 * a photo and its edited copy into a level, and laying thumbnails out on one sheet. RunTool picks
 * the command by its first word, fills the option structs and hands them on; Sheet reads its own
 * arguments instead. Generate cuts its work into independent tasks that RunTasks spreads over
 * threads, while Build is one straight path from two decoded pictures through detection and proof
 * to the written level. Output goes through WriteFilesAtomically, and a failure is printed to the
 * error stream and returned as the exit status.
 */
#include "commands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "artwork.h"
#include "codecs.h"
#include "differences.h"
#include "level_files.h"
#include "level_maker.h"
#include "level_template.h"
#include "photo_level.h"
#include "scene.h"
#include "sounds.h"

#ifndef TANDREL_CONTENT_SOURCE_DIR
#define TANDREL_CONTENT_SOURCE_DIR ""
#endif

namespace tandrel::levels {
namespace {

// The cap for a single picture read by Sheet and Build, a quarter of ReadWholeFile's default.
// CopyHandWritten keeps the default, as hand-written content may hold larger files than pictures.
constexpr uintmax_t kMaxInputBytes = 64 * kMiB;

using Task = std::function<Result<void>()>;

// Runs tasks on a few threads; the failures, in the order of the tasks.
std::vector<std::string> RunTasks(const std::vector<Task>& tasks, int jobs) {
    // One slot per task, made before the threads start: two threads never write the same element,
    // so no lock is needed, and the failures come out in task order whichever task ends first.
    std::vector<Result<void>> results(tasks.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic counter hands out each index once, so a thread that draws short tasks simply
        // takes more of them. A failed task stores its failure and the loop goes on, so one bad
        // level does not stop the rest.
        for (size_t i = next++; i < tasks.size(); i = next++) results[i] = tasks[i]();
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too: 4 jobs start three threads, and 1 job
    // starts none and runs the tasks right here.
    for (int j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    // The threads use `tasks`, `results` and `next` by reference, so they must have ended before
    // the results are read and before this function returns.
    for (auto& t : threads) t.join();
    std::vector<std::string> errors;
    for (const Result<void>& r : results) {
        if (!r) errors.push_back(r.error());
    }
    return errors;
}

// Reads the whole tree into memory first and writes it with one call, so a file that cannot be
// read means that none is copied. Paths below `from` are kept as they are below `to`.
Result<void> CopyHandWritten(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    if (from.empty() || !std::filesystem::is_directory(from, ec))
        return Failure{from.string() + ": no hand-written content folder"};
    std::vector<OutputFile> files;
    // The error_code forms report a folder that cannot be read instead of throwing. Such an error
    // also ends the loop, so `ec` has to be looked at again after it, or a half-read tree would be
    // copied as if complete.
    for (auto it = std::filesystem::recursive_directory_iterator(from, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file follows links, so a link to a file would pass it; the second test leaves
        // links out.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        Result<std::string> bytes = ReadWholeFile(it->path());
        if (!bytes) return Failure{it->path().string() + ": " + bytes.error()};
        files.push_back({to / std::filesystem::relative(it->path(), from), std::move(*bytes)});
    }
    if (ec) return Failure{from.string() + ": " + ec.message()};
    return WriteFilesAtomically(files);
}

// Accepts digits alone, so the result is 0 or more and callers need no test for negative numbers.
// Nine digits at most (999999999) fit a 32-bit int, which keeps std::stoi from throwing. `value`
// is left as it was on failure.
bool ParseInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::stoi(text);
    return true;
}

// "1,3,4": numbers from 1, separated by commas.
bool ParseNumberList(const std::string& text, std::vector<int>& numbers) {
    numbers.clear();
    size_t start = 0;
    // The `<=` lets the loop run once more at the end of the text, so an empty last item is seen
    // and refused: in "1,3," the start reaches 4, the text's size, and ParseInt gets nothing to
    // read. For "1,3,4" the start goes 0, 2, 4 and then 6, which ends the loop.
    while (start <= text.size()) {
        // After the last comma find returns npos, the largest size_t, and the min turns it into
        // the end of the text.
        const size_t comma = std::min(text.find(',', start), text.size());
        int n = 0;
        if (!ParseInt(text.substr(start, comma - start), n) || n < 1) return false;
        numbers.push_back(n);
        start = comma + 1;
    }
    return !numbers.empty();
}

// The whole text must be used up by strtod, so "2x" is refused. The range is tested as a negated
// "inside", because a NaN fails both comparisons and would slip through a test for "outside".
// `value` changes on success alone.
bool ParseFactor(const std::string& text, double& value) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(v >= 0 && v <= 50)) return false;
    value = v;
    return true;
}

const char* const kUsage =
    "usage: tandrel-levels generate --out DIR [--levels A-B] [--jobs N] [--hand-written DIR]\n"
    "       tandrel-levels build --original FILE --edited FILE --number N --out DIR [--preview FILE]\n"
    "                            [--only 1,3,4] [--min-change N] [--noise-factor F] [--gap PX] [--min-pixels N]\n"
    "                            [--cell-share S]\n"
    "       tandrel-levels check DIR [--levels A-B] [--jobs N]\n"
    "       tandrel-levels sheet DIR --out FILE.png [--levels A-B]\n";

// The thumbnails of a content folder side by side, kSheetColumns to a row in level order, into
// one PNG: the whole game at a glance.
constexpr int kSheetColumns = 24;
// Pixels between neighbouring thumbnails and along the sheet's border.
constexpr int kSheetGap = 4;

// Parses its arguments itself, then pastes the thumbnails one by one and writes the sheet at the
// end. The first thumbnail that cannot be read or decoded ends the work with status 1 before a
// file is written.
int Sheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path dir;
    std::filesystem::path file;
    LevelRange levels;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Tested ahead of the branches below, so that their `args[++i]` cannot run past the end.
        if ((a == "--out" || a == "--levels") && i + 1 >= args.size()) {
            err << "tandrel-levels sheet: " << a << " needs a value\n" << kUsage;
            return 2;
        }
        if (a == "--out") {
            file = args[++i];
        } else if (a == "--levels") {
            const Result<LevelRange> range = ParseLevelRange(args[++i]);
            if (!range) {
                err << "tandrel-levels sheet: " << range.error() << "\n" << kUsage;
                return 2;
            }
            levels = *range;
        } else if (dir.empty() && !a.empty() && a[0] != '-') {
            // Takes the first bare word as the folder; a second one falls through to the unknown
            // argument message.
            dir = a;
        } else {
            err << "tandrel-levels sheet: unknown argument \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }
    if (dir.empty() || file.empty()) {
        err << "tandrel-levels sheet: the content folder and --out are required\n" << kUsage;
        return 2;
    }
    // Both ends of the range belong to it, and ParseLevelRange refuses A above B, so the count is
    // at least 1 and the division by `columns` is sound. For levels 0-747: 748 thumbnails, 24
    // columns, (748 + 23) / 24 = 32 rows, the last one holding 4.
    const int count = levels.Last - levels.First + 1;
    const int columns = std::min(kSheetColumns, count);
    const int rows = (count + columns - 1) / columns;
    const int cellW = kThumbWidth + kSheetGap;
    // A cell has room for a picture three quarters as high as it is wide, plus the gap.
    const int cellH = kThumbWidth * 3 / 4 + kSheetGap;
    Raster sheet(columns * cellW + kSheetGap, rows * cellH + kSheetGap, 0xFF202020u);
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path thumb = dir / "Thumbs_128" / ("p_" + Digits4(levels.First + i) + "a.jpg");
        Result<std::string> bytes = ReadWholeFile(thumb, kMaxInputBytes);
        // A read failure is carried over into the picture's result, so the one test below reports
        // both kinds.
        Result<Raster> picture = bytes ? DecodePicture(*bytes) : Result<Raster>(Failure{bytes.error()});
        if (!picture) {
            err << thumb.string() << ": " << picture.error() << "\n";
            return 1;
        }
        // Counted from the start of the range, not by level number: the 26th thumbnail (i = 25)
        // lands in column 1 of row 1, both counted from 0.
        const int x0 = kSheetGap + (i % columns) * cellW;
        const int y0 = kSheetGap + (i / columns) * cellH;
        // A thumbnail larger than its cell is cut at the cell's edge, so it cannot cover its
        // neighbour or leave the sheet; a smaller one leaves the background showing.
        for (int y = 0; y < std::min(picture->Height, cellH - kSheetGap); ++y) {
            for (int x = 0; x < std::min(picture->Width, cellW - kSheetGap); ++x)
                sheet.At(x0 + x, y0 + y) = picture->At(x, y) | 0xFF000000u;
        }
    }
    if (Result<void> written = WriteFilesAtomically({{file, EncodePng(sheet, true)}}); !written) {
        err << written.error() << "\n";
        return 1;
    }
    out << "sheet of levels " << levels.First << "-" << levels.Last << " (" << columns << " to a row) into "
        << file.string() << "\n";
    return 0;
}

}  // namespace

// A single number stands for a range of one: "12" gives 12-12. A missing end, as in "5-" or "-5",
// is refused because ParseInt takes no empty text, and "1-2-3" because the second part "2-3" holds
// a dash.
Result<LevelRange> ParseLevelRange(const std::string& text) {
    const size_t dash = text.find('-');
    int a = 0, b = 0;
    const bool ok = dash == std::string::npos ? ParseInt(text, a) && (b = a, true)
                                              : ParseInt(text.substr(0, dash), a) && ParseInt(text.substr(dash + 1), b);
    if (!ok || a > b || b >= kLevelCount)
        return Failure{"--levels wants A-B with 0 <= A <= B <= " + std::to_string(kLevelCount - 1) + ", not \"" + text +
                       "\""};
    return LevelRange{a, b};
}

// Collects the tasks, runs them, then copies the hand-written files. Each task writes its own
// files, so the ones that succeeded stay on disk when others fail; the status is then 1 and the
// summary says so.
int Generate(const GenerateOptions& o, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    std::filesystem::create_directories(o.Out, ec);
    if (ec) {
        err << o.Out.string() << ": cannot create the folder: " << ec.message() << "\n";
        return 1;
    }
    std::vector<Task> tasks;
    // The music takes longest: first, so the other threads fill in around it.
    for (const std::string& name : SoundNames()) {
        // Tasks run after these loops are over, so the loop variable is captured by value. `o` may
        // be captured by reference because RunTasks joins its threads before Generate returns.
        tasks.emplace_back([&o, name] {
            NamedSound s = SynthesiseSound(name);
            return WriteFilesAtomically({{o.Out / "Sounds" / (name + ".wav"), std::move(s.Bytes)}});
        });
    }
    for (int n = o.Levels.First; n <= o.Levels.Last; ++n) {
        // The return type is spelled out because the two returns have different types, which a
        // lambda cannot deduce.
        tasks.emplace_back([&o, n]() -> Result<void> {
            const Result<MadeLevel> level = MakeLevel(n);
            if (!level) return Failure{level.error()};
            // The files of one level go into one call, so a level appears whole or not at all.
            return WriteFilesAtomically(EncodeLevel(o.Out, level->Plan, level->A, level->Layer));
        });
    }
    for (int k = 0; k < kEmojiCount; ++k) {
        tasks.emplace_back([&o, k] {
            return WriteFilesAtomically({{o.Out / "Emoji" / (Digits4(k) + ".png"), EncodePng(PaintEmoji(k), false)}});
        });
    }
    for (const std::string& name : InterfacePictureNames()) {
        tasks.emplace_back([&o, name] {
            return WriteFilesAtomically(
                {{o.Out / "UI" / (name + ".png"), EncodePng(PaintInterfacePicture(name).Picture, false)}});
        });
    }
    for (const int size : AppIconSizes()) {
        tasks.emplace_back([&o, size] {
            return WriteFilesAtomically({{o.Out / "Icons" / ("tandrel_" + std::to_string(size) + ".png"),
                                          EncodePng(PaintAppIcon(size), false)}});
        });
    }
    std::vector<std::string> errors = RunTasks(tasks, std::max(1, o.Jobs));
    // Runs after the tasks have ended, so nothing else is writing into the folder, and a
    // hand-written file that shares a path with a generated one is written last.
    if (Result<void> copied = CopyHandWritten(o.HandWritten, o.Out); !copied) errors.push_back(copied.error());
    for (const std::string& e : errors) err << e << "\n";
    // Printed below with one decimal, cut rather than rounded: 12.37 s is shown as 12.3.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "generated levels " << o.Levels.First << "-" << o.Levels.Last << ", " << kEmojiCount << " emoji, "
        << InterfacePictureNames().size() << " interface pictures and " << SoundNames().size() << " sounds into "
        << o.Out.string() << " in " << static_cast<int>(seconds * 10) / 10.0 << " s"
        << (errors.empty() ? "" : " WITH ERRORS") << "\n";
    return errors.empty() ? 0 : 1;
}

// Decodes both pictures, finds the differences, lists them, narrows them to --only, proves the
// level and writes it. The listing and the preview come before the refusals, so a user whose pair
// is refused still sees the numbers to choose from.
int Build(const BuildOptions& o, std::ostream& out, std::ostream& err) {
    Raster pictures[2];
    const std::filesystem::path* files[2] = {&o.Original, &o.Edited};
    for (int i = 0; i < 2; ++i) {
        Result<std::string> bytes = ReadWholeFile(*files[i], kMaxInputBytes);
        if (!bytes) {
            err << files[i]->string() << ": " << bytes.error() << "\n";
            return 1;
        }
        Result<Raster> picture = DecodePicture(*bytes);
        if (!picture) {
            err << files[i]->string() << ": " << picture.error() << "\n";
            return 1;
        }
        pictures[i] = std::move(*picture);
    }
    for (uint32_t& p : pictures[0].Px) p |= 0xFF000000u;  // the photo is shown without transparency
    for (uint32_t& p : pictures[1].Px) p |= 0xFF000000u;
    const std::string edited = o.Edited.string();
    // The plan itself is not used here. The call catches a size that cannot be fitted early, so
    // the message names the original rather than the edited picture, under which the failures of
    // MakePhotoLevel are reported.
    if (Result<FitPlan> fits = PlanFit(pictures[0].Width, pictures[0].Height); !fits) {
        err << o.Original.string() << ": " << fits.error() << "\n";
        return 1;
    }
    Result<PhotoLevel> made = MakePhotoLevel(pictures[0], pictures[1], o.Detect);
    if (!made) {
        err << edited << ": " << made.error() << "\n";
        return 1;
    }
    PhotoLevel& level = *made;
    // An alias into `level`, not a copy: KeepOnly below changes the zones, the details and the
    // layer in place, and the proof and the written level use what is left.
    FoundDifferences& found = level.Found;
    for (const std::string& note : level.Notes) out << note << "\n";
    for (const std::string& warning : level.Warnings) err << edited << ": warning: " << warning << "\n";
    out << "differences found: " << found.Details.size() << " (positions on picture A, " << kPictureWidth << "x"
        << kPictureHeight << ")\n";
    for (size_t i = 0; i < found.Details.size(); ++i) {
        const FoundDifference& d = found.Details[i];
        out << "  " << i + 1 << ": x " << d.Area.X << ", y " << d.Area.Y << ", w " << d.Area.W << ", h " << d.Area.H
            << "; " << d.Changed << " changed pixels; on the photo from (" << d.PhotoX << ", " << d.PhotoY << ")\n";
    }
    for (const std::string& m : found.Merged) out << "merged: " << m << "\n";
    // Specks are listed up to a point: the rest only counted.
    constexpr size_t kListedDrops = 12;
    // With 40 dropped changes, 12 are printed and the line after the loop says "28 more".
    for (size_t i = 0; i < std::min(kListedDrops, found.Dropped.size()); ++i)
        out << "dropped: " << found.Dropped[i] << "\n";
    if (found.Dropped.size() > kListedDrops)
        out << "dropped: " << found.Dropped.size() - kListedDrops << " more, not listed\n";
    // Draws the zones as found, before --only narrows them, and is written even when the checks
    // below refuse the level.
    if (!o.Preview.empty()) {
        const Raster preview = DrawPreview(level.A, found.Zones);
        if (Result<void> written = WriteFilesAtomically({{o.Preview, EncodePng(preview, true)}}); !written) {
            err << written.error() << "\n";
            return 1;
        }
        out << "preview: " << o.Preview.string() << "\n";
    }
    if (found.Zones.empty()) {
        err << edited << ": no differences from " << o.Original.string() << " found\n";
        return 1;
    }
    if (!o.Only.empty()) {
        for (size_t i = 0; i < o.Only.size(); ++i) {
            const int n = o.Only[i];
            // The upper end can be checked no earlier than here, once the count is known; numbers
            // below 1 were refused by ParseNumberList.
            if (n > static_cast<int>(found.Details.size())) {
                err << edited << ": --only names difference " << n << ", but " << found.Details.size()
                    << " were found\n";
                return 1;
            }
            // Looks for the number among the entries before it. KeepOnly would keep a repeated
            // difference twice, and its two equal zones would then overlap.
            if (std::find(o.Only.begin(), o.Only.begin() + static_cast<std::ptrdiff_t>(i), n) !=
                o.Only.begin() + static_cast<std::ptrdiff_t>(i)) {
                err << edited << ": --only names difference " << n << " twice\n";
                return 1;
            }
        }
        KeepOnly(found, o.Only);
        out << "kept: " << found.Zones.size() << " of them, as --only asks\n";
    }
    // Comes after --only, so a pair with too many differences can still be built from a chosen
    // few.
    if (found.Zones.size() > kMaxDifferences) {
        err << edited << ": " << found.Zones.size() << " differences found; a level holds at most " << kMaxDifferences
            << ": pick them with --only (say --only 1,2,3,4,5), --preview FILE shows them\n";
        return 1;
    }
    const Raster shown = Composite(level.A, found.Layer);
    // The last gate before the level is written: all problems are printed, not just the first, and
    // one is enough to stop.
    const auto problems = ProveLevel(level.A, found.Layer, found.Zones, &shown);
    if (!problems.empty()) {
        for (const auto& p : problems) err << edited << ": " << p << "\n";
        return 1;
    }
    LevelPlan plan;
    plan.Number = o.Number;
    plan.PictureWidth = level.A.Width;
    plan.PictureHeight = level.A.Height;
    plan.Zones = found.Zones;
    plan.Colours = DeriveColours(level.A);
    if (Result<void> written = WriteFilesAtomically(EncodeLevel(o.Out, plan, level.A, found.Layer)); !written) {
        err << written.error() << "\n";
        return 1;
    }
    out << "built level " << o.Number << " with " << found.Zones.size() << " differences into " << o.Out.string()
        << "\n";
    return 0;
}

// Options for generate, build and check go through one loop, where each branch also tests the
// command, so an option given to the wrong command ends as an unknown argument. Required options
// are checked after the loop, since they may come in any order.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    if (command == "sheet") return Sheet(args, out, err);
    auto bad = [&](const std::string& why) {
        err << "tandrel-levels " << command << ": " << why << "\n" << kUsage;
        return 2;
    };
    // The three structs are filled side by side, and the command then uses the one it needs.
    // Values shared by two commands, such as --jobs, are stored in both.
    GenerateOptions gen;
    gen.HandWritten = TANDREL_CONTENT_SOURCE_DIR;
    BuildOptions build;
    CheckOptions check;
    bool haveOut = false, haveOriginal = false, haveEdited = false, haveNumber = false, haveDir = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` past the value it takes, so the loop does not read it again as an option. It
        // returns false when the line ends first.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--out" && command != "check") {
            if (!value(v)) return bad("--out needs a folder");
            gen.Out = build.Out = v;
            haveOut = true;
        } else if (a == "--levels" && command != "build") {
            if (!value(v)) return bad("--levels needs A-B");
            const Result<LevelRange> levels = ParseLevelRange(v);
            if (!levels) return bad(levels.error());
            gen.Levels = check.Levels = *levels;
        } else if (a == "--jobs" && command != "build") {
            int jobs = 0;
            if (!value(v) || !ParseInt(v, jobs) || jobs < 1 || jobs > 64)
                return bad("--jobs wants a number from 1 to 64");
            gen.Jobs = check.Jobs = jobs;
        } else if (a == "--hand-written" && command == "generate") {
            if (!value(v)) return bad("--hand-written needs a folder");
            gen.HandWritten = v;
        } else if (a == "--original" && command == "build") {
            if (!value(v)) return bad("--original needs a file");
            build.Original = v;
            haveOriginal = true;
        } else if (a == "--edited" && command == "build") {
            if (!value(v)) return bad("--edited needs a file");
            build.Edited = v;
            haveEdited = true;
        } else if (a == "--number" && command == "build") {
            if (!value(v) || !ParseInt(v, build.Number) || build.Number >= kLevelCount) {
                return bad("--number wants a level from 0 to " + std::to_string(kLevelCount - 1));
            }
            haveNumber = true;
        } else if (a == "--preview" && command == "build") {
            if (!value(v)) return bad("--preview needs a file");
            build.Preview = v;
        } else if (a == "--only" && command == "build") {
            if (!value(v) || !ParseNumberList(v, build.Only)) return bad("--only wants numbers from 1, like 1,3,4");
        } else if (a == "--min-change" && command == "build") {
            if (!value(v) || !ParseInt(v, build.Detect.MinChange) || build.Detect.MinChange < 1 ||
                build.Detect.MinChange > 255)
                return bad("--min-change wants a number from 1 to 255");
        } else if (a == "--noise-factor" && command == "build") {
            if (!value(v) || !ParseFactor(v, build.Detect.NoiseFactor)) return bad("--noise-factor wants 0 to 50");
        } else if (a == "--cell-share" && command == "build") {
            // ParseFactor lets 0 to 50 through, so the share is read into a local and held to its
            // narrower range: 0.25 passes, while 1.5 parses but is refused.
            double share = 0;
            if (!value(v) || !ParseFactor(v, share) || share <= 0 || share > 1)
                return bad("--cell-share wants a share above 0 and up to 1");
            build.Detect.CellShare = share;
        } else if (a == "--gap" && command == "build") {
            if (!value(v) || !ParseInt(v, build.Detect.Gap) || build.Detect.Gap > kMinZoneSide)
                return bad("--gap wants picture pixels from 0 to " + std::to_string(kMinZoneSide));
        } else if (a == "--min-pixels" && command == "build") {
            if (!value(v) || !ParseInt(v, build.Detect.MinPixels) || build.Detect.MinPixels < 1)
                return bad("--min-pixels wants a number from 1");
        } else if (command == "check" && !haveDir && (a.empty() || a[0] != '-')) {
            check.Dir = a;
            haveDir = true;
        } else {
            return bad("unknown argument \"" + a + "\"");
        }
    }
    if (command == "generate") {
        if (!haveOut) return bad("--out is required");
        return Generate(gen, out, err);
    }
    if (command == "build") {
        if (!haveOriginal || !haveEdited || !haveNumber || !haveOut)
            return bad("--original, --edited, --number and --out are required");
        return Build(build, out, err);
    }
    if (command == "check") {
        if (!haveDir) return bad("the content folder is required");
        return Check(check, out, err);
    }
    // Reached by an unknown command whose arguments, if it has some, passed the loop; otherwise
    // the loop has already complained about one of them.
    err << "tandrel-levels: unknown command \"" << command << "\"\n" << kUsage;
    return 2;
}

}  // namespace tandrel::levels
