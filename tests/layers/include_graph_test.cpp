// The layers as docs/architecture.md draws them, checked on every #include of src/ and tools/:
// a file includes only the headers of its own row and of the rows its row names, and an
// outside library only where its row names that library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the #include lines of a source tree against the rules in a markdown table.
// ParseLayerTable turns the table into rows; Violations finds the row of each file with RowOf,
// then judges angle-bracket includes by LibraryOf and quoted ones by Allows, and returns one
// message per broken rule, so an empty list means the rules hold. Parsing and judging work on
// strings in memory, and Read and SourceTree alone touch the disk, which lets one test use the
// real repository and the other a small made-up one. RowOf hands out pointers into the row vector
// and Allows compares rows by address, so the vector must not change or be copied during a check.
struct Row {
    // Matched as plain prefixes of a path. The closing slash, taken over from the table, keeps
    // "src/engine/" from claiming "src/engine_old/a.cpp".
    std::vector<std::string> Folders;  // "src/engine/"
    std::vector<std::string> Libraries;
    // Compared with another row's Folders as whole strings, not as prefixes, so both cells must
    // spell a folder alike.
    std::vector<std::string> MayInclude;  // folders
    bool Everything = false;
};

// Text outside the ticks is skipped, commas and dashes included: "`src/play/`, `src/menu/`" gives
// two folders and "—" gives none.
std::vector<std::string> Backticked(const std::string& cell) {
    std::vector<std::string> out;
    static const std::regex tick("`([^`]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), tick); it != std::sregex_iterator(); ++it) {
        out.push_back((*it)[1]);
    }
    return out;
}

// Strips spaces only; tabs and carriage returns stay. A string of nothing but spaces becomes
// empty. For "  ab " b is 2 and e is 3, so two characters are kept.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    const auto e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The table under "## Layers": | folders | library | what | outside libraries | may include |
std::vector<Row> ParseLayerTable(const std::string& markdown) {
    std::vector<Row> rows;
    std::istringstream in(markdown);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        // Any other second-level heading ends the section, while a "### " heading leaves it as it
        // is, since its third character is no space.
        if (line.starts_with("## ")) inSection = line == "## Layers";
        // The heading row and the dashes below it have no backtick after the first bar, so they
        // drop out here.
        if (!inSection || !line.starts_with("| `")) continue;
        std::vector<std::string> cells;
        // Without its leading bar the line yields the folders as cell 0; with it, an empty cell
        // would come first and shift every index below.
        std::stringstream cellStream(line.substr(1));
        std::string cell;
        while (std::getline(cellStream, cell, '|')) cells.push_back(Trim(cell));
        // Cells 0, 3 and 4 are read below, so a shorter row has to be skipped before that.
        if (cells.size() < 5) continue;
        Row row;
        row.Folders = Backticked(cells[0]);
        std::stringstream libs(cells[3]);
        std::string lib;
        while (std::getline(libs, lib, ',')) {
            lib = Trim(lib);
            if (!lib.empty() && lib != "—") row.Libraries.push_back(lib);
        }
        // The whole cell must be this one word. It has no backticks, so MayInclude stays empty and
        // Allows goes by the flag alone.
        row.Everything = cells[4] == "everything";
        row.MayInclude = Backticked(cells[4]);
        rows.push_back(row);
    }
    return rows;
}

// The outside library an angle-bracket include belongs to, if it is one the table rules over.
std::optional<std::string> LibraryOf(const std::string& header) {
    // A prefix, so that SDL.h and SDL_ttf.h both count as SDL2.
    if (header.starts_with("SDL")) return "SDL2";
    if (header == "sqlite3.h") return "SQLite";
    if (header.starts_with("X11/")) return "Xlib";
    if (header.starts_with("fribidi")) return "FriBiDi";
    if (header.starts_with("hb.h") || header.starts_with("hb-")) return "HarfBuzz";
    if (header.starts_with("cairo")) return "cairo";
    if (header == "png.h") return "libpng";
    if (header == "jpeglib.h") return "libjpeg";
    if (header.starts_with("nlohmann/")) return "nlohmann-json";
    // Standard headers such as <vector> end up here, and Violations then applies no rule to them.
    return std::nullopt;
}

// The row of a path relative to the repository ("src/engine/tree.cpp"): the longest folder.
const Row* RowOf(const std::vector<Row>& rows, const std::string& path) {
    const Row* best = nullptr;
    size_t bestLength = 0;
    for (const Row& row : rows) {
        for (const std::string& folder : row.Folders) {
            // A nested folder beats the one around it: for "src/hosts/desktop/d.cpp" the folder
            // "src/hosts/desktop/" (18 characters) wins over "src/hosts/" (10), whichever row
            // comes first. On equal length the earlier row stays.
            if (path.starts_with(folder) && folder.size() > bestLength) {
                best = &row;
                bestLength = folder.size();
            }
        }
    }
    return best;
}

// Folders that share a row may include one another. Otherwise it is enough that `from` names one
// folder of `to`, which opens all of that row. Permission is not passed on: naming a row does not
// grant what that row itself may include.
bool Allows(const Row& from, const Row& to) {
    if (&from == &to || from.Everything) return true;
    return std::any_of(to.Folders.begin(), to.Folders.end(), [&](const std::string& folder) {
        return std::find(from.MayInclude.begin(), from.MayInclude.end(), folder) != from.MayInclude.end();
    });
}

