/*
 * Starts an external program to open a web address and keeps the child's pid until it has ended.
 * Open first reaps finished children, then checks the address, spawns the program and records the
 * pid. Reap polls without blocking, so a browser that runs on does not hold up the caller.
 */
#include "hosts/desktop/xdg_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace tandrel {

pid_t SpawnProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers lead into argv's own strings, which posix_spawnp does not modify; the list must
    // end with a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return pid;
}

namespace {
// The address as it may appear in a log line: control characters written as \xNN, so a
// refused address cannot forge lines of its own.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Unsigned, so bytes from 0x80 up do not count as negative and pass through unchanged; a
        // newline (0x0A) becomes \x0a.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

XdgBrowser::XdgBrowser(LogFn log, SpawnFn spawn, std::string program)
    : log_(std::move(log)), spawn_(std::move(spawn)), program_(std::move(program)) {}

XdgBrowser::~XdgBrowser() { Reap(); }

void XdgBrowser::Open(const std::string& address) {
    Reap();
    if (!IsBrowsableAddress(address)) {
        if (log_)
            log_(LogLevel::Error,
                 "browser: refused to open \"" + Printable(address) + "\": only http and https addresses are opened");
        return;
    }
    const pid_t pid = spawn_({program_, address});
    if (pid < 0) {
        if (log_) log_(LogLevel::Error, "browser: could not start " + program_ + " for " + address);
        return;
    }
    children_.push_back(pid);
}

void XdgBrowser::Reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // waitpid gives 0 while the child runs, its pid once it has ended and -1 on error; the
        // last two drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace tandrel
