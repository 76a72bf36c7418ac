// Helpers for the content tool's tests: small pictures, files, a generated folder shared by a
// test program, and the tool's command line run in-process.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "raster.h"

namespace tandrel::levels::testing {

// A flat picture with filled rectangles painted on it.
Raster Flat(int w, int h, uint32_t colour);
void FillRect(Raster& r, int x0, int y0, int x1, int y1, uint32_t colour);  // x1, y1 exclusive

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
// Every regular file below a folder, relative to it, sorted.
std::vector<std::string> ListFiles(const std::filesystem::path& dir);

struct ToolRun {
    int Status = 0;
    std::string Out;
    std::string Err;
};
ToolRun RunLevelsTool(const std::vector<std::string>& args);

// Levels 0-1 with every shared picture and sound, generated once per test program.
const std::filesystem::path& GeneratedContent();

// A PNG whose header claims a size (the pixels do not match it): for refusals by size.
std::string PngClaiming(int width, int height);

}  // namespace tandrel::levels::testing
