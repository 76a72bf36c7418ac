// A level template on arbitrary bytes, played as level 1 with everything it refers to: the
// photos, the shared templates, the sounds of the painted content. The file stands in for
// Pictures/Picture_0000.json in a copy of the content folder made of links.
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

// The painted content, linked entry by entry, with a level template of our own.
fs::path MakeContent() {
    std::string pattern = (fs::temp_directory_path() / "tandrel-fuzz-level-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    fs::path dir = pattern;
    const fs::path content = tandrel::fuzzing::GameContent();
    for (const auto& entry : fs::directory_iterator(content)) {
        if (entry.path().filename() == "Pictures") continue;
        fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
    fs::create_directory(dir / "Pictures");
    for (const auto& entry : fs::directory_iterator(content / "Pictures")) {
        if (entry.path().filename() == kLevel) continue;
        fs::create_symlink(entry.path(), dir / "Pictures" / entry.path().filename());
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
    // Consent, the menu, the level: its start, taps on its zones, a miss, zoom, the help
    // countdown, a hint, and the way back to the menu.
    tandrel::SimOptions options;
    options.ContentDir = content;
    tandrel::fuzzing::RunGame(
        "settings int na 1\nlaunch\nrun 2\ntap ButtonAccepted\nrun 4\ntap ButtonPlay\nrun 3\n"
        "tap-at 300 900\nrun 1\nsolve 2\nrun 1\ntap ButtonZoom\nrun 1\ntap ButtonHelp\nrun 2\nsolve\nrun 3\n"
        "key back\nrun 3\n",
        options);
    return 0;
}
