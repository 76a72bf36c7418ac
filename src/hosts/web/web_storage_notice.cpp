/*
 * Turns a refused or missed save into a sentence for the player, remembers it and hands it to the
 * page's callback.
 */
#include "hosts/web/web_storage_notice.h"

#include <utility>

namespace tandrel {

void WebStorageNotice::Refused(const std::string& reason) {
    if (toldFull_) return;
    toldFull_ = true;
    Show("Tandrel cannot save in this browser: its storage refuses the game's data (" + reason +
         "). The game goes on and keeps trying; keep this page open, or free some space for this site, so that "
         "your progress is not lost.");
}

void WebStorageNotice::NotSavedAtHide(const std::string& what) {
    Show("Tandrel could not save " + what +
         " when the page was left or the game closed: the browser's storage refuses it. Keep this page open to keep "
         "your progress.");
}

void WebStorageNotice::Show(std::string line) {
    // Stored before the callback runs, so Shown() already gives the new line inside it, and gives
    // it without a callback too.
    shown_ = std::move(line);
    if (show_) show_(shown_);
}

}  // namespace tandrel
