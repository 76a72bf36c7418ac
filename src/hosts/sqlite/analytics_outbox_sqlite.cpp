/*
 * Queues each event in memory, then writes the whole queue to SQLite, so one path serves both
 * normal saving and recovery after a failure. LogEvent appends to pending_ and calls Save, which
 * opens the file if need be, inserts the batch and trims to the cap in one transaction, and
 * empties the queue only after the commit. A null statements_ means that no file is open; methods
 * that query check it or rely on their caller to. failing_ marks a run of failed saves, so that
 * its start and end are each reported once. Reading goes through ForEachEvent, which rebuilds
 * events from joined rows.
 */
#include "hosts/sqlite/analytics_outbox_sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <type_traits>

namespace tandrel {

namespace {

// AUTOINCREMENT does not hand out an id again after its row is deleted, so id order stays the
// order of insertion even after trimming. event_params.value has no declared type and keeps
// whatever is bound to it; the type column beside it tells how to read it back.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS event_params("
    " event_id INTEGER NOT NULL REFERENCES events(id),"
    " position INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'double', 'string')),"
    " value,"
    " PRIMARY KEY (event_id, position)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS outbox_state("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL) WITHOUT ROWID;";

constexpr const char* kCollectionKey = "collection_enabled";

// These names are stored in the type column, so they must match the CHECK in kSchema and the
// comparisons in ForEachEvent; a new alternative of the variant would fall through to "string".
const char* TypeName(const decltype(AnalyticsParameter::Value)& value) {
    return std::visit(
        [](const auto& v) -> const char* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>)
                return "int";
            else if constexpr (std::is_same_v<T, double>)
                return "double";
            else
                return "string";
        },
        value);
}

}  // namespace

// The prepared statements, kept together so that one pointer tells whether the file is open. They
// can only be prepared once kSchema has run, since SQLite refuses to prepare a statement on a
// table that does not exist.
struct SqliteAnalyticsOutbox::Statements {
    explicit Statements(const sqlite::Database& db)
        : InsertEvent(db.Prepare("INSERT INTO events(time, name) VALUES (?1, ?2)")),
          InsertParameter(db.Prepare("INSERT INTO event_params(event_id, position, name, type, value)"
                                     " VALUES (?1, ?2, ?3, ?4, ?5)")),
          ReadState(db.Prepare("SELECT value FROM outbox_state WHERE key = ?1")),
          WriteState(db.Prepare("INSERT INTO outbox_state(key, value) VALUES (?1, ?2)"
                                " ON CONFLICT(key) DO UPDATE SET value = excluded.value")),
          ReadEvents(db.Prepare("SELECT e.id, e.time, e.name, p.name, p.type, p.value"
                                " FROM events e LEFT JOIN event_params p ON p.event_id = e.id"
                                " ORDER BY e.id, p.position")),
          Ping(db.Prepare("SELECT count(*) FROM outbox_state")),
          Count(db.Prepare("SELECT count(*) FROM events")),
          DropOldestParameters(db.Prepare("DELETE FROM event_params WHERE event_id IN"
                                          " (SELECT id FROM events ORDER BY id LIMIT ?1)")),
          DropOldest(db.Prepare("DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)")) {}

    sqlite::Statement InsertEvent;
    sqlite::Statement InsertParameter;
    sqlite::Statement ReadState;
    sqlite::Statement WriteState;
    // The left join gives one row for each parameter, or a single row with null parameter columns
    // for an event that has none. The ordering keeps the rows of one event next to each other,
    // which ForEachEvent depends on.
    sqlite::Statement ReadEvents;
    sqlite::Statement Ping;
    sqlite::Statement Count;
    sqlite::Statement DropOldestParameters;
    sqlite::Statement DropOldest;
};

