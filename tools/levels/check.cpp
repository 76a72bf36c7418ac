// tandrel-levels check: a content folder, file by file, as the game will read it.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/game_registration.h"
#include "artwork.h"
#include "changes.h"
#include "codecs.h"
#include "commands.h"
#include "differences.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/tree.h"
#include "level_files.h"
#include "level_maker.h"
#include "level_template.h"
#include "picture_report.h"
#include "plan.h"
#include "sounds.h"
#include "state/game_config.h"
#include "variety.h"

namespace tandrel::levels {
namespace {

// A WAV whose data chunk claims more bytes than the file holds: the game plays what is there,
// but such a header is a cut file or a made one (a 4 GB claim in a few kilobytes). Empty when
// the claim fits; the bytes are already known to be a PCM WAV file.
std::string WavDataBeyondFile(std::string_view b) {
    // Chunks begin after the 12-byte RIFF/WAVE header. Each has a four-byte id and a four-byte
    // length, so the loop goes on only while a full 8-byte chunk header fits.
    size_t at = 12;
    while (at + 8 <= b.size()) {
        // The length is little-endian and starts four bytes into the chunk header. Going through
        // unsigned char keeps bytes of 0x80 and above from being sign-extended into the upper
        // bits.
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + 4 + i])); };
        const uint32_t size = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        const size_t body = at + 8;
        if (b.substr(at, 4) == "data") {
            // The loop condition guarantees body <= b.size(), so the subtraction cannot wrap. With
            // body at 44 in a 1000-byte file, a claim of up to 956 bytes fits and 957 is reported.
            if (size <= b.size() - body) return {};
            return "its header claims " + std::to_string(size) + " bytes of sound, the file holds " +
                   std::to_string(b.size() - body);
        }
        // An earlier chunk that runs past the end stops the walk without a message, because this
        // function judges the data chunk alone.
        if (size > b.size() - body) return {};
        // RIFF pads chunks to an even length, so a chunk of 5 bytes moves the walk on by 8 + 5 + 1
        // = 14. Without the pad byte the next id would be read one byte early.
        at = body + size + (size & 1);
    }
    return {};
}

using Json = nlohmann::json;

// No family may have more levels than this: a player should not meet one backdrop too often.
constexpr int kMaxLevelsPerFamily = 40;

// Pictures and sounds, and JSON files, larger than these are refused unread.
constexpr uintmax_t kMaxMediaBytes = 64 * kMiB;
constexpr uintmax_t kMaxJsonBytes = 16 * kMiB;

// JSON nested deeper than this is refused before anything walks it. The game's loader takes
// objects 64 deep; each object level is two JSON levels (the object and its "children"), and a
// component's fields add a few more.
constexpr int kMaxJsonDepth = 160;

