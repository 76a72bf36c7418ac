// The resource store: pictures, sound clips and object templates by path without extension
// ("Photos/p_0007a", "Pictures/Picture_0007"), read from the content folder. Paths are
// confined to that folder. What is loaded is cached; UnloadUnused releases what nothing else
// references.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tandrel {

class Engine;
class Object;
struct ClonePlan;

// A picture knows its size from its file header; its pixels are decoded by the host that
// draws it, which keeps what it made in HostData (freed with the picture).
class Picture {
public:
    Picture(std::string path, std::filesystem::path file, int width, int height)
        : path_(std::move(path)), file_(std::move(file)), width_(width), height_(height) {}
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    std::shared_ptr<void> HostData;

private:
    std::string path_;
    std::filesystem::path file_;
    int width_;
    int height_;
};

class AudioClip {
public:
    AudioClip(std::string path, std::filesystem::path file, double length)
        : path_(std::move(path)), file_(std::move(file)), length_(length) {}
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }
    [[nodiscard]] double Length() const { return length_; }  // seconds
    std::shared_ptr<void> HostData;

private:
    std::string path_;
    std::filesystem::path file_;
    double length_;
};

// A loaded object-tree file: a prototype tree that never runs. For a scene file the root is a
// nameless holder whose children are the scene's roots.
class Template {
public:
    Template(std::string path, std::unique_ptr<Object> root, bool isScene);
    ~Template();
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] const Object& Root() const { return *root_; }
    [[nodiscard]] bool IsScene() const { return isScene_; }

private:
    friend class TreeCloner;
    std::string path_;
    std::unique_ptr<Object> root_;
    bool isScene_;
    mutable std::unique_ptr<ClonePlan> plan_;  // made by the first instance
};

struct PictureSize {
    int Width = 0;
    int Height = 0;
};
// The largest picture the game takes, and the content tool with it: so many pixels a side, and
// so many in all (4096 x 3072, 48 MiB of RGBA once decoded). A phone's GPU takes textures of
// 4096 a side, and a phone camera's 12-megapixel photo (4032 x 3024) fits; a level's pair then
// costs at most 96 MiB, where two 8192 x 4096 pictures took a desktop to 527 MB. A small file
// may claim far more; it is refused before any pixel memory is taken.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 3072;
constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}
// Reads a PNG or JPEG picture's size from its header without decoding pixels; nullopt when the
// bytes are not a well-formed header. With the file's size, a PNG whose chunks (as far as the
// bytes go) claim more than the file holds is refused too: decoders spin on such lies.
std::optional<PictureSize> ReadPictureSize(std::string_view bytes, uint64_t totalSize = 0);
// Reads the length in seconds of a PCM WAV file from its header (the file's first bytes; the
// file is `totalSize` bytes long, which bounds the data chunk).
std::optional<double> ReadWavLength(std::string_view bytes, uint64_t totalSize = 0);
// A whole WAV file made to claim no more data than it holds (a cut file plays what it has): the
// data chunk's and the RIFF's sizes are lowered to fit. Decoders trust them and would ask for
// the claimed gigabytes. False when it is no WAV with a data chunk.
bool FitWavSizesToFile(std::string& bytes);

// Whether a resource path stays inside the content folder: relative, no "..", no empty or
// "." segments, no backslashes or NUL.
bool IsConfinedPath(std::string_view path);

class ResourceStore {
public:
    ResourceStore(Engine& engine, std::filesystem::path contentDir);

    [[nodiscard]] const std::filesystem::path& ContentDir() const { return contentDir_; }

    // Each yields nullptr when the path does not exist, leaves the content folder, or the file
    // is broken (a broken file also writes an error line).
    std::shared_ptr<Picture> LoadPicture(std::string_view path);
    std::shared_ptr<AudioClip> LoadClip(std::string_view path);
    std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // Scenes are object-tree files under "scenes/"; not cached.
    std::shared_ptr<const Template> LoadScene(std::string_view name);

    // Whether the files of these resource paths can be loaded now: on disk, or known to be
    // missing. Where content is fetched on demand (a browser page) the first call asks for them
    // all at once, and a caller that can wait asks again in a later frame; elsewhere it is
    // always true.
    bool Prepare(std::initializer_list<std::string_view> paths);

    // Releases cached resources that nothing outside the store references.
    void UnloadUnused();
    [[nodiscard]] size_t CachedCount() const { return pictures_.size() + clips_.size() + templates_.size(); }

    // The file a resource path names with one of the extensions, if it exists inside the folder.
    [[nodiscard]] std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                               std::initializer_list<const char*> extensions) const;

private:
    Engine& engine_;
    std::filesystem::path contentDir_;
    std::map<std::string, std::shared_ptr<Picture>, std::less<>> pictures_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
    std::vector<std::string> loading_;  // templates being built, to catch one that needs itself
    // Templates whose file did not load, with the file's time and size when it was read.
    using BrokenStamp = std::pair<std::filesystem::file_time_type, uintmax_t>;
    std::map<std::string, BrokenStamp, std::less<>> broken_;
};

}  // namespace tandrel