// Builds the statements and reads the switch into locals, and assigns the members only when the
// file has opened, so a failed attempt leaves the object as it was and can be repeated by a later
// Save.
bool SqliteAnalyticsOutbox::OpenFile(sqlite::Access access, const LogFn& log) {
    std::unique_ptr<Statements> statements;
    bool collection = true;
    auto db = sqlite::OpenStoreFile(
        file_, "Analytics outbox",
        [&](sqlite::Database& opened) {
            opened.Exec(kSchema);
            statements = std::make_unique<Statements>(opened);
            sqlite::StatementUse read(statements->ReadState);
            read->Bind(1, kCollectionKey);
            // No stored row means a new outbox, which collects; the column is read only when Step
            // has found a row.
            collection = !read->Step() || read->ColumnInt(0) != 0;
        },
        log, access);
    if (!db) return false;
    db_ = std::move(*db);
    statements_ = std::move(statements);
    collectionEnabled_ = collection;
    return true;
}

std::unique_ptr<SqliteAnalyticsOutbox> SqliteAnalyticsOutbox::Open(const std::filesystem::path& file,
                                                                   LocalClockFn clock, const LogFn& log,
                                                                   sqlite::Access access, size_t cap) {
    std::unique_ptr<SqliteAnalyticsOutbox> outbox(new SqliteAnalyticsOutbox(file, cap, std::move(clock), log));
    if (!outbox->OpenFile(access, log)) return nullptr;
    return outbox;
}

std::unique_ptr<SqliteAnalyticsOutbox> SqliteAnalyticsOutbox::OpenOrKeepTrying(const std::filesystem::path& file,
                                                                               LocalClockFn clock, const LogFn& log,
                                                                               size_t cap) {
    std::unique_ptr<SqliteAnalyticsOutbox> outbox(new SqliteAnalyticsOutbox(file, cap, std::move(clock), log));
    // Marking the run as failing here keeps SaveFailed from reporting the same trouble again at
    // the first event, and makes the first save that succeeds announce the recovery.
    if (!outbox->OpenFile(sqlite::Access::ReadWrite, log)) {
        // Only the analytics go without their file for now; the game plays on.
        outbox->failing_ = true;
        if (log)
            log(LogLevel::Info,
                "Analytics outbox: keeping the events in memory; the file is tried again at the next event");
    }
    return outbox;
}

// The cap is at least 2 because the note about dropped events takes one place itself: one real
// event must still fit beside it, and cap_ - 1, the limit for the queue in memory, must not reach
// zero.
SqliteAnalyticsOutbox::SqliteAnalyticsOutbox(std::filesystem::path file, size_t cap, LocalClockFn clock, LogFn log)
    : file_(std::move(file)), cap_(std::max<size_t>(cap, 2)), clock_(std::move(clock)), log_(std::move(log)) {}

// A last try for what is still in memory; statements are finalized before the connection closes.
SqliteAnalyticsOutbox::~SqliteAnalyticsOutbox() {
    Save();
    statements_.reset();
}

// For errors outside saving: it logs each time and leaves failing_ alone, unlike SaveFailed.
void SqliteAnalyticsOutbox::Failed(const std::string& what, const std::exception& error) const {
    if (log_) log_(LogLevel::Error, "Analytics outbox: cannot " + what + ": " + error.what());
}

// Without an open file the answer is still Available, as events are then held in memory; only a
// query that fails on an open file gives UnavailableOther. An empty callback is allowed.
void SqliteAnalyticsOutbox::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    if (statements_) {
        try {
            sqlite::StatementUse ping(statements_->Ping);
            ping->Run();
        } catch (const sqlite::Error& e) {
            Failed("answer the dependency check", e);
            status = DependencyStatus::UnavailableOther;
        }
    }
    if (done) done(status);
}

// Switching off stops new events at LogEvent; those already waiting in pending_ stay there and are
// still saved.
void SqliteAnalyticsOutbox::SetCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    if (!statements_) return;  // holds for this run; stored once the file opens
    try {
        sqlite::StatementUse write(statements_->WriteState);
        write->Bind(1, kCollectionKey).Bind(2, int64_t{enabled ? 1 : 0}).Run();
    } catch (const sqlite::Error& e) {
        // The switch still holds for this run; only its memory across runs is lost.
        Failed("store the collection switch", e);
    }
}

void SqliteAnalyticsOutbox::LogEvent(const std::string& name) { LogEvent(name, {}); }