// How deep a JSON value nests, counted without recursion (a hostile file may nest thousands of
// levels), stopping as soon as `limit` is passed.
int JsonDepth(const Json& root, int limit) {
    // The root counts as depth 1, and only objects and arrays below it add to the depth: {"a":1}
    // gives 1 and {"a":[1]} gives 2.
    std::vector<std::pair<const Json*, int>> open{{&root, 1}};
    int deepest = 0;
    while (!open.empty()) {
        // The pair is copied, not bound by reference, because pop_back destroys the element before
        // node and depth are used.
        const auto [node, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        // Children are one deeper than their parent, so the walk stops at limit + 1 at the latest.
        // The result is exact up to the limit; beyond it, it says no more than "too deep".
        if (deepest > limit) break;
        if (node->is_structured()) {
            for (const Json& child : *node) {
                if (child.is_structured()) open.emplace_back(&child, depth + 1);
            }
        }
    }
    return deepest;
}

// A JSON file's document, or the problem that keeps it from being read further.
Result<Json> ParseJsonFile(const std::string& text) {
    // With exceptions turned off, a failed parse gives a discarded value, so a good file is parsed
    // once and the slower second parse is left to bad ones.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // Parsed again with exceptions, for what is wrong and where.
        try {
            const Json again = Json::parse(text);
            (void)again;
        } catch (const Json::parse_error& e) {
            return Failure{"$: malformed JSON at byte " + std::to_string(e.byte)};
        } catch (const Json::out_of_range&) {
            // This covers text that is well-formed JSON but holds a number no double can
            // represent, such as 1e999.
            return Failure{"$: number out of range"};
        } catch (const Json::exception&) {
        }
        // Reached when the second parse throws some other JSON exception, so that a discarded
        // document is refused in every case.
        return Failure{"$: not valid JSON"};
    }
    // CheckResources recurses once for each nested level, so this limit is also what bounds its
    // call stack. Documents must pass through here before they are handed to it.
    if (JsonDepth(doc, kMaxJsonDepth) > kMaxJsonDepth)
        return Failure{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    return doc;
}

// The engine's log while templates load: what it reports is a problem of the file.
class CollectingHost : public IHost {
public:
    // Filled by Log and emptied by LoadThroughEngine before each load, so during a load it holds
    // the errors of that one file.
    std::vector<std::string> Errors;
    // A target rate of zero or less is taken as 1, which avoids a division by zero; 60 gives a
    // step of 1/60 s.
    double AdvanceFrame(int targetFrameRate) override { return 1.0 / std::max(1, targetFrameRate); }
    // The clock, screen and culture are fixed, so the result of a check does not depend on the
    // machine or the day it runs on.
    [[nodiscard]] LocalDateTime LocalNow() const override { return {2026, 1, 1, 12, 0, 0}; }
    [[nodiscard]] ScreenSize Screen() const override { return {1080, 1920}; }
    [[nodiscard]] std::string CultureName() const override { return "en_US"; }
    [[nodiscard]] std::string Version() const override { return "check"; }
    void SetTargetFrameRate(int) override {}
    void SetVSyncCount(int) override {}
    void SetNeverSleep(bool) override {}
    void Quit() override {}
    // Random draws return their lower bound, which keeps anything the loader draws the same from
    // run to run.
    float RandomFloat(float a, float) override { return a; }
    int RandomInt(int a, int) override { return a; }
    void Log(LogLevel level, std::string_view text) override {
        // Messages below or beside the Error level are dropped. The text is copied into a string
        // because the view need not outlive the call.
        if (level == LogLevel::Error) Errors.emplace_back(text);
    }
};

// Check prints this as "File: What", so What should not repeat the path. Messages that arrive with
// the path in front have it cut off before they are stored here.
struct Problem {
    std::string File;
    std::string What;
};

// Checks one content folder in two stages. Worker threads read and prove the files of each level,
// each writing to slots of its own; after they are joined, the calling thread loads templates
// through the engine, checks the shared files and compares the levels with each other. The options
// are held by reference and must outlive the object.
class Checker {
public:
    // The engine is given the address of host_, and the other platform services are null.
    // Component types are registered before any template is loaded, since LoadTree and
    // CheckComponent both look types up in this registry.
    explicit Checker(const CheckOptions& o)
        : o_(o), engine_(Platform{&host_, nullptr, nullptr, nullptr, nullptr, nullptr}, o.Dir) {
        RegisterGameComponents(engine_.Types());
        store_ = &engine_.Resources();
        types_ = &engine_.Types();
    }

    // The order matters: hashes_ is filled by the workers and read by CheckVariety, so the joins
    // must come first. Problems come out in level order, whichever thread finished first, followed
    // by those of the shared files and of the comparisons.
    std::vector<Problem> Run() {
        std::vector<Problem> all;
        // Both ends are included, so levels 3 to 9 make 7. Last must not lie below First, because
        // this count sizes the vectors.
        const int count = o_.Levels.Last - o_.Levels.First + 1;
        std::vector<std::vector<Problem>> perLevel(static_cast<size_t>(count));
        // Sized before the threads start and not resized while they run. Each worker writes just
        // the element of its own level, so no lock is needed.
        hashes_.assign(static_cast<size_t>(count), std::nullopt);
        std::atomic<int> next{0};
        auto worker = [&] {
            // The atomic next++ hands each index to exactly one worker, so a thread that draws
            // quick levels simply takes more of them.
            for (int i = next++; i < count; i = next++)
                perLevel[static_cast<size_t>(i)] = CheckLevelFiles(o_.Levels.First + i);
        };
        std::vector<std::thread> threads;
        // Counting starts at 1 because the calling thread works too: 4 jobs start three threads,
        // and 1 job starts none.
        for (int j = 1; j < o_.Jobs; ++j) threads.emplace_back(worker);
        worker();
        for (auto& t : threads) t.join();
        for (int i = 0; i < count; ++i) {
            // Taken by reference so that what the engine finds is appended to the level's own
            // problems before they are copied to the result.
            auto& p = perLevel[static_cast<size_t>(i)];
            const int n = o_.Levels.First + i;
            // The engine is not shared between threads: its loader runs here, in order.
            LoadThroughEngine("Pictures/Picture_" + Digits4(n), false, p);
            all.insert(all.end(), p.begin(), p.end());
        }
        CheckShared(all);
        CheckVariety(all);
        CheckPictures(all);
        return all;
    }

    // What the check measured of the levels' variety, for its report.
    std::vector<std::string> VarietyReport;

private:
    std::filesystem::path File(const std::string& relative) const { return o_.Dir / relative; }

    // The file a resource path names, as the game's store finds it.
    std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                 std::initializer_list<const char*> extensions) const {
        return store_->Resolve(path, extensions);
    }

    // Reports its own failure and returns nothing, so a caller tests the result just to decide
    // whether later checks can run, without adding a second message.
    std::optional<Raster> Decode(const std::string& path, std::vector<Problem>& out, const char* what) const {
        const auto file = Resolve(path, {".png", ".jpg"});
        if (!file) {
            out.push_back({File(path).string() + ".(png|jpg)", std::string("missing: ") + what});
            return std::nullopt;
        }
        Result<std::string> bytes = ReadWholeFile(*file, kMaxMediaBytes);
        if (!bytes) {
            out.push_back({file->string(), bytes.error()});
            return std::nullopt;
        }
        Result<Raster> picture = DecodePicture(*bytes);
        if (!picture) {
            out.push_back({file->string(), picture.error()});
            return std::nullopt;
        }
        return std::move(*picture);
    }

    // Checks presence and size without calling DecodePicture, so damaged pixel data is not noticed
    // here. A wantWidth of 0 accepts any width; the height is held to the general limits alone.
    void CheckPictureHeader(const std::string& path, std::vector<Problem>& out, const char* what,
                            int wantWidth = 0) const {
        const auto file = Resolve(path, {".png", ".jpg"});
        if (!file) {
            out.push_back({File(path).string() + ".(png|jpg)", std::string("missing: ") + what});
            return;
        }
        const Result<std::string> bytes = ReadWholeFile(*file, kMaxMediaBytes);
        if (!bytes) {
            out.push_back({file->string(), bytes.error()});
            return;
        }
        const Result<std::pair<int, int>> size = PictureSizeOf(*bytes);
        if (!size) {
            out.push_back({file->string(), size.error()});
            return;
        }
        // A picture over both limits gets one message, for its side length. The width test below
        // is separate, so an oversized picture of the wrong width gets two.
        if (size->first > kMaxPictureSide || size->second > kMaxPictureSide) {
            out.push_back({file->string(), "larger than " + std::to_string(kMaxPictureSide) + " pixels a side"});
        } else if (!PictureSizeAllowed(size->first, size->second)) {
            out.push_back({file->string(), std::to_string(size->first) + "x" + std::to_string(size->second) +
                                               " is larger than " + std::to_string(kMaxPicturePixels) +
                                               " pixels in all"});
        }
        if (wantWidth > 0 && size->first != wantWidth) {
            out.push_back({file->string(), std::string(what) + " is " + std::to_string(size->first) +
                                               " pixels wide, not " + std::to_string(wantWidth)});
        }
    }

    // Runs on several threads at once. It must not load anything through the engine or touch
    // host_, and the one member it writes is the hashes_ slot of level n. A missing or bad file
    // does not end it, so one run shows the faults of the level's other files as well.
    std::vector<Problem> CheckLevelFiles(int n) {
        std::vector<Problem> out;
        const std::string nnnn = Digits4(n);
        const std::string templatePath = "Pictures/Picture_" + nnnn;
        const auto templateFile = Resolve(templatePath, {".json"});
        TemplateReading reading;
        // Stays false if reading the template gives any problem, so the pictures are not measured
        // against sizes or zones that were read incompletely.
        bool haveTemplate = false;
        if (!templateFile) {
            out.push_back(
                {File(templatePath).string() + ".json", "missing: the template of level " + std::to_string(n)});
        } else {
            const Result<std::string> text = ReadWholeFile(*templateFile, kMaxJsonBytes);
            // A read error is carried on as a failed document, so both kinds of failure are
            // reported by the one branch below.
            const Result<Json> doc = text ? ParseJsonFile(*text) : Result<Json>(Failure{text.error()});
            if (!doc) {
                out.push_back({templateFile->string(), doc.error()});
            } else {
                reading = ReadLevelTemplate(*text, n);
                for (auto& p : reading.Problems) out.push_back({templateFile->string(), p});
                haveTemplate = reading.Problems.empty();
                // Works on the plain JSON document rather than on the reading, so missing
                // resources are listed even when the template itself has problems.
                CheckResources(*doc, templateFile->string(), out);
            }
        }
        // Both pictures are decoded before either is tested, so two missing files give two
        // messages.
        const auto a = Decode("Photos/p_" + nnnn + "a", out, "picture A");
        const auto layer = Decode("Photos/p_" + nnnn + "b", out, "the differences layer (picture B)");
        CheckPictureHeader("Thumbs_128/p_" + nnnn + "a", out, "the thumbnail", kThumbWidth);
        // A size mismatch skips the proof below, because the template's zones belong to a picture
        // of the size it states.
        if (a && haveTemplate && (a->Width != reading.Level.PictureWidth || a->Height != reading.Level.PictureHeight)) {
            out.push_back({File("Photos/p_" + nnnn + "a").string(),
                           "picture A is " + std::to_string(a->Width) + "x" + std::to_string(a->Height) +
                               ", the template says " + std::to_string(reading.Level.PictureWidth) + "x" +
                               std::to_string(reading.Level.PictureHeight)});
        } else if (a && layer && haveTemplate) {
            // layer has a value only if Decode resolved this same path, so the file is expected to
            // be found again here.
            const auto layerFile = Resolve("Photos/p_" + nnnn + "b", {".png", ".jpg"});
            for (auto& p : ProveLevel(*a, *layer, reading.Level.Zones, nullptr))
                out.push_back({layerFile->string(), p});
            // Zones come from the template, so one too near the edge is reported against that
            // file, while failures of the proof go to the layer's file.
            for (auto& p : ZonesNearEdge(a->Width, a->Height, reading.Level.Zones))
                out.push_back({templateFile->string(), p});
            // The hashes need the layer painted over picture A, which calls for equal sizes.
            // Otherwise the slot stays empty and CheckVariety passes over the level.
            if (layer->Width == a->Width && layer->Height == a->Height) {
                hashes_[static_cast<size_t>(n - o_.Levels.First)] = Hashes{HashOf(*a), HashOf(Composite(*a, *layer))};
            }
        }
        return out;
    }

    // Every picture, sound and template a file's components name must be in the folder.
    void CheckResources(const Json& node, const std::string& file, std::vector<Problem>& out) const {
        // An object with a string "type" is treated as a component, wherever it stands. The walk
        // then goes into its values all the same, so components nested inside others are found
        // too.
        if (node.is_object()) {
            // contains must come first: on a const document, operator[] with a key that is not
            // there is undefined behaviour.
            if (node.contains("type") && node["type"].is_string()) CheckComponent(node, file, out);
            for (const auto& [key, value] : node.items()) {
                if (value.is_structured()) CheckResources(value, file, out);
            }
        } else if (node.is_array()) {
            for (const Json& v : node) CheckResources(v, file, out);
        }
    }

    void CheckComponent(const Json& component, const std::string& file, std::vector<Problem>& out) const {
        const TypeInfo* type = types_->Find(component["type"].get<std::string>());
        for (const auto& [key, value] : component.items()) {
            // Just the component's direct string values are looked at here. Nested objects and
            // arrays are left to the walk in CheckResources.
            if (key == "type" || !value.is_string()) continue;
            const std::string path = value.get<std::string>();
            const char* kind = nullptr;
            if (type != nullptr) {
                const FieldDesc* field = type->FindField(key);
                if (field == nullptr) continue;  // the loader reports it
                // For a known type the field's declared kind decides, not the look of the value,
                // so a text field that happens to hold "UI/..." is not taken for a picture.
                if (field->Kind == FieldKind::PictureRef)
                    kind = "picture";
                else if (field->Kind == FieldKind::ClipRef)
                    kind = "sound";
            } else {
                // A type this build does not know yet: judge by the folder the value names.
                if (path.starts_with("UI/") || path.starts_with("Emoji/") || path.starts_with("Photos/") ||
                    path.starts_with("Thumbs_128/"))
                    kind = "picture";
                else if (path.starts_with("Sounds/"))
                    kind = "sound";
                else if (path.starts_with("templates/") || path.starts_with("Pictures/"))
                    kind = "template";
            }
            // A null kind means the value is not taken for a resource name, such as plain text or
            // an unknown type's string outside the listed folders.
            if (kind == nullptr) continue;
            const std::string k = kind;
            const bool found = k == "sound"      ? Resolve(path, {".wav"}).has_value()
                               : k == "template" ? Resolve(path, {".json"}).has_value()
                                                 : Resolve(path, {".png", ".jpg"}).has_value();
            if (!found)
                out.push_back(
                    {file, std::string("names the ") + kind + " \"" + path + "\", which is not in the folder"});
        }
    }

    // Loads one file as the game would and turns the engine's error log into problems. It uses
    // host_ and engine_ without a lock, so it must run on one thread, after the workers are done.
    // The scene flag says which kind of root the file should have.
    void LoadThroughEngine(const std::string& resource, bool scene, std::vector<Problem>& out) {
        const auto file = Resolve(resource, {".json"});
        if (!file) return;  // reported with the level or not expected
        const Result<std::string> text = ReadWholeFile(*file, kMaxJsonBytes);
        if (!text) return;
        // Too deep or no JSON at all: reported where the file is read for its resources.
        if (!ParseJsonFile(*text)) return;
        // Without this, errors logged while the previous file loaded would be reported against
        // this one.
        host_.Errors.clear();
        auto result = LoadTree(engine_, resource, file->string(), *text);
        if (!result) {
            // The loader names the file itself.
            const std::string prefix = file->string() + ": ";
            const std::string& message = result.error();
            // Check prints the path in front of each message, so the loader's own copy of it is
            // cut off to avoid showing it twice.
            out.push_back({file->string(), message.starts_with(prefix) ? message.substr(prefix.size()) : message});
        } else if ((*result)->IsScene() != scene)
            out.push_back(
                {file->string(), scene ? "expected a scene (\"objects\")" : "expected a template (\"object\")"});
        // The closing slash makes the test below match files inside the folder and not a neighbour
        // whose name merely starts with "templates".
        const std::string shared = (o_.Dir / "templates").string() + "/";
        for (auto& e : host_.Errors) {
            // Missing pictures and clips are reported once, by CheckResources.
            if (e.find(": no picture \"") != std::string::npos || e.find(": no sound clip \"") != std::string::npos)
                continue;
            // A shared template's own faults are reported once, with the template, by CheckShared.
            if (!scene && resource.starts_with("Pictures/") && e.starts_with(shared)) continue;
            out.push_back({file->string(), e});
        }
    }

    void CheckShared(std::vector<Problem>& out) {
        for (int k = 0; k < kEmojiCount; ++k) CheckPictureHeader("Emoji/" + Digits4(k), out, "an emoji picture");
        for (const std::string& name : InterfacePictureNames())
            CheckPictureHeader("UI/" + name, out, "an interface picture");
        // The icon's width must equal the number in its file name, so both come from the same
        // size.
        for (const int size : AppIconSizes())
            CheckPictureHeader("Icons/tandrel_" + std::to_string(size), out, "the game's icon", size);
        for (const std::string& name : SoundNames()) {
            const auto file = Resolve("Sounds/" + name, {".wav"});
            if (!file) {
                out.push_back({File("Sounds/" + name).string() + ".wav", "missing: a sound"});
                continue;
            }
            const Result<std::string> bytes = ReadWholeFile(*file, kMaxMediaBytes);
            const auto length = bytes ? ReadWavLength(*bytes, bytes->size()) : std::nullopt;
            // The tests run from the most basic fault to the finest, and each file gets at most
            // one message. WavDataBeyondFile relies on this order, as it expects bytes already
            // accepted as a PCM WAV file.
            if (!length)
                out.push_back({file->string(), bytes ? "not a PCM WAV file" : bytes.error()});
            else if (const std::string lie = WavDataBeyondFile(*bytes); !lie.empty())
                out.push_back({file->string(), lie});
            else if (name == "music" && *length < kMinMusicSeconds)
                out.push_back({file->string(), "the music is shorter than 60 s"});
        }
        for (const char* folder : {"scenes", "templates"}) {
            std::error_code ec;
            const auto dir = o_.Dir / folder;
            // A folder that is absent is skipped without a message; the test for the Loader and
            // Menu scenes further down catches the case that matters for scenes.
            if (!std::filesystem::is_directory(dir, ec)) continue;
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
                if (entry.path().extension() == ".json") files.push_back(entry.path());
            }
            // Directory iteration has no defined order, so sorting keeps the report the same from
            // run to run.
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                const std::string resource = std::string(folder) + "/" + f.stem().string();
                const Result<std::string> text = ReadWholeFile(f, kMaxJsonBytes);
                const Result<Json> doc = text ? ParseJsonFile(*text) : Result<Json>(Failure{text.error()});
                // Unreadable and malformed files are reported here, which is why LoadThroughEngine
                // can return silently on them.
                if (!doc) {
                    out.push_back({f.string(), doc.error()});
                    continue;
                }
                // The folder name is wrapped in a string because comparing two character pointers
                // would compare addresses, not text.
                LoadThroughEngine(resource, std::string(folder) == "scenes", out);
                CheckResources(*doc, f.string(), out);
            }
        }
        // The two scenes the game loads by name, and its settings file.
        for (const char* scene : {"Loader", "Menu"}) {
            const std::string resource = std::string("scenes/") + scene;
            // Presence is all that needs testing, since the loop above has already read whatever
            // scenes exist.
            if (!Resolve(resource, {".json"}))
                out.push_back({File(resource).string() + ".json", std::string("missing: the scene \"") + scene + "\""});
        }
        const GameConfig::Reading config = GameConfig::LoadFrom(o_.Dir);
        if (!config.Status) {
            const std::string file = File("config.json").string();
            const std::string& message = config.Status.error();
            out.push_back({file, message.starts_with(file + ": ") ? message.substr(file.size() + 2) : message});
        }
    }

    // The families of the planned levels, and levels whose pictures A look alike: any two whose
    // hashes differ in fewer than kNearDuplicateCells cells. Each level's own picture B (the same
    // picture with its few changes) shows how near "the same picture" comes.
    void CheckVariety(std::vector<Problem>& out) {
        std::vector<Theme> families;
        for (int n = o_.Levels.First; n <= o_.Levels.Last; ++n) {
            families.push_back(ThemeOf(n));
            // The first level of the range has no neighbour to compare with here, so a check that
            // starts at level 50 does not compare it with 49.
            if (n > o_.Levels.First && ThemeOf(n) == ThemeOf(n - 1)) {
                out.push_back({File("Pictures/Picture_" + Digits4(n)).string() + ".json",
                               std::string("level ") + std::to_string(n) + " has the family of the level before it (" +
                                   ThemeName(ThemeOf(n)) + ")"});
            }
        }
        const FamilyReport report = ReportFamilies(families, kMaxLevelsPerFamily);
        if (!report.TooMany.empty()) out.push_back({o_.Dir.string(), report.TooMany});
        VarietyReport.push_back(report.Line);

        // The start value is one more than the number of cells in a hash, so the first pair
        // compared replaces it. nearA stays -1 when no pair was compared.
        int nearest = static_cast<int>(PictureHash{}.size()) + 1, nearA = -1, nearB = -1, duplicates = 0, ownB = 0;
        for (size_t i = 0; i < hashes_.size(); ++i) {
            if (!hashes_[i]) continue;
            // Measures how far a level's own few differences move its hash; the largest such
            // distance goes into the report as a yardstick for the threshold.
            ownB = std::max(ownB, HashDistance(hashes_[i]->A, hashes_[i]->B));
            // Starting at i + 1 compares each pair once and no level with itself: 100 hashed
            // levels make 4950 comparisons.
            for (size_t j = i + 1; j < hashes_.size(); ++j) {
                if (!hashes_[j]) continue;
                const int d = HashDistance(hashes_[i]->A, hashes_[j]->A);
                const int li = o_.Levels.First + static_cast<int>(i);
                const int lj = o_.Levels.First + static_cast<int>(j);
                if (d < nearest) {
                    nearest = d;
                    nearA = li;
                    nearB = lj;
                }
                // A distance equal to the threshold is not a near duplicate. The problem is put on
                // the later level of the pair, and three levels that all look alike give three
                // problems.
                if (d < kNearDuplicateCells) {
                    ++duplicates;
                    out.push_back({File("Photos/p_" + Digits4(lj) + "a").string(),
                                   "picture A looks like level " + std::to_string(li) + "'s (their hashes differ in " +
                                       std::to_string(d) + " cells, fewer than " + std::to_string(kNearDuplicateCells) +
                                       ")"});
                }
            }
        }
        // With fewer than two hashed levels the line is left out, as nearest would still hold its
        // start value.
        if (nearA >= 0) {
            VarietyReport.push_back("picture hashes: the nearest two levels " + std::to_string(nearA) + " and " +
                                    std::to_string(nearB) + " differ in " + std::to_string(nearest) +
                                    " cells, a level and its own picture B in at most " + std::to_string(ownB) + "; " +
                                    std::to_string(duplicates) + " near duplicates (under " +
                                    std::to_string(kNearDuplicateCells) + " cells)");
        }
    }

    // What the generated levels' records (Plans/p_NNNN.json) show of their pictures: kits,
    // kinds of difference and the difficulty curve. Levels without one (written by hand or
    // built from photos) are left out.
    void CheckPictures(std::vector<Problem>& out) {
        std::vector<LevelRecord> records;
        for (int n = o_.Levels.First; n <= o_.Levels.Last; ++n) {
            const std::filesystem::path file = File("Plans/p_" + Digits4(n) + ".json");
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) continue;
            const Result<std::string> text = ReadWholeFile(file, kMaxJsonBytes);
            // A record that cannot be read is a problem, unlike one that does not exist, and it is
            // left out of the judgement of the others.
            Result<LevelRecord> record = text ? ReadLevelRecord(*text, n) : Result<LevelRecord>(Failure{text.error()});
            if (!record) {
                out.push_back({file.string(), record.error()});
                continue;
            }
            records.push_back(std::move(*record));
        }
        // A folder with no usable records gets neither a judgement nor report lines from here.
        if (records.empty()) return;
        const PictureJudgement j = JudgePictures(records);
        // These findings come from the records taken together, so they are reported against the
        // folder rather than one level's file.
        for (const std::string& p : j.Problems) out.push_back({File("Plans").string(), p});
        VarietyReport.push_back("pictures: " + std::to_string(records.size()) + " levels with a record");
        VarietyReport.insert(VarietyReport.end(), j.Report.begin(), j.Report.end());
    }

    // B is the hash of picture A with the layer painted on it, not of the layer file itself.
    struct Hashes {
        PictureHash A{};
        PictureHash B{};
    };
    // Element i belongs to level First + i. It is empty where a picture or the template could not
    // be used, or where their sizes differ.
    std::vector<std::optional<Hashes>> hashes_;
    const CheckOptions& o_;
    // Must stay declared before engine_: members are built in this order and destroyed in reverse,
    // so the host exists for as long as the engine holds its address.
    CollectingHost host_;
    Engine engine_;
    // Points into engine_ and is set by the constructor; it is not owned.
    const ResourceStore* store_ = nullptr;
    const TypeRegistry* types_ = nullptr;
};

}  // namespace

// Problems go to err and the variety lines and closing summary to out, so the two can be sent to
// different places. The result is 0 only when no problem was found, which lets a script rely on
// it.
int Check(const CheckOptions& o, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // Stopping here gives one clear message for a mistyped folder instead of a "missing" line for
    // every file of every level.
    if (!std::filesystem::is_directory(o.Dir, ec)) {
        err << o.Dir.string() << ": not a content folder\n";
        return 1;
    }
    Checker checker(o);
    const std::vector<Problem> problems = checker.Run();
    for (const Problem& p : problems) err << p.File << ": " << p.What << "\n";
    for (const std::string& line : checker.VarietyReport) out << "variety: " << line << "\n";
    out << "check " << o.Dir.string() << ": levels " << o.Levels.First << "-" << o.Levels.Last << ", "
        << (problems.empty() ? "no problems" : std::to_string(problems.size()) + " problems") << "\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace tandrel::levels
