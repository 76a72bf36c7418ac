/*
 * Turns resource paths into cached pictures, sound clips and object templates, and refuses
 * malformed files from their headers before anything is decoded. A load looks in its cache first,
 * then has the path confined and resolved to a real file in the content folder, then reads and
 * checks the bytes, and caches the result only on success. Scenes take the same path but skip the
 * caches. The header parsers work on plain byte views and need no store. Cached entries are shared
 * pointers, so the reference count tells the unloading pass what is still in use.
 */
#include "engine/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/tree.h"
#include "engine/tree_cloner.h"

namespace tandrel {

Template::Template(std::string path, std::unique_ptr<Object> root, bool isScene)
    : path_(std::move(path)), root_(std::move(root)), isScene_(isScene) {}
// Defined here because deleting the two unique_ptr members needs the complete Object and
// ClonePlan, which the header only declares.
Template::~Template() = default;

namespace {

// Each byte goes through uint8_t first: a plain char may be signed, and 0x89 would otherwise widen
// with its upper bits set. There is no bounds check, so the caller must make sure that four bytes
// exist at the offset.
uint32_t BigEndian32(std::string_view b, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}
uint32_t BigEndian16(std::string_view b, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]));
}
uint32_t LittleEndian32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}
uint32_t LittleEndian16(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}

// PNG files up to this size are read whole when loaded, so that every chunk is checked (the
// game's largest, a level's layer, is well under 2 MB).
constexpr uint64_t kMaxPngCheckBytes = uint64_t{32} * 1024 * 1024;

// Gives nullopt only when the file cannot be opened. A file shorter than the limit is no error;
// the result is simply shorter.
std::optional<std::string> ReadFile(const std::filesystem::path& file, size_t limit = SIZE_MAX) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data;
    if (limit == SIZE_MAX) {
        std::ostringstream s;
        s << in.rdbuf();
        data = s.str();
    } else {
        data.resize(limit);
        in.read(data.data(), static_cast<std::streamsize>(limit));
        // gcount holds the bytes really read, even when the end of the file came before the limit,
        // so the unused tail is cut off.
        data.resize(static_cast<size_t>(in.gcount()));
    }
    return data;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view b, uint64_t totalSize) {
    static constexpr char kPng[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (8) and the width and height
    // (8), so the fixed offsets read below stay inside the view.
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view(kPng, 8)) {
        if (b.substr(12, 4) != "IHDR" || BigEndian32(b, 8) != 13) return std::nullopt;
        const uint32_t w = BigEndian32(b, 16);
        const uint32_t h = BigEndian32(b, 20);
        if (!PictureSizeAllowed(w, h)) return std::nullopt;
        if (totalSize > 0) {
            // Every chunk we can see after the header's (length, type, data, CRC) ends inside
            // the file.
            const uint64_t end = std::max<uint64_t>(totalSize, b.size());
            // The first chunk after the header's: 8 signature bytes, 12 for length, type and CRC,
            // and 13 of header data, which makes 33.
            uint64_t at = 8 + 12 + 13;
            bool ended = false;
            while (at + 8 <= b.size()) {
                const uint64_t length = BigEndian32(b, static_cast<size_t>(at));
                // The offset is 64 bits wide, so the sum cannot wrap. A chunk at 33 with length
                // 100 needs a file of at least 145 bytes.
                if (length > 0x7FFFFFFFu || at + 12 + length > end) return std::nullopt;
                if (b.substr(static_cast<size_t>(at) + 4, 4) == "IEND") {
                    ended = true;
                    break;
                }
                at += 12 + length;
            }
            // Holding the whole file, its chunks must lead to the end chunk: a decoder that
            // reads on past the last one waits for bytes that never come.
            if (!ended && b.size() >= totalSize) return std::nullopt;
        }
        return PictureSize{static_cast<int>(w), static_cast<int>(h)};
    }
    if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8) {
        size_t at = 2;
        while (at + 4 <= b.size()) {
            if (static_cast<uint8_t>(b[at]) != 0xFF) return std::nullopt;
            const auto marker = static_cast<uint8_t>(b[at + 1]);
            if (marker == 0xFF) {  // fill byte
                ++at;
                continue;
            }
            // These markers stand alone with no length field, so only their two bytes are skipped;
            // reading a length here would misplace every later step.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;
                continue;
            }
            if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the data
            const uint32_t length = BigEndian16(b, at + 2);
            if (length < 2) return std::nullopt;
            // Frame headers use C0 to CF, except C4, C8 and CC, which mark other segments in that
            // range and hold no picture size.
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                // Marker (2), length (2), sample precision (1), height (2) and width (2) make nine
                // bytes. The length field counts itself but not the marker, hence at least 7.
                if (length < 7 || at + 9 > b.size()) return std::nullopt;
                const uint32_t h = BigEndian16(b, at + 5);
                const uint32_t w = BigEndian16(b, at + 7);
                if (!PictureSizeAllowed(w, h)) return std::nullopt;
                return PictureSize{static_cast<int>(w), static_cast<int>(h)};
            }
            // The length includes its own two bytes, so only the marker's two are added: a segment
            // at 2 with length 16 leads to 20.
            at += 2 + length;
        }
    }
    return std::nullopt;
}