void SqliteAnalyticsOutbox::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!collectionEnabled_) return;
    // The time is taken when the event is logged, not when it reaches the file, so an event that
    // waits through failed saves keeps its own time.
    const std::string time = (clock_ ? clock_() : LocalDateTime{}).Format();
    pending_.push_back(Event{time, name, parameters});
    // Memory keeps no more than the file would.
    while (pending_.size() > cap_ - 1) {
        // With a cap of 5 the queue holds four events: a fifth pushes out the oldest and raises
        // dropped_ to 1, and the note about it takes the fifth place in the file.
        pending_.pop_front();
        ++dropped_;
    }
    Save();
}

// Writes one event and its parameters. It needs an open file and must run inside Save's
// transaction, or a failure between two inserts would leave an event with part of its parameters.
void SqliteAnalyticsOutbox::Insert(const Event& event) {
    {
        sqlite::StatementUse insert(statements_->InsertEvent);
        insert->Bind(1, event.Time).Bind(2, event.Name).Run();
    }
    // This is the id the insert above was given on this connection; another process writing to the
    // file does not change it. The parameter rows go to a table without rowids, so they would not
    // change it either.
    const int64_t eventId = sqlite3_last_insert_rowid(db_.Handle());
    int64_t position = 0;
    for (const AnalyticsParameter& parameter : event.Parameters) {
        sqlite::StatementUse insert(statements_->InsertParameter);
        insert->Bind(1, eventId).Bind(2, position++).Bind(3, parameter.Name).Bind(4, TypeName(parameter.Value));
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    insert->Bind(5, std::string_view(v));
                else if constexpr (std::is_same_v<T, double>) {
                    // SQLite keeps a NaN as NULL; bind it as such on purpose.
                    if (std::isnan(v))
                        insert->BindNull(5);
                    else
                        insert->Bind(5, v);
                } else
                    insert->Bind(5, v);
            },
            parameter.Value);
        insert->Run();
    }
}

// Tells of the first failure in a run and stays silent for the rest. The queue is untouched, so
// the events wait for the next save.
void SqliteAnalyticsOutbox::SaveFailed(const std::string& reason) {
    if (failing_) return;
    failing_ = true;
    if (log_) {
        log_(LogLevel::Error, "Analytics outbox " + file_.string() + ": cannot save " +
                                  std::to_string(pending_.size()) + " event(s): " + reason);
        log_(LogLevel::Info, "Analytics outbox: keeping them to save them at the next event");
    }
    if (onSaveFailure_) onSaveFailure_(reason);
}

// Writes the whole queue or nothing. After a failure pending_ and dropped_ are as before, so the
// next call repeats the full batch without storing an event twice.
bool SqliteAnalyticsOutbox::Save() {
    if (pending_.empty() && dropped_ == 0) return true;
    if (!statements_) {
        std::string reason;
        // The opening error is caught in reason instead of going to the log, because this attempt
        // is repeated at each event while the file stays shut; SaveFailed decides whether it is
        // worth a line.
        if (!OpenFile(sqlite::Access::ReadWrite, [&reason](LogLevel level, std::string_view text) {
                if (level == LogLevel::Error) reason = text;
            })) {
            SaveFailed(reason.empty() ? "cannot open " + file_.string() : reason);
            return false;
        }
    }
    try {
        // The events and the cap commit together or not at all.
        db_.InTransaction([&] {
            // Inserting comes before counting, so that count includes this batch.
            for (const Event& event : pending_) Insert(event);
            int64_t count = 0;
            {
                sqlite::StatementUse query(statements_->Count);
                if (query->Step()) count = query->ColumnInt(0);
            }
            // Works on a copy: dropped_ must keep its value if the transaction is rolled back, or
            // the loss from memory would go untold.
            int64_t dropped = dropped_;
            const auto cap = static_cast<int64_t>(cap_);
            // With a cap of 10 and 11 events stored, 11 + 1 - 10 = 2 go, and the note brings the
            // remaining 9 back to 10. If events were lost only from memory and 4 are stored, the
            // excess is negative: nothing is deleted, but the note is still written.
            if (dropped > 0 || count > cap) {
                // Room for the event that tells of the drop too.
                if (const int64_t excess = count + 1 - cap; excess > 0) {
                    // Parameters go first: both statements pick the oldest ids from events, so
                    // once the events were deleted this one would match the wrong rows.
                    sqlite::StatementUse parameters(statements_->DropOldestParameters);
                    parameters->Bind(1, excess).Run();
                    sqlite::StatementUse events(statements_->DropOldest);
                    events->Bind(1, excess).Run();
                    dropped += excess;
                }
                const std::string time = (clock_ ? clock_() : LocalDateTime{}).Format();
                // One note covers both losses: 3 events gone from memory and 2 from the file are
                // told as 5.
                Insert(Event{time, kEventDropped, {{kParameterDropped, dropped}}});
            }
        });
    } catch (const sqlite::Error& e) {
        SaveFailed(e.what());
        return false;
    }
    pending_.clear();
    dropped_ = 0;
    if (failing_) {
        failing_ = false;
        if (log_) log_(LogLevel::Info, "Analytics outbox: the events kept in memory are saved now");
    }
    return true;
}

