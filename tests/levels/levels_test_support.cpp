/*
 * Paints plain test pictures, moves whole files in and out as raw bytes, and runs the content tool
 * inside the test program. RunLevelsTool hands back the status and both output streams, and
 * GeneratedContent uses it to fill one temporary folder on the first call. Later callers share
 * that folder, so a test may read it but must not change it.
 */
#include "levels_test_support.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "codecs.h"
#include "commands.h"
#include "support/engine_fixture.h"

namespace tandrel::levels::testing {

Raster Flat(int w, int h, uint32_t colour) { return Raster(w, h, colour); }

void FillRect(Raster& r, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) r.At(x, y) = colour;
    }
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> ListFiles(const std::filesystem::path& dir) {
    std::vector<std::string> files;
    if (!std::filesystem::exists(dir)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), dir).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

ToolRun RunLevelsTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolRun run;
    run.Status = RunTool(args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

const std::filesystem::path& GeneratedContent() {
    // Removed when the test program ends.
    static const tandrel::testing::TempDir holder;
    // The holder is declared first, so its folder is there when this initialiser runs. Both are
    // static: the costly run happens once, and the path stays valid for later callers.
    static const auto dir = [] {
        auto path = holder.Path() / "content";
        RunLevelsTool({"generate", "--out", path.string(), "--levels", "0-1", "--jobs", "2", "--hand-written",
                       TANDREL_CONTENT_SOURCE_DIR});
        return path;
    }();
    return dir;
}

std::string PngClaiming(int width, int height) {
    std::string png = EncodePng(Flat(4, 4, 0xFF336699u), false);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    // In a PNG the signature takes 8 bytes and the chunk length 4, so the header's type starts at
    // 12, the width at 16 and the height at 20. Type and data make 4 + 13 = 17 bytes, and their
    // checksum follows at 29. Numbers are stored highest byte first.
    put32(16, static_cast<uint32_t>(width));
    put32(20, static_cast<uint32_t>(height));
    // The header's checksum covers its type and data, so the claim reads as well formed.
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    put32(29, static_cast<uint32_t>(crc));
    return png;
}

}  // namespace tandrel::levels::testing