// Divides the data chunk's bytes by the byte rate from the format chunk, which must therefore come
// first. With 176400 bytes a second, 352800 bytes of data last 2 seconds.
std::optional<double> ReadWavLength(std::string_view b, uint64_t totalSize) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    size_t at = 12;
    uint32_t byteRate = 0;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint32_t size = LittleEndian32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            if (LittleEndian16(b, body) != 1) return std::nullopt;  // PCM only
            byteRate = LittleEndian32(b, body + 8);
            if (byteRate == 0) return std::nullopt;
        } else if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            // The loop condition keeps body within the view, so this cannot go below zero. Without
            // a total size, only the bytes at hand count as available.
            const uint64_t available = std::max<uint64_t>(totalSize, b.size()) - body;
            return static_cast<double>(std::min<uint64_t>(size, available)) / byteRate;
        }
        if (size > b.size()) return std::nullopt;
        // Chunks start at even offsets: an odd size is followed by one padding byte that the size
        // does not count, so 5 bytes take up 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

bool FitWavSizesToFile(std::string& bytes) {
    // The view stays valid while sizes are patched, because bytes are overwritten in place and the
    // string is never resized.
    const std::string_view b = bytes;
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return false;
    auto put32 = [&](size_t at, uint64_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = LittleEndian32(b, at + 4);
        const size_t body = at + 8;
        if (b.substr(at, 4) == "data") {
            const uint64_t held = std::min<uint64_t>(size, b.size() - body);
            put32(at + 4, held);
            // The RIFF size leaves out its own first 8 bytes. In a 1000-byte file with data
            // starting at 44 and claiming gigabytes, the data size becomes 956 and this one 992.
            put32(4, body + held - 8);
            return true;
        }
        if (size > b.size() - body) return false;
        at = body + size + (size & 1);
    }
    return false;
}

bool IsConfinedPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    // Refuses a drive prefix such as "C:", which on Windows would replace the content folder when
    // the paths are joined.
    if (path.size() >= 2 && path[1] == ':') return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Segments are compared whole, so "a/../b" is refused while a name such as "a..b" passes.
        // An empty segment means a doubled slash.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

ResourceStore::ResourceStore(Engine& engine, std::filesystem::path contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)) {}

// Extensions are tried in the order given, so a .png wins over a .jpg of the same name. A
// candidate that fails a check is passed over and the next one is tried.
std::optional<std::filesystem::path> ResourceStore::Resolve(std::string_view path,
                                                            std::initializer_list<const char*> extensions) const {
    if (!IsConfinedPath(path)) return std::nullopt;
    // The folder as it is now: it may have been made, or moved behind a link, after the store.
    std::error_code dirError;
    const std::filesystem::path dir = std::filesystem::canonical(contentDir_, dirError);
    if (dirError) return std::nullopt;
    for (const char* extension : extensions) {
        // The extension is appended as text, so a dot already in the name is kept.
        std::filesystem::path file = contentDir_ / (std::string(path) + extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // A link may lead out of the folder: what it resolves to must still lie inside.
        const std::filesystem::path real = std::filesystem::canonical(file, ec);
        if (ec) continue;
        // Compares path components, not characters, so a sibling folder "content2" does not pass
        // for "content". The whole folder must match and at least one component must follow it.
        auto [dirEnd, realIt] = std::mismatch(dir.begin(), dir.end(), real.begin(), real.end());
        if (dirEnd != dir.end() || realIt == real.end()) continue;
        return file;
    }
    return std::nullopt;
}

std::shared_ptr<Picture> ResourceStore::LoadPicture(std::string_view path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    const auto file = Resolve(path, {".png", ".jpg"});
    if (!file) return nullptr;
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(*file, ec);
    // A PNG is read whole for its chunks to be checked; a JPEG needs only its first segments.
    const bool png = file->extension() == ".png";
    // The error check comes first because file_size returns the largest value on failure. A PNG
    // above the limit has only its first 64 KiB read, and only the chunks visible there are
    // checked.
    const auto header = ReadFile(*file, png && !ec && fileSize <= kMaxPngCheckBytes ? fileSize : size_t{64} * 1024);
    const auto size = header && !ec ? ReadPictureSize(*header, fileSize) : std::nullopt;
    // Failures are not cached, so each further request for a broken picture reads it and logs
    // again.
    if (!size) {
        engine_.LogError("broken picture " + file->string());
        return nullptr;
    }
    auto picture = std::make_shared<Picture>(std::string(path), *file, size->Width, size->Height);
    pictures_.emplace(std::string(path), picture);
    return picture;
}

std::shared_ptr<AudioClip> ResourceStore::LoadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    const auto file = Resolve(path, {".wav"});
    if (!file) return nullptr;
    // The start of the file is enough: the parser needs only the chunk headers, and the data's
    // extent is bounded by the file size passed with them.
    const auto header = ReadFile(*file, 4096);
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(*file, ec);
    const std::optional<double> length = header && !ec ? ReadWavLength(*header, fileSize) : std::nullopt;
    if (!length) {
        engine_.LogError("broken sound clip " + file->string());
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::string(path), *file, *length);
    clips_.emplace(std::string(path), clip);
    return clip;
}

