#include "hosts/desktop/xdg_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace tandrel {

bool IsBrowsableAddress(std::string_view address) {
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    std::string lower(address.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t rest = 0;
    if (lower.starts_with("https://")) {
        rest = 8;
    } else if (lower.starts_with("http://")) {
        rest = 7;
    } else {
        return false;
    }
    const std::string_view after = address.substr(rest);
    const size_t hostEnd = after.find_first_of("/?#");
    const std::string_view authority = after.substr(0, hostEnd);
    const size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

pid_t SpawnProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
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
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace tandrel
