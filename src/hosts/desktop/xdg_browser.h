// Opens web pages with the desktop's `xdg-open`, started with an argument vector (never
// through a shell), and only for http and https addresses; anything else is refused with an
// error line.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/browser.h"
#include "platform/host.h"

namespace tandrel {

// Starts `argv[0]` (found on PATH) with these arguments, not waiting for it; the child's pid,
// or -1 when it could not be started.
pid_t SpawnProgram(const std::vector<std::string>& argv);

class XdgBrowser : public IBrowser {
public:
    using LogFn = std::function<void(LogLevel, std::string_view)>;
    using SpawnFn = std::function<pid_t(const std::vector<std::string>&)>;

    explicit XdgBrowser(LogFn log, SpawnFn spawn = SpawnProgram, std::string program = "xdg-open");
    ~XdgBrowser() override;
    XdgBrowser(const XdgBrowser&) = delete;
    XdgBrowser& operator=(const XdgBrowser&) = delete;

    void Open(const std::string& address) override;
    // Collects the children that have ended (they are never waited for).
    void Reap();

private:
    LogFn log_;
    SpawnFn spawn_;
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace tandrel