std::shared_ptr<const Template> ResourceStore::LoadTemplate(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    const auto file = Resolve(path, {".json"});
    if (!file) return nullptr;
    // A template enters the cache only once it is built, so one still being built is found here
    // instead. If A needs B and B needs A, the second request for A stops the recursion.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        engine_.LogError(file->string() + ": $: the template refers to itself through other templates");
        return nullptr;
    }
    // A broken template that many others name (one every level holds, say) is read and
    // reported once, until its file changes.
    std::error_code ec;
    const BrokenStamp stamp{std::filesystem::last_write_time(*file, ec), std::filesystem::file_size(*file, ec)};
    if (auto it = broken_.find(path); it != broken_.end()) {
        // The same time and size mean the same broken file, already reported, so this fails
        // silently. Otherwise the record is dropped and the file is tried afresh.
        if (!ec && it->second == stamp) return nullptr;
        broken_.erase(it);
    }
    const auto text = ReadFile(*file);
    if (!text) return nullptr;
    loading_.emplace_back(path);
    auto result = LoadTree(engine_, std::string(path), file->string(), *text);
    // Popped before the result is looked at, so that success and failure both leave the stack as
    // it was.
    loading_.pop_back();
    if (!result) {
        engine_.LogError(result.error());
        if (!ec) broken_.emplace(std::string(path), stamp);
        return nullptr;
    }
    std::shared_ptr<const Template> loaded = std::move(*result);
    templates_.emplace(std::string(path), loaded);
    return loaded;
}

// Reads and builds the scene anew on each call; the store keeps no reference, so the caller's
// pointer decides how long the prototype lives.
std::shared_ptr<const Template> ResourceStore::LoadScene(std::string_view name) {
    const std::string path = "scenes/" + std::string(name);
    const auto file = Resolve(path, {".json"});
    if (!file) return nullptr;
    const auto text = ReadFile(*file);
    if (!text) return nullptr;
    auto result = LoadTree(engine_, path, file->string(), *text);
    if (!result) {
        engine_.LogError(result.error());
        return nullptr;
    }
    // A file holding a single object tree also loads without error, so the kind has to be checked
    // separately.
    if (!(*result)->IsScene()) {
        engine_.LogError(file->string() + ": $: expected a scene (\"objects\")");
        return nullptr;
    }
    return std::move(*result);
}

bool ResourceStore::Prepare(std::initializer_list<std::string_view> paths) {
    // With no fetcher on the platform there is nothing to wait for.
    IContentFetcher* fetcher = engine_.GetPlatform().Content;
    if (fetcher == nullptr) return true;
    bool settled = true;
    for (const std::string_view path : paths) {
        // Every path is asked for, also after one that is still on its way.
        if (!fetcher->Settled(path)) settled = false;
    }
    return settled;
}

void ResourceStore::UnloadUnused() {
    // Templates first: releasing one may release the pictures it referenced.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = templates_.begin(); it != templates_.end();) {
            // A count of 1 is the cache's own reference. If a template visited later held the only
            // other reference to this one, the count drops only once that one is erased, hence the
            // repeated passes.
            if (it->second.use_count() == 1) {
                it = templates_.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
    }
    // Runs after the templates are gone, so pictures that only they held have already dropped to
    // the cache's single reference.
    std::erase_if(pictures_, [](const auto& p) { return p.second.use_count() == 1; });
    std::erase_if(clips_, [](const auto& p) { return p.second.use_count() == 1; });
}

}  // namespace tandrel
