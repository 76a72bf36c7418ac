// tandrel-levels: paints the game's content, builds a level from a photo pair, checks a
// content folder.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return tandrel::levels::RunTool(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Out of memory or a file system that fails underneath: a clear line, never a crash.
        std::cerr << "tandrel-levels: " << e.what() << "\n";
        return 1;
    }
}