// Every broken rule in `files` (path relative to the repository → text). Quoted includes are
// looked up beside the file, then from src/ (the include root), as the compiler does.
std::vector<std::string> Violations(const std::vector<Row>& rows, const std::map<std::string, std::string>& files) {
    std::vector<std::string> out;
    // Group 1 is the opening sign and tells the two kinds of include apart; group 2 is the header.
    // Spaces may stand before and after the #, but a line that starts with // does not match.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    for (const auto& [path, text] : files) {
        const Row* row = RowOf(rows, path);
        if (row == nullptr) {
            out.push_back(path + " lies in no row of the layer table");
            // With no row there is nothing to hold the includes against, so such a file gives this
            // one message and no more.
            continue;
        }
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[2];
            if (m[1] == "<") {
                const auto library = LibraryOf(header);
                // An empty result means that no rule covers the header; the test for it must come
                // first, as the library is dereferenced next.
                if (library &&
                    std::find(row->Libraries.begin(), row->Libraries.end(), *library) == row->Libraries.end()) {
                    out.push_back(path + " includes <" + header + ">, but its row does not use " + *library);
                }
                continue;
            }
            // Normalising folds "..", so "../engine/a.h" in src/play/g.cpp becomes
            // "src/engine/a.h", the form in which the keys of `files` are written.
            const std::string beside = (fs::path(path).parent_path() / header).lexically_normal().generic_string();
            const std::string fromSrc = (fs::path("src") / header).lexically_normal().generic_string();
            const std::string target = files.contains(beside) ? beside : files.contains(fromSrc) ? fromSrc : "";
            if (target.empty()) continue;  // not ours (the compiler would say if it were missing)
            const Row* to = RowOf(rows, target);
            // A target without a row is passed over here because it is itself a key of `files` and
            // gets its own message on its turn.
            if (to != nullptr && !Allows(*row, *to)) {
                out.push_back(path + " includes " + target + ": its floor may not include that one");
            }
        }
    }
    return out;
}

// A file that cannot be opened reads as an empty string, without an error.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keys are relative to the root and use forward slashes on every platform, as RowOf needs to match
// them with the table's folders. A missing src or tools folder makes the iterator throw.
std::map<std::string, std::string> SourceTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const char* top : {"src", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            files[fs::relative(entry.path(), root).generic_string()] = Read(entry.path());
        }
    }
    return files;
}

// Holds a row with two folders, one that says everything and a host that does not name the game,
// so that each way through Allows can be reached.
const char* const kTable = R"(
## Layers
| folders | library | what | outside libraries | may include |
|---|---|---|---|---|
| `src/platform/` | p | interfaces | — | — |
| `src/engine/` | e | engine | nlohmann-json | `src/platform/` |
| `src/play/`, `src/menu/` | g | game | — | `src/engine/`, `src/platform/` |
| `src/hosts/desktop/` | d | desktop | SDL2 | `src/engine/`, `src/platform/` |
| `src/app/` | — | roots | SDL2 | everything |
## Next section
| `src/stray/` | x | not a layer | — | everything |
)";

TEST(LayerTable, TheDocumentedTableCoversEveryFolderAndEveryIncludeKeepsIt) {
    const fs::path root = TANDREL_SOURCE_DIR;
    const std::vector<Row> rows = ParseLayerTable(Read(root / "docs" / "architecture.md"));
    // Read gives an empty text for a missing document, so a wrong path shows here as zero rows
    // instead of as a message for each source file.
    ASSERT_GE(rows.size(), 8u) << "the layer table of docs/architecture.md did not parse";
    const auto files = SourceTree(root);
    // Violations finds nothing wrong in an empty map, so without this check a tree that was not
    // found would pass.
    ASSERT_GT(files.size(), 100u);
    const auto broken = Violations(rows, files);
    std::string all;
    for (const auto& v : broken) all += "\n  " + v;
    EXPECT_TRUE(broken.empty()) << broken.size() << " broken layer rules:" << all;
}

TEST(LayerTable, FindsEachKindOfBrokenRule) {
    const std::vector<Row> rows = ParseLayerTable(kTable);
    ASSERT_EQ(rows.size(), 5u);  // the row after the section is not part of the table
    struct Case {
        const char* Why;
        std::map<std::string, std::string> Files;
        // Compared whole and in order: files in the order of their paths, as the map sorts them,
        // then includes from top to bottom.
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases{
        {"a lower floor includes a higher one",
         {{"src/engine/a.cpp", "#include \"play/g.h\"\n"}, {"src/play/g.h", ""}},
         {"src/engine/a.cpp includes src/play/g.h: its floor may not include that one"}},
        {"a higher floor includes a lower one, and a folder of its own row",
         {{"src/play/g.cpp", "#include \"engine/a.h\"\n#include \"menu/m.h\"\n"},
          {"src/engine/a.h", ""},
          {"src/menu/m.h", ""}},
         {}},
        {"a host includes the game",
         {{"src/hosts/desktop/d.cpp", " #  include \"play/g.h\""}, {"src/play/g.h", ""}},
         {"src/hosts/desktop/d.cpp includes src/play/g.h: its floor may not include that one"}},
        {"a header beside the file", {{"src/engine/a.cpp", "#include \"b.h\"\n"}, {"src/engine/b.h", ""}}, {}},
        {"an outside library where the row does not name it",
         {{"src/platform/p.h", "#include <SDL.h>\n#include <vector>\n"}, {"src/app/main.cpp", "#include <SDL_ttf.h>"}},
         {"src/platform/p.h includes <SDL.h>, but its row does not use SDL2"}},
        {"a file in no row", {{"src/stray/x.cpp", ""}}, {"src/stray/x.cpp lies in no row of the layer table"}},
        {"the composition root sees everything",
         {{"src/app/main.cpp", "#include \"play/g.h\"\n#include \"hosts/desktop/d.h\""},
          {"src/play/g.h", ""},
          {"src/hosts/desktop/d.h", ""}},
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Violations(rows, c.Files), c.Expected) << c.Why;
}

}  // namespace
