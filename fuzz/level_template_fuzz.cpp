// A level template on arbitrary bytes, played as level 1 with everything it refers to: the
// photos, the shared templates, the sounds of the painted content. The file stands in for
// Pictures/Picture_0000.json in a small copy of the content folder: real files (hard links
// where the file system allows), since the game refuses links that lead out of its folder, and
// only the first levels' pictures, so that a run stays short.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_fuzz.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLevel = "Picture_0000.json";

// Hard links where the file system allows them, copies elsewhere: both are files of the folder.
void Place(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void PlaceTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.is_directory()) {
            PlaceTree(entry.path(), to / entry.path().filename());
        } else {
            Place(entry.path(), to / entry.path().filename());
        }
    }
}

// The painted content without the levels past the third, with a level template of our own.
fs::path MakeContent() {
    std::string pattern = (fs::temp_directory_path() / "tandrel-fuzz-level-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    fs::path dir = pattern;
    const fs::path content = tandrel::fuzzing::GameContent();
    for (const auto& entry : fs::directory_iterator(content)) {
        const std::string name = entry.path().filename().string();
        if (name == "Pictures" || name == "Photos" || name == "Thumbs_128") {
            fs::create_directory(dir / name);
            for (const auto& level : fs::directory_iterator(entry.path())) {
                const std::string file = level.path().filename().string();
                // "_0000" to "_0002": the files of levels 1 to 3.
                const size_t number = file.find("_000");
                const bool firstLevels =
                    number != std::string::npos && number + 4 < file.size() && file[number + 4] <= '2';
                if (firstLevels && file != kLevel) Place(level.path(), dir / name / file);
            }
        } else if (entry.is_directory()) {
            PlaceTree(entry.path(), dir / name);
        } else {
            Place(entry.path(), dir / name);
        }
    }
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path content = MakeContent();
    {
        std::ofstream out(content / "Pictures" / kLevel, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The menu (consent given before), the level: its start, taps on its zones, a miss, zoom,
    // a hint, the win, and the way back to the menu; each wait as short as the game allows.
    tandrel::SimOptions options;
    options.ContentDir = content;
    tandrel::fuzzing::RunGame(
        "settings int na 1\nsettings int CCPAStatus 1\nlaunch\nrun 2.5\ntap ButtonPlay\nrun 2\n"
        "tap-at 300 900\nrun 0.5\nsolve 2\nrun 0.5\ntap ButtonZoom\nrun 0.5\ntap ButtonHelp\nrun 1\nsolve\n"
        "run 1.5\nkey back\nrun 2\n",
        options);
    return 0;
}
