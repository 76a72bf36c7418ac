// The desktop notification service: the channels and the scheduled reminders kept in SQLite,
// so `tandrel --reminders` can list what the game left scheduled after it has quit. Nothing is
// ever shown on the desktop; the schedule is the whole service.
//
// A change the disk refuses (full, read-only) is kept in memory and saved, in the order made,
// with the next change, at Flush or when the schedule closes, as the settings store keeps its
// values; a schedule file that cannot be opened at all is tried again the same way. What a
// cancel takes away is not kept: memory holds the channels and the reminders planned since.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/sqlite/sqlite_database.h"
#include "platform/host.h"
#include "platform/notifications.h"

namespace tandrel {

class SqliteNotificationSchedule : public INotificationService {
public:
    using LogFn = std::function<void(LogLevel, std::string_view)>;

    // The schedule file's name in a data folder.
    static constexpr const char* kFileName = "reminders.db";

    struct Scheduled {
        Notification Note;
        std::string Channel;
    };

    // Opens or creates the schedule file (and its folder); a damaged file is moved aside and a
    // fresh schedule started, as the settings store does. nullptr, after an error line, when
    // no schedule can be made.
    // With Access::ReadOnly (a listing) nothing on disk changes, and a missing or damaged file
    // is nullptr after an error line.
    static std::unique_ptr<SqliteNotificationSchedule> Open(const std::filesystem::path& file, const LogFn& log,
                                                            sqlite::Access access = sqlite::Access::ReadWrite);
    // For the game: never nullptr. When the file cannot be opened now (after its error line),
    // the changes are kept in memory and the file is opened at a later change.
    static std::unique_ptr<SqliteNotificationSchedule> OpenOrKeepTrying(const std::filesystem::path& file,
                                                                        const LogFn& log);

    ~SqliteNotificationSchedule() override;
    SqliteNotificationSchedule(const SqliteNotificationSchedule&) = delete;
    SqliteNotificationSchedule& operator=(const SqliteNotificationSchedule&) = delete;

    // Registering a channel id again replaces its record and keeps its place in the list.
    void RegisterChannel(const NotificationChannel& channel) override;
    // Kept as sent, also on a channel id never registered.
    void Send(const Notification& notification, const std::string& channelId) override;
    // Removes every scheduled notification; the channels stay.
    void CancelAll() override;

    // Saves the changes kept in memory; true when nothing is left unsaved.
    bool Flush();
    [[nodiscard]] bool Unsaved() const { return !pending_.empty(); }
    // Called with the reason when saving starts failing (not again while it keeps failing).
    void OnSaveFailure(std::function<void(const std::string& reason)> notify) { onSaveFailure_ = std::move(notify); }

    // What the file holds (changes still in memory are not listed). In the order first registered.
    [[nodiscard]] std::vector<NotificationChannel> Channels() const;
    // By fire time; those due at the same moment in the order sent.
    [[nodiscard]] std::vector<Scheduled> ScheduledNotes() const;
    // A readable listing of the channels and the scheduled reminders with their fire times.
    void List(std::ostream& out) const;

private:
    struct Statements;
    struct Sent {
        Notification Note;
        std::string Channel;
    };
    struct CancelEverything {};
    using Change = std::variant<NotificationChannel, Sent, CancelEverything>;

    SqliteNotificationSchedule(std::filesystem::path file, LogFn log);
    bool OpenFile(sqlite::Access access, const LogFn& log);
    void Failed(const std::string& what, const std::exception& error) const;
    void Apply(const Change& change);
    bool Save();

    std::filesystem::path file_;
    sqlite::Database db_;
    std::unique_ptr<Statements> statements_;
    LogFn log_;
    std::vector<Change> pending_;
    bool failing_ = false;
    std::function<void(const std::string&)> onSaveFailure_;
};

}  // namespace tandrel