bool SqliteAnalyticsOutbox::Flush() { return Save(); }

// Groups adjacent rows by event id and hands over an event once the next id appears, the last one
// after the loop. Rows (1, a), (1, b), (2, null) give event 1 with two parameters, then event 2
// with none. The caller must check that the file is open and catch sqlite::Error; events visited
// before an error have already been handed over.
void SqliteAnalyticsOutbox::ForEachEvent(const std::function<void(Event&&)>& visit) const {
    sqlite::StatementUse query(statements_->ReadEvents);
    bool have = false;
    int64_t currentId = 0;
    Event current;
    while (query->Step()) {
        const int64_t id = query->ColumnInt(0);
        if (!have || id != currentId) {
            if (have) visit(std::move(current));
            current = Event{query->ColumnText(1), query->ColumnText(2), {}};
            currentId = id;
            have = true;
        }
        if (query->ColumnType(3) == SQLITE_NULL) continue;  // an event without parameters
        AnalyticsParameter parameter{query->ColumnText(3), {}};
        // The stored name, not SQLite's own column type, chooses the alternative: a NaN was saved
        // as NULL, and only "double" here tells that it must become NaN again.
        const std::string type = query->ColumnText(4);
        if (type == "int")
            parameter.Value = query->ColumnInt(5);
        else if (type == "double")
            parameter.Value =
                query->ColumnType(5) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : query->ColumnDouble(5);
        else
            parameter.Value = query->ColumnText(5);
        current.Parameters.push_back(std::move(parameter));
    }
    if (have) visit(std::move(current));
}

// A read error is logged, and the events read up to then are still returned, followed by the
// queue.
std::vector<SqliteAnalyticsOutbox::Event> SqliteAnalyticsOutbox::Events() const {
    std::vector<Event> events;
    if (statements_) {
        try {
            ForEachEvent([&](Event&& event) { events.push_back(std::move(event)); });
        } catch (const sqlite::Error& e) {
            Failed("read the events", e);
        }
    }
    events.insert(events.end(), pending_.begin(), pending_.end());
    return events;
}

// Exports only what is in the file: events still in memory are left out, and without an open file
// nothing is written. An error midway leaves the lines already written in the stream.
void SqliteAnalyticsOutbox::ExportJsonLines(std::ostream& out) const {
    if (!statements_) return;
    try {
        ForEachEvent([&](Event&& event) {
            // The ordered variant keeps keys as they are added; the plain json type would sort
            // them by name.
            nlohmann::ordered_json params = nlohmann::ordered_json::array();
            for (const AnalyticsParameter& parameter : event.Parameters) {
                nlohmann::ordered_json value;
                std::visit([&](const auto& v) { value = v; }, parameter.Value);
                params.push_back({parameter.Name, TypeName(parameter.Value), value});
            }
            nlohmann::ordered_json line;
            line["time"] = event.Time;
            line["name"] = event.Name;
            line["params"] = std::move(params);
            // An indent of -1 puts the object on one line, and line breaks inside texts are
            // escaped, so one event takes exactly one line.
            out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        });
    } catch (const sqlite::Error& e) {
        Failed("export the events", e);
    }
}

}  // namespace tandrel
