/*
 * Stores analytics events in a SQLite file and reads them back in order. Open creates the tables,
 * prepares the statements and loads the saved collection switch; LogEvent then writes an event
 * with its parameters in one transaction while that switch is on. Events and ExportJsonLines both
 * read through ForEachEvent, which rebuilds events from joined rows. LogEvent, Events and the
 * export log database errors instead of throwing them.
 */
#include "hosts/sqlite/analytics_outbox_sqlite.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <type_traits>

namespace tandrel {

namespace {

// Runs at each opening, so it must leave existing tables alone. The value column has no declared
// type, so SQLite stores what was bound without converting it, and the type column says how to
// read it back. The names in the CHECK must match those from TypeName.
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

// Anything but int64_t and double is called a string, so a new alternative in the variant needs
// its own branch here, in the CHECK and in ForEachEvent.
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

// SQLite compiles a statement against existing tables, so this is built only after the schema has
// run. ReadEvents sorts by event id to keep an event's rows together, as ForEachEvent needs, and
// its LEFT JOIN also returns events without parameters.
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
          Ping(db.Prepare("SELECT count(*) FROM outbox_state")) {}

    sqlite::Statement InsertEvent;
    sqlite::Statement InsertParameter;
    sqlite::Statement ReadState;
    sqlite::Statement WriteState;
    sqlite::Statement ReadEvents;
    sqlite::Statement Ping;
};

std::unique_ptr<SqliteAnalyticsOutbox> SqliteAnalyticsOutbox::Open(const std::filesystem::path& file,
                                                                   LocalClockFn clock, LogFn log,
                                                                   sqlite::Access access) {
    std::unique_ptr<Statements> statements;
    bool collection = true;
    auto db = sqlite::OpenStoreFile(
        file, "Analytics outbox",
        [&](sqlite::Database& opened) {
            opened.Exec(kSchema);
            statements = std::make_unique<Statements>(opened);
            sqlite::StatementUse read(statements->ReadState);
            read->Bind(1, kCollectionKey);
            // With no stored row collection stays on; a stored 0 turns it off.
            collection = !read->Step() || read->ColumnInt(0) != 0;
        },
        log, access);
    if (!db) return nullptr;
    return std::unique_ptr<SqliteAnalyticsOutbox>(
        new SqliteAnalyticsOutbox(std::move(*db), std::move(statements), collection, std::move(clock), std::move(log)));
}

SqliteAnalyticsOutbox::SqliteAnalyticsOutbox(sqlite::Database db, std::unique_ptr<Statements> statements,
                                             bool collectionEnabled, LocalClockFn clock, LogFn log)
    : db_(std::move(db)),
      statements_(std::move(statements)),
      collectionEnabled_(collectionEnabled),
      clock_(std::move(clock)),
      log_(std::move(log)) {}

// SQLite statements must be finalized before their connection closes; resetting them here does
// that before db_ is destroyed, whatever the order of the members.
SqliteAnalyticsOutbox::~SqliteAnalyticsOutbox() { statements_.reset(); }

void SqliteAnalyticsOutbox::Failed(const std::string& what, const std::exception& error) const {
    if (log_) log_(LogLevel::Error, "Analytics outbox: cannot " + what + ": " + error.what());
}

void SqliteAnalyticsOutbox::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    try {
        sqlite::StatementUse ping(statements_->Ping);
        ping->Run();
    } catch (const sqlite::Error& e) {
        Failed("answer the dependency check", e);
        status = DependencyStatus::UnavailableOther;
    }
    // Called before this method returns, and outside the try block, so an error thrown by the
    // callback is not reported as a failed check.
    if (done) done(status);
}

void SqliteAnalyticsOutbox::SetCollectionEnabled(bool enabled) {
    try {
        sqlite::StatementUse write(statements_->WriteState);
        write->Bind(1, kCollectionKey).Bind(2, int64_t{enabled ? 1 : 0}).Run();
    } catch (const sqlite::Error& e) {
        // The switch still holds for this run; only its memory across runs is lost.
        Failed("store the collection switch", e);
    }
    collectionEnabled_ = enabled;
}

void SqliteAnalyticsOutbox::LogEvent(const std::string& name) { LogEvent(name, {}); }

void SqliteAnalyticsOutbox::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // An event logged while collection is off is dropped, not saved for later.
    if (!collectionEnabled_) return;
    const std::string time = (clock_ ? clock_() : LocalDateTime{}).Format();
    try {
        // The event and its parameters commit together or not at all.
        db_.InTransaction([&] {
            {
                sqlite::StatementUse insert(statements_->InsertEvent);
                insert->Bind(1, time).Bind(2, name).Run();
            }
            // SQLite keeps this value per connection, so an insert made through another one cannot
            // change it.
            const int64_t eventId = sqlite3_last_insert_rowid(db_.Handle());
            int64_t position = 0;
            for (const AnalyticsParameter& parameter : parameters) {
                sqlite::StatementUse insert(statements_->InsertParameter);
                // Positions count from 0 in the order given; they are part of the key in place of
                // the name, so two parameters with the same name are both kept.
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
        });
    } catch (const sqlite::Error& e) {
        Failed("store the event \"" + name + "\"", e);
    }
}

// Rows (1, a), (1, b), (2, none) give two events: the first is handed over when id 2 appears, the
// second after the loop. Errors go to the caller. visit runs while ReadEvents is being stepped, so
// it must not start another read through this method.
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
        // The schema forbids a null parameter name, so a null here can only come from the LEFT
        // JOIN.
        if (query->ColumnType(3) == SQLITE_NULL) continue;  // an event without parameters
        AnalyticsParameter parameter{query->ColumnText(3), {}};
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

// After a database error the result holds the events handed over before it.
std::vector<SqliteAnalyticsOutbox::Event> SqliteAnalyticsOutbox::Events() const {
    std::vector<Event> events;
    try {
        ForEachEvent([&](Event&& event) { events.push_back(std::move(event)); });
    } catch (const sqlite::Error& e) {
        Failed("read the events", e);
    }
    return events;
}

void SqliteAnalyticsOutbox::ExportJsonLines(std::ostream& out) const {
    try {
        ForEachEvent([&](Event&& event) {
            nlohmann::ordered_json params = nlohmann::ordered_json::array();
            for (const AnalyticsParameter& parameter : event.Parameters) {
                nlohmann::ordered_json value;
                // The JSON value takes the type held by the variant; a NaN is written as null, and
                // the type name beside it still says double.
                std::visit([&](const auto& v) { value = v; }, parameter.Value);
                // Adds an array of three, such as ["score","int",5], so order and repeated names
                // survive.
                params.push_back({parameter.Name, TypeName(parameter.Value), value});
            }
            nlohmann::ordered_json line;
            line["time"] = event.Time;
            line["name"] = event.Name;
            line["params"] = std::move(params);
            // An indent of -1 keeps each event on one line. Invalid UTF-8 is replaced, since dump
            // would otherwise throw an error that the handler below does not catch.
            out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        });
    } catch (const sqlite::Error& e) {
        // Lines written before the error stay in the stream.
        Failed("export the events", e);
    }
}

}  // namespace tandrel
