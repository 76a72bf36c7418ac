// The line the page shows when the browser's storage fails the game (built natively too, for
// its tests): the player is told in words on the page, not only on the console.
#pragma once

#include <functional>
#include <string>

namespace tandrel {

class WebStorageNotice {
public:
    using ShowFn = std::function<void(const std::string& line)>;
    explicit WebStorageNotice(ShowFn show) : show_(std::move(show)) {}

    // A store's write was refused (the quota full, storage switched off): told once a page.
    void Refused(const std::string& reason);
    // The page was hidden (another tab, the window closed) with `what` not saved: told each
    // time, since the player may come back to it.
    void NotSavedAtHide(const std::string& what);
    // The line on the page now, empty when none.
    [[nodiscard]] const std::string& Shown() const { return shown_; }

private:
    void Show(std::string line);
    ShowFn show_;
    std::string shown_;
    bool toldFull_ = false;
};

}  // namespace tandrel
