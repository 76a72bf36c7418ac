/*
 * Paints the game's content into a folder, builds one level from a photo and its edited copy, and
 * lays thumbnails out on one sheet. Generate queues independent tasks for a small thread pool and
 * copies the hand-written files in only after the pool is done, because the later copy has to win.
 * Build runs straight through: detect, list, pick, prove, encode, read back, write. Its steps
 * shrink one FoundDifferences in place, so a zone's number is valid only until the next KeepOnly.
 * The three commands return 0 or 1 and put the reason for a failure on err.
 */
#include "commands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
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

namespace tandrel::levels {
namespace {

// The cap Sheet and ReadPair put on each picture they read. CopyHandWritten reads its files
// without passing it.
constexpr uintmax_t kMaxInputBytes = 64 * kMiB;

using Task = std::function<Result<void>()>;

// Runs tasks on a few threads; the failures, in the order of the tasks.
std::vector<std::string> RunTasks(const std::vector<Task>& tasks, int jobs) {
    // One slot per task, sized before any thread starts: each index is handed out once, so no two
    // threads write the same element and no lock is needed. It also puts the errors in task order,
    // whichever task ends first.
    std::vector<Result<void>> results(tasks.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment claims an index. Each worker overshoots the end once, and that is
        // how it learns to stop.
        for (size_t i = next++; i < tasks.size(); i = next++) results[i] = tasks[i]();
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: jobs = 4 makes three threads, and jobs = 1
    // makes none and runs the tasks one after another.
    for (int j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    // The results may be read only after this, and the tasks' references to the caller's locals
    // are not used beyond it.
    for (auto& t : threads) t.join();
    std::vector<std::string> errors;
    for (const Result<void>& r : results) {
        if (!r) errors.push_back(r.error());
    }
    return errors;
}

// The files a run paints, as they are written, so that a hand-written file that takes the place
// of one is told apart from one that adds a file.
class PaintedFiles {
public:
    Result<void> Write(const std::vector<OutputFile>& files) {
        {
            // The lock covers only the set of paths, so threads still write their files in
            // parallel. A path is recorded before its write and stays recorded if that write
            // fails.
            const std::lock_guard lock(mutex_);
            for (const OutputFile& f : files) paths_.insert(f.Path.lexically_normal().generic_string());
        }
        return WriteFilesAtomically(files);
    }
    // Takes no lock, so call it only once the threads that call Write have been joined. Both sides
    // normalise the path the same way, so "out/./UI/a.png" matches "out/UI/a.png".
    [[nodiscard]] bool Has(const std::filesystem::path& file) const {
        return paths_.count(file.lexically_normal().generic_string()) > 0;
    }

private:
    std::mutex mutex_;
    std::set<std::string> paths_;
};

// The hand-written content (scenes, templates, settings), copied over the painted files: one of
// the same path replaces the painted one. Those it replaced, by their paths in the folder.
Result<std::vector<std::string>> CopyHandWritten(const std::filesystem::path& from, const std::filesystem::path& to,
                                                 const PaintedFiles& painted) {
    std::error_code ec;
    if (from.empty() || !std::filesystem::is_directory(from, ec))
        return Failure{from.string() + ": no hand-written content folder"};
    // All the files are read into memory before one is written, so an unreadable file ends the
    // copy with the painted files still in place.
    std::vector<OutputFile> files;
    std::vector<std::string> replaced;
    for (auto it = std::filesystem::recursive_directory_iterator(from, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The test for a regular file follows links, so links have to be ruled out separately.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        Result<std::string> bytes = ReadWholeFile(it->path());
        if (!bytes) return Failure{it->path().string() + ": " + bytes.error()};
        const std::filesystem::path relative = std::filesystem::relative(it->path(), from);
        if (painted.Has(to / relative)) replaced.push_back(relative.generic_string());
        files.push_back({to / relative, std::move(*bytes)});
    }
    // A failed increment ends the loop just as the last entry does; only the error code tells a
    // folder read in full from one cut short.
    if (ec) return Failure{from.string() + ": " + ec.message()};
    if (Result<void> written = WriteFilesAtomically(files); !written) return Failure{written.error()};
    // A directory is walked in no particular order; sorting keeps the report the same from run to
    // run.
    std::sort(replaced.begin(), replaced.end());
    return replaced;
}

// The thumbnails of a content folder side by side, kSheetColumns to a row in level order, into
// one PNG: the whole game at a glance.
constexpr int kSheetColumns = 24;
constexpr int kSheetGap = 4;

// The zone number a line of ProveLevel or ZonesNearEdge names ("zone 3 ..."), 0 for none.
int ZoneNamed(const std::string& problem) {
    int zone = 0;
    return std::sscanf(problem.c_str(), "zone %d ", &zone) == 1 ? zone : 0;
}

// A fault `check` finds in a level's files as written, and the zone it names (0 for none).
struct WrittenProblem {
    int Zone = 0;
    std::string What;
};

// The faults `check` finds in a level's picture A, layer and zones, read back from the files
// about to be written (picture A through its JPEG), as check reads them.
std::vector<WrittenProblem> CheckAsWritten(const std::vector<OutputFile>& files, const std::vector<Zone>& zones) {
    const OutputFile* a = nullptr;
    const OutputFile* layer = nullptr;
    for (const OutputFile& f : files) {
        if (f.Path.parent_path().filename() != "Photos") continue;
        (f.Path.extension() == ".jpg" ? a : layer) = &f;
    }
    if (a == nullptr || layer == nullptr) return {{0, "the level's pictures were not encoded"}};
    const Result<Raster> pa = DecodePicture(a->Bytes), pl = DecodePicture(layer->Bytes);
    if (!pa || !pl) return {{0, "the level's pictures do not read back: " + (pa ? pl.error() : pa.error())}};
    std::vector<WrittenProblem> problems;
    for (std::string& p : CheckLevelPictures(*pa, *pl, zones)) {
        // Read before the text is moved away on the next line.
        const int zone = ZoneNamed(p);
        problems.push_back({zone, std::move(p)});
    }
    return problems;
}

}  // namespace

int Sheet(const SheetOptions& o, std::ostream& out, std::ostream& err) {
    const std::filesystem::path& dir = o.Dir;
    const std::filesystem::path& file = o.Out;
    const LevelRange& levels = o.Levels;
    // The range must hold at least one level, since columns, a divisor below, equals count when
    // count is under kSheetColumns. For levels 0-747, count is 748, columns 24 and rows (748 + 23)
    // / 24 = 32, the last row holding four.
    const int count = levels.Last - levels.First + 1;
    const int columns = std::min(kSheetColumns, count);
    const int rows = (count + columns - 1) / columns;
    const int cellW = kThumbWidth + kSheetGap;
    const int cellH = kThumbWidth * 3 / 4 + kSheetGap;
    // Each cell brings the gap on its right and below; the extra kSheetGap closes the left and top
    // border. The fill shows in the gaps and wherever a thumbnail is smaller than its cell.
    Raster sheet(columns * cellW + kSheetGap, rows * cellH + kSheetGap, 0xFF202020u);
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path thumb = dir / "Thumbs_128" / ("p_" + Digits4(levels.First + i) + "a.jpg");
        Result<std::string> bytes = ReadWholeFile(thumb, kMaxInputBytes);
        Result<Raster> picture = bytes ? DecodePicture(*bytes) : Result<Raster>(Failure{bytes.error()});
        // One unreadable thumbnail ends the command before anything is written, so a sheet never
        // has silent holes.
        if (!picture) {
            err << thumb.string() << ": " << picture.error() << "\n";
            return 1;
        }
        // With 24 columns, i = 25 lands in column 1 of row 1, so x0 is kSheetGap + cellW.
        const int x0 = kSheetGap + (i % columns) * cellW;
        const int y0 = kSheetGap + (i / columns) * cellH;
        // Clipped to the cell without its gap, so an oversized thumbnail cannot run into its
        // neighbour.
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

int Generate(const GenerateOptions& o, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    std::filesystem::create_directories(o.Out, ec);
    if (ec) {
        err << o.Out.string() << ": cannot create the folder: " << ec.message() << "\n";
        return 1;
    }
    PaintedFiles painted;
    std::vector<Task> tasks;
    // The music takes longest: first, so the other threads fill in around it.
    for (const std::string& name : SoundNames()) {
        // The loop variable is captured by value because the task runs after the loop has moved
        // on. The options and the set of paths go by reference, which holds because RunTasks joins
        // its threads before Generate leaves. The tasks below follow the same pattern.
        tasks.emplace_back([&o, &painted, name] {
            NamedSound s = SynthesiseSound(name);
            return painted.Write({{o.Out / "Sounds" / (name + ".wav"), std::move(s.Bytes)}});
        });
    }
    for (int n = o.Levels.First; n <= o.Levels.Last; ++n) {
        tasks.emplace_back([&o, &painted, n]() -> Result<void> {
            const Result<MadeLevel> level = MakeLevel(n);
            // A level that cannot be made becomes one error in the list; the other tasks still
            // run.
            if (!level) return Failure{level.error()};
            return painted.Write(EncodeLevel(o.Out, level->Plan, level->A, level->Layer));
        });
    }
    for (int k = 0; k < kEmojiCount; ++k) {
        tasks.emplace_back([&o, &painted, k] {
            return painted.Write({{o.Out / "Emoji" / (Digits4(k) + ".png"), EncodePng(PaintEmoji(k), false)}});
        });
    }
    for (const std::string& name : InterfacePictureNames()) {
        tasks.emplace_back([&o, &painted, name] {
            return painted.Write(
                {{o.Out / "UI" / (name + ".png"), EncodePng(PaintInterfacePicture(name).Picture, false)}});
        });
    }
    for (const int size : AppIconSizes()) {
        tasks.emplace_back([&o, &painted, size] {
            return painted.Write({{o.Out / "Icons" / ("tandrel_" + std::to_string(size) + ".png"),
                                   EncodePng(PaintAppIcon(size), false)}});
        });
    }
    std::vector<std::string> errors = RunTasks(tasks, std::max(1, o.Jobs));
    // Has to follow RunTasks: a painted file written later would overwrite the hand-written one,
    // and the set of painted paths is complete only now. It runs even when some painting failed,
    // so one run reports both kinds of error.
    const Result<std::vector<std::string>> replaced = CopyHandWritten(o.HandWritten, o.Out, painted);
    if (!replaced) {
        errors.push_back(replaced.error());
    } else if (!replaced->empty()) {
        out << "info: " << replaced->size() << " hand-written file" << (replaced->size() == 1 ? "" : "s") << " of "
            << o.HandWritten.string() << " replace" << (replaced->size() == 1 ? "s" : "") << " the painted one"
            << (replaced->size() == 1 ? "" : "s") << ":";
        for (size_t i = 0; i < replaced->size(); ++i) out << (i == 0 ? " " : ", ") << (*replaced)[i];
        out << "\n";
    }
    for (const std::string& e : errors) err << e << "\n";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The counts are those of the run asked for, even when some of it failed. The time is cut to a
    // tenth, not rounded: 12.38 s prints as 12.3.
    out << "generated levels " << o.Levels.First << "-" << o.Levels.Last << ", " << kEmojiCount << " emoji, "
        << InterfacePictureNames().size() << " interface pictures and " << SoundNames().size() << " sounds into "
        << o.Out.string() << " in " << static_cast<int>(seconds * 10) / 10.0 << " s"
        << (errors.empty() ? "" : " WITH ERRORS") << "\n";
    return errors.empty() ? 0 : 1;
}

namespace {

// The photo and its copy, opaque, or false (said why, naming the file).
bool ReadPair(const BuildOptions& o, Raster (&pictures)[2], std::ostream& err) {
    const std::filesystem::path* files[2] = {&o.Original, &o.Edited};
    for (int i = 0; i < 2; ++i) {
        Result<std::string> bytes = ReadWholeFile(*files[i], kMaxInputBytes);
        if (!bytes) {
            err << files[i]->string() << ": " << bytes.error() << "\n";
            return false;
        }
        Result<Raster> picture = DecodePicture(*bytes);
        if (!picture) {
            err << files[i]->string() << ": " << picture.error() << "\n";
            return false;
        }
        pictures[i] = std::move(*picture);
        for (uint32_t& p : pictures[i].Px) p |= 0xFF000000u;  // the photo is shown without transparency
    }
    return true;
}

// What was left out, largest first, each with its reason: on stderr, all of them, and their count.
void ListDrops(const FoundDifferences& found, const std::string& edited, std::ostream& err) {
    for (const std::string& d : found.Dropped) err << edited << ": dropped: " << d << "\n";
    if (!found.Dropped.empty()) {
        err << edited << ": dropped " << found.Dropped.size() << " change" << (found.Dropped.size() == 1 ? "" : "s")
            << " in all\n";
    }
}

// Whether a problem is the faintness of a change the designer kept with --keep-faint.
bool FaintOnPurpose(const FoundDifferences& found, int zone, const std::string& problem) {
    return zone >= 1 && zone <= static_cast<int>(found.Details.size()) &&
           found.Details[static_cast<size_t>(zone - 1)].Seen < kMinVisiblePixels &&
           problem.find("too faint for a colour-blind player") != std::string::npos;
}

// The differences --only and --keep-faint name, or false (said why).
bool PickDifferences(const BuildOptions& o, FoundDifferences& found, const std::string& edited, std::ostream& out,
                     std::ostream& err) {
    // Detection has already applied --keep-faint, moving the kept ones out of Faint, so the
    // numbers run over both lists. With three faint changes and one kept, this is 2 + 1, and 4 is
    // refused.
    const size_t faint = found.Faint.size() + found.KeptFaint.size();
    for (const int n : o.Detect.KeepFaint) {
        if (n > static_cast<int>(faint)) {
            err << edited << ": --keep-faint names faint change " << n << ", but " << faint << " were found\n";
            return false;
        }
    }
    if (o.Only.empty()) return true;
    for (size_t i = 0; i < o.Only.size(); ++i) {
        const int n = o.Only[i];
        if (n > static_cast<int>(found.Details.size())) {
            err << edited << ": --only names difference " << n << ", but " << found.Details.size() << " were found\n";
            return false;
        }
        // Looks only at the entries before this one. KeepOnly copies a difference each time its
        // number is given, so "2,2" would put the same zone into the level twice.
        if (std::find(o.Only.begin(), o.Only.begin() + static_cast<std::ptrdiff_t>(i), n) !=
            o.Only.begin() + static_cast<std::ptrdiff_t>(i)) {
            err << edited << ": --only names difference " << n << " twice\n";
            return false;
        }
    }
    // This renumbers: the kept ones are sorted from top to bottom, then left to right, so after
    // --only 5,2 they are zones 1 and 2 in later messages. It also clears the layer outside their
    // zones.
    KeepOnly(found, o.Only);
    out << "kept: " << found.Zones.size() << " of them, as --only asks\n";
    return true;
}

// The level's files as `check` will read them back, picture A through JPEG: a zone it would
// refuse is left out (said why), and a level it would refuse is not made (false). A faint change
// kept with --keep-faint is the designer's choice: reported, not refused.
bool EncodeChecked(const BuildOptions& o, const PhotoLevel& level, FoundDifferences& found, const std::string& edited,
                   std::vector<OutputFile>& files, std::ostream& err) {
    LevelPlan plan;
    plan.Number = o.Number;
    plan.PictureWidth = level.A.Width;
    plan.PictureHeight = level.A.Height;
    plan.Colours = DeriveColours(level.A);
    // KeepOnly changes the zones and the layer, so each round encodes and checks afresh. Problems
    // can remain after a drop, hence the loop.
    for (int round = 0;; ++round) {
        plan.Zones = found.Zones;
        files = EncodeLevel(o.Out, plan, level.A, found.Layer);
        std::vector<std::string> problems;
        std::vector<int> failing;
        for (const WrittenProblem& p : CheckAsWritten(files, plan.Zones)) {
            if (FaintOnPurpose(found, p.Zone, p.What)) {
                // The same faint zone turns up again in each round; it is reported only in the
                // first.
                if (round == 0)
                    err << edited << ": warning: kept as --keep-faint asks, check will say: " << p.What << "\n";
                continue;
            }
            problems.push_back(p.What);
            // A zone may have several problems but is listed once, since the sizes compared below
            // count zones.
            if (p.Zone >= 1 && std::find(failing.begin(), failing.end(), p.Zone) == failing.end())
                failing.push_back(p.Zone);
        }
        if (problems.empty()) return true;
        // A problem that names no zone cannot be cured by dropping one. With one such problem
        // beside one failing zone, 2 > 4 is false, so the zone goes and the next round, with no
        // failing zone left, refuses the level. Two failing zones with nine problems are refused
        // at once, as 9 > 8.
        const bool unplaced = failing.empty() || problems.size() > failing.size() * 4;
        // Dropping stops after three rounds, or when it would leave no zone at all.
        if (unplaced || round >= 3 || failing.size() == found.Zones.size()) {
            err << edited << ": the level would not pass check once written:\n";
            for (const auto& p : problems) err << edited << ": " << p << "\n";
            return false;
        }
        std::vector<int> keep;
        for (int n = 1; n <= static_cast<int>(found.Zones.size()); ++n) {
            if (std::find(failing.begin(), failing.end(), n) == failing.end()) keep.push_back(n);
        }
        for (const auto& p : problems) err << edited << ": dropped, once picture A is stored as JPEG: " << p << "\n";
        KeepOnly(found, keep);
    }
}

}  // namespace

int Build(const BuildOptions& o, std::ostream& out, std::ostream& err) {
    Raster pictures[2];
    if (!ReadPair(o, pictures, err)) return 1;
    const std::string edited = o.Edited.string();
    // Only the verdict is used, not the plan: a photo of unsuitable size is refused under its own
    // name before the costlier detection starts.
    if (Result<FitPlan> fits = PlanFit(pictures[0].Width, pictures[0].Height); !fits) {
        err << o.Original.string() << ": " << fits.error() << "\n";
        return 1;
    }
    Result<PhotoLevel> made = MakePhotoLevel(pictures[0], pictures[1], o.Detect, o.Crop);
    if (!made) {
        err << edited << ": " << made.error() << "\n";
        return 1;
    }
    PhotoLevel& level = *made;
    // An alias into made, not a copy: what PickDifferences and EncodeChecked drop is gone from the
    // level and from the counts printed below.
    FoundDifferences& found = level.Found;
    for (const std::string& note : level.Notes) out << note << "\n";
    for (const std::string& warning : level.Warnings) err << edited << ": warning: " << warning << "\n";
    for (const std::string& s : found.Split) out << "split: " << s << "\n";
    if (found.Zones.empty()) {
        // The reason first: the largest change left out says why nothing is left.
        err << edited << ": no differences from " << o.Original.string() << " found"
            << (found.Dropped.empty() ? "" : ": the largest change, " + found.Dropped.front()) << "\n";
        ListDrops(found, edited, err);
        return 1;
    }
    out << "differences found: " << found.Details.size() << " (positions on picture A, " << kPictureWidth << "x"
        << kPictureHeight << ")\n";
    // The number printed is the one --only takes, so this list has to come before PickDifferences
    // renumbers.
    for (size_t i = 0; i < found.Details.size(); ++i) {
        const FoundDifference& d = found.Details[i];
        out << "  " << i + 1 << ": x " << d.Area.X << ", y " << d.Area.Y << ", w " << d.Area.W << ", h " << d.Area.H
            << "; " << d.Changed << " changed pixels; on the photo from (" << d.PhotoX << ", " << d.PhotoY << ")\n";
    }
    for (const std::string& m : found.Merged) out << "merged: " << m << "\n";
    for (const std::string& k : found.KeptFaint) out << "kept: " << k << "\n";
    ListDrops(found, edited, err);
    // Drawn before the picking, so it shows all the differences found, and it is there to choose
    // from when the run then stops because there are too many.
    if (!o.Preview.empty()) {
        // A bare file name is written where the tool runs.
        const std::filesystem::path preview = std::filesystem::absolute(o.Preview);
        const Raster drawn = DrawPreview(level.A, found.Zones, found.Faint);
        if (Result<void> written = WriteFilesAtomically({{preview, EncodePng(drawn, true)}}); !written) {
            err << written.error() << "\n";
            return 1;
        }
        out << "preview: " << o.Preview.string() << "\n";
    }
    if (!PickDifferences(o, found, edited, out, err)) return 1;
    // Tested after the picking, so that --only can bring a crowded photo under the limit.
    if (found.Zones.size() > kMaxDifferences) {
        err << edited << ": " << found.Zones.size() << " differences found; a level holds at most " << kMaxDifferences
            << ": pick them with --only (say --only 1,2,3,4,5), --preview FILE shows them\n";
        return 1;
    }
    const Raster shown = Composite(level.A, found.Layer);
    bool proven = true;
    // Proves the level on the uncompressed picture A, where a problem ends the build;
    // EncodeChecked then repeats the test through JPEG, where it may drop zones instead. All
    // problems are listed before giving up. A faint change kept on purpose passes silently here,
    // as EncodeChecked does the warning.
    for (const std::string& p : ProveLevel(level.A, found.Layer, found.Zones, &shown)) {
        if (FaintOnPurpose(found, ZoneNamed(p), p)) continue;
        err << edited << ": " << p << "\n";
        proven = false;
    }
    if (!proven) return 1;
    std::vector<OutputFile> files;
    if (!EncodeChecked(o, level, found, edited, files, err)) return 1;
    // Build writes the level's files only here, after both checks, so a refused level does not
    // replace one already in the folder.
    if (Result<void> written = WriteFilesAtomically(files); !written) {
        err << written.error() << "\n";
        return 1;
    }
    out << "built level " << o.Number << " with " << found.Zones.size() << " differences into " << o.Out.string()
        << "\n";
    return 0;
}

}  // namespace tandrel::levels
