// The desktop analytics service: a durable local outbox in SQLite. Every event is committed
// with its local time and its typed parameters, in the order sent, and can be exported as JSON
// lines.
//
// While collection is switched off, events are dropped, not stored: off means the service
// collects nothing, and keeping them on disk anyway would make the switch a promise we do
// not keep. The game switches collection on at start-up, before any event can be sent, so
// nothing it means to record is lost. The switch is stored; a new outbox starts with
// collection on, as analytics services do.
//
// Events are only ever appended, each in its own transaction, so two writers on one file (two
// copies of the game) both keep theirs. An event the disk refuses (full, read-only) is kept in
// memory and saved with the next event, at Flush or when the outbox closes, as the settings
// store keeps its values; an outbox file that cannot be opened at all is tried again the same
// way. The outbox holds at most its cap of events: past it the oldest go first, and one
// kEventDropped event says how many went.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/sqlite/sqlite_database.h"
#include "platform/analytics.h"
#include "platform/date_time.h"
#include "platform/host.h"

namespace tandrel {

class SqliteAnalyticsOutbox : public IAnalyticsService {
public:
    using LogFn = std::function<void(LogLevel, std::string_view)>;
    using LocalClockFn = std::function<LocalDateTime()>;

    // The outbox file's name in a data folder.
    static constexpr const char* kFileName = "analytics.db";
    // How many events the outbox holds. A win records one or two events: ten thousand is a
    // player's whole game many times over, and about a megabyte on disk.
    static constexpr size_t kDefaultCap = 10000;
    // Recorded when events had to go to keep within the cap; one parameter, kParameterDropped:
    // how many went (the oldest stored, or those kept in memory too long while the disk
    // refused them).
    static constexpr const char* kEventDropped = "outbox_dropped";
    static constexpr const char* kParameterDropped = "dropped";

    struct Event {
        std::string Time;  // local time when sent, "YYYY-MM-DDTHH:MM:SS"
        std::string Name;
        std::vector<AnalyticsParameter> Parameters;
    };

    // Opens or creates the outbox file (and its folder); a damaged file is moved aside and a
    // fresh outbox started, as the settings store does. nullptr, after an error line, when no
    // outbox can be made. `clock` gives each event its time.
    // With Access::ReadOnly (a listing) nothing on disk changes, and a missing or damaged file
    // is nullptr after an error line.
    static std::unique_ptr<SqliteAnalyticsOutbox> Open(const std::filesystem::path& file, LocalClockFn clock,
                                                       const LogFn& log,
                                                       sqlite::Access access = sqlite::Access::ReadWrite,
                                                       size_t cap = kDefaultCap);
    // For the game: never nullptr. When the file cannot be opened now (after its error line),
    // the events are kept in memory and the file is opened at a later save.
    static std::unique_ptr<SqliteAnalyticsOutbox> OpenOrKeepTrying(const std::filesystem::path& file,
                                                                   LocalClockFn clock, const LogFn& log,
                                                                   size_t cap = kDefaultCap);

    ~SqliteAnalyticsOutbox() override;
    SqliteAnalyticsOutbox(const SqliteAnalyticsOutbox&) = delete;
    SqliteAnalyticsOutbox& operator=(const SqliteAnalyticsOutbox&) = delete;

    // Nothing to repair locally: reports whether the outbox answers, at once, on the calling
    // thread.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    [[nodiscard]] bool CollectionEnabled() const { return collectionEnabled_; }
    // Saves what is kept in memory; true when nothing is left unsaved.
    bool Flush();
    [[nodiscard]] bool Unsaved() const { return !pending_.empty() || dropped_ > 0; }
    // Called with the reason when saving starts failing (not again while it keeps failing).
    void OnSaveFailure(std::function<void(const std::string& reason)> notify) { onSaveFailure_ = std::move(notify); }
    // Every stored event, oldest first, then those still kept in memory.
    [[nodiscard]] std::vector<Event> Events() const;
    // One JSON object a line, oldest first:
    // {"time":"2024-03-01T10:00:00","name":"level_end","params":[["level","int",7]]}
    // Parameter types are "int", "double" and "string". A double that is not a finite number
    // is written as null, since JSON has no such numbers; text that is not valid UTF-8 has its
    // bad bytes replaced by U+FFFD.
    void ExportJsonLines(std::ostream& out) const;

private:
    struct Statements;
    SqliteAnalyticsOutbox(std::filesystem::path file, size_t cap, LocalClockFn clock, LogFn log);
    // Opens the file into db_; false (after `log` had the reason) when it cannot.
    bool OpenFile(sqlite::Access access, const LogFn& log);
    void ForEachEvent(const std::function<void(Event&&)>& visit) const;
    void Failed(const std::string& what, const std::exception& error) const;
    void Insert(const Event& event);
    // Saves the events kept in memory and keeps within the cap, in one transaction.
    bool Save();
    void SaveFailed(const std::string& reason);

    std::filesystem::path file_;
    size_t cap_;
    sqlite::Database db_;
    std::unique_ptr<Statements> statements_;
    bool collectionEnabled_ = true;
    LocalClockFn clock_;
    LogFn log_;
    std::deque<Event> pending_;
    int64_t dropped_ = 0;  // events that went from memory, not yet told in a kEventDropped
    bool failing_ = false;
    std::function<void(const std::string&)> onSaveFailure_;
};

}  // namespace tandrel
