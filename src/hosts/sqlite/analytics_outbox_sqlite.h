// The desktop analytics service: a durable local outbox in SQLite. Every event is committed
// with its local time and its typed parameters, in the order sent, and can be exported as JSON
// lines.
//
// While collection is switched off, events are dropped, not stored: off means the service
// collects nothing, and keeping them on disk anyway would make the switch a promise we do
// not keep. The game switches collection on at start-up, before any event can be sent, so
// nothing it means to record is lost. The switch is stored; a new outbox starts with
// collection on, as analytics services do.
#pragma once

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
    static std::unique_ptr<SqliteAnalyticsOutbox> Open(const std::filesystem::path& file, LocalClockFn clock, LogFn log,
                                                       sqlite::Access access = sqlite::Access::ReadWrite);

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
    // Every stored event, oldest first.
    [[nodiscard]] std::vector<Event> Events() const;
    // One JSON object a line, oldest first:
    // {"time":"2024-03-01T10:00:00","name":"level_end","params":[["level","int",7]]}
    // Parameter types are "int", "double" and "string". A double that is not a finite number
    // is written as null, since JSON has no such numbers; text that is not valid UTF-8 has its
    // bad bytes replaced by U+FFFD.
    void ExportJsonLines(std::ostream& out) const;

private:
    struct Statements;
    SqliteAnalyticsOutbox(sqlite::Database db, std::unique_ptr<Statements> statements, bool collectionEnabled,
                          LocalClockFn clock, LogFn log);
    void ForEachEvent(const std::function<void(Event&&)>& visit) const;
    void Failed(const std::string& what, const std::exception& error) const;

    sqlite::Database db_;
    std::unique_ptr<Statements> statements_;
    bool collectionEnabled_;
    LocalClockFn clock_;
    LogFn log_;
};

}  // namespace tandrel
