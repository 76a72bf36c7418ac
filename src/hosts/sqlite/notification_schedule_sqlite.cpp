/*
 * Records channel registrations, reminders and cancellations as a queue of changes and replays
 * them in order into SQLite, so that a change the file refuses waits for the next attempt. The
 * methods that change the schedule add to pending_ and call Save, which opens the file if it is
 * not open, runs the queue through Apply in one transaction and clears it after the commit.
 * statements_ is null while no file is open, and failing_ limits the reports to the first failure
 * of a run and the recovery. Channels, ScheduledNotes and List read only the file, so changes
 * still waiting in memory do not appear there.
 */
#include "hosts/sqlite/notification_schedule_sqlite.h"

#include <cstdio>
#include <ostream>

namespace tandrel {

namespace {

// A fire time is kept as seconds since the epoch, which orders and reads back exactly, and
// as text for whoever opens the file by hand.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS channels("
    " position INTEGER PRIMARY KEY AUTOINCREMENT,"
    " id TEXT NOT NULL UNIQUE,"
    " name TEXT NOT NULL,"
    " description TEXT NOT NULL,"
    " importance TEXT NOT NULL,"
    " can_bypass_dnd INTEGER NOT NULL,"
    " can_show_badge INTEGER NOT NULL,"
    " enable_lights INTEGER NOT NULL,"
    " enable_vibration INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scheduled("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " channel TEXT NOT NULL,"
    " title TEXT NOT NULL,"
    " text TEXT NOT NULL,"
    " small_icon TEXT NOT NULL,"
    " large_icon TEXT NOT NULL,"
    " fire_seconds INTEGER NOT NULL,"
    " fire TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scheduled_by_fire ON scheduled(fire_seconds, seq);";

// Texts come from the game, but a listing goes to a terminal: control characters are shown
// escaped rather than sent to it.
std::string Quoted(const std::string& text) {
    // A tab comes out as \x09, and a quote or backslash gets a backslash before it, so the closing
    // quote cannot be mistaken for one in the text.
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would pass the
        // test for < 0x20; as unsigned values they are 0x80 or more and are copied as they are.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", byte);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

// Prepared only after kSchema has run, as the tables must exist. Register updates the row of a
// known id in place, so a channel registered again takes the new settings but keeps its position
// in the listing. Scheduled breaks ties in fire time by seq, the order of sending.
struct SqliteNotificationSchedule::Statements {
    explicit Statements(const sqlite::Database& db)
        : Register(db.Prepare("INSERT INTO channels(id, name, description, importance, can_bypass_dnd, can_show_badge,"
                              " enable_lights, enable_vibration) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
                              " ON CONFLICT(id) DO UPDATE SET name = excluded.name, description = excluded.description,"
                              " importance = excluded.importance, can_bypass_dnd = excluded.can_bypass_dnd,"
                              " can_show_badge = excluded.can_show_badge, enable_lights = excluded.enable_lights,"
                              " enable_vibration = excluded.enable_vibration")),
          Send(db.Prepare("INSERT INTO scheduled(channel, title, text, small_icon, large_icon, fire_seconds, fire)"
                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")),
          CancelAll(db.Prepare("DELETE FROM scheduled")),
          Channels(db.Prepare("SELECT id, name, description, importance, can_bypass_dnd, can_show_badge,"
                              " enable_lights, enable_vibration FROM channels ORDER BY position")),
          Scheduled(db.Prepare("SELECT channel, title, text, small_icon, large_icon, fire_seconds"
                               " FROM scheduled ORDER BY fire_seconds, seq")) {}

    sqlite::Statement Register;
    sqlite::Statement Send;
    sqlite::Statement CancelAll;
    sqlite::Statement Channels;
    sqlite::Statement Scheduled;
};

// The members change only once the file is open and all statements are prepared, so Save can call
// this again after a failure.
bool SqliteNotificationSchedule::OpenFile(sqlite::Access access, const LogFn& log) {
    std::unique_ptr<Statements> statements;
    auto db = sqlite::OpenStoreFile(
        file_, "Reminder schedule",
        [&](sqlite::Database& opened) {
            opened.Exec(kSchema);
            statements = std::make_unique<Statements>(opened);
        },
        log, access);
    if (!db) return false;
    db_ = std::move(*db);
    statements_ = std::move(statements);
    return true;
}

std::unique_ptr<SqliteNotificationSchedule> SqliteNotificationSchedule::Open(const std::filesystem::path& file,
                                                                             const LogFn& log, sqlite::Access access) {
    std::unique_ptr<SqliteNotificationSchedule> schedule(new SqliteNotificationSchedule(file, log));
    if (!schedule->OpenFile(access, log)) return nullptr;
    return schedule;
}

std::unique_ptr<SqliteNotificationSchedule> SqliteNotificationSchedule::OpenOrKeepTrying(
    const std::filesystem::path& file, const LogFn& log) {
    std::unique_ptr<SqliteNotificationSchedule> schedule(new SqliteNotificationSchedule(file, log));
    // Counts the failed opening as the start of a run of failures: Save then does not report it
    // again, and the first save that works logs the recovery.
    if (!schedule->OpenFile(sqlite::Access::ReadWrite, log)) {
        // Only the reminders go without their file for now; the game plays on.
        schedule->failing_ = true;
        if (log)
            log(LogLevel::Info,
                "Reminder schedule: keeping the changes in memory; the file is tried again at the next change");
    }
    return schedule;
}

SqliteNotificationSchedule::SqliteNotificationSchedule(std::filesystem::path file, LogFn log)
    : file_(std::move(file)), log_(std::move(log)) {}

// A last try for what is still in memory; statements are finalized before the connection closes.
SqliteNotificationSchedule::~SqliteNotificationSchedule() {
    Save();
    statements_.reset();
}

void SqliteNotificationSchedule::Failed(const std::string& what, const std::exception& error) const {
    if (log_) log_(LogLevel::Error, "Reminder schedule: cannot " + what + ": " + error.what());
}

// Writes one change. The file must be open, and Save calls this inside its transaction, so an
// error in a later change undoes the earlier ones too.
void SqliteNotificationSchedule::Apply(const Change& change) {
    if (const auto* channel = std::get_if<NotificationChannel>(&change)) {
        sqlite::StatementUse reg(statements_->Register);
        reg->Bind(1, channel->Id)
            .Bind(2, channel->Name)
            .Bind(3, channel->Description)
            .Bind(4, ImportanceName(channel->Level))
            .Bind(5, int64_t{channel->CanBypassDnd})
            .Bind(6, int64_t{channel->CanShowBadge})
            .Bind(7, int64_t{channel->EnableLights})
            .Bind(8, int64_t{channel->EnableVibration})
            .Run();
    } else if (const auto* sent = std::get_if<Sent>(&change)) {
        // Both time columns come from this one number, so the readable text cannot differ from the
        // value used for sorting and reading back.
        const int64_t seconds = sent->Note.FireTime.SecondsSinceEpoch();
        sqlite::StatementUse send(statements_->Send);
        send->Bind(1, sent->Channel)
            .Bind(2, sent->Note.Title)
            .Bind(3, sent->Note.Text)
            .Bind(4, sent->Note.SmallIcon)
            .Bind(5, sent->Note.LargeIcon)
            .Bind(6, seconds)
            .Bind(7, LocalDateTime::FromSecondsSinceEpoch(seconds).Format())
            .Run();
    } else {
        // This branch takes whatever is neither a channel nor a sent reminder, which now means
        // CancelEverything. A new kind of change needs its own branch above, or it would delete
        // all the reminders.
        sqlite::StatementUse cancel(statements_->CancelAll);
        cancel->Run();
    }
}

// Applies the queue in the order the calls were made, which matters: a cancellation followed by a
// reminder must leave that reminder standing. Returns true when nothing is left waiting.
bool SqliteNotificationSchedule::Save() {
    // With nothing to write, a file that is not open is not tried again either.
    if (pending_.empty()) return true;
    if (!statements_) {
        std::string reason;
        // Catches the error text instead of logging it at once, since the opening is repeated at
        // each change while it fails and only the first failure should be told.
        if (!OpenFile(sqlite::Access::ReadWrite, [&reason](LogLevel level, std::string_view text) {
                if (level == LogLevel::Error) reason = text;
            })) {
            if (!failing_) {
                failing_ = true;
                if (log_)
                    log_(LogLevel::Error, reason.empty() ? "Reminder schedule: cannot open " + file_.string() : reason);
                if (onSaveFailure_) onSaveFailure_(reason);
            }
            return false;
        }
    }
    try {
        db_.InTransaction([&] {
            for (const Change& change : pending_) Apply(change);
        });
    } catch (const sqlite::Error& e) {
        // Later failures of the same run stay silent; the flag is cleared by the next save that
        // succeeds.
        if (!failing_) {
            failing_ = true;
            Failed("save " + std::to_string(pending_.size()) + " change(s) to " + file_.string(), e);
            if (log_) log_(LogLevel::Info, "Reminder schedule: keeping them to save them at the next change");
            if (onSaveFailure_) onSaveFailure_(e.what());
        }
        return false;
    }
    // Reached only after the commit. Clearing earlier would lose the changes if the transaction
    // failed.
    pending_.clear();
    if (failing_) {
        failing_ = false;
        if (log_) log_(LogLevel::Info, "Reminder schedule: the changes kept in memory are saved now");
    }
    return true;
}

bool SqliteNotificationSchedule::Flush() { return Save(); }

// The result of Save can be ignored here, as in Send and CancelAll: a change that was not written
// is still in pending_ and goes with the next one.
void SqliteNotificationSchedule::RegisterChannel(const NotificationChannel& channel) {
    pending_.emplace_back(channel);
    Save();
}

void SqliteNotificationSchedule::Send(const Notification& notification, const std::string& channelId) {
    pending_.emplace_back(Sent{notification, channelId});
    Save();
}

void SqliteNotificationSchedule::CancelAll() {
    // What is cancelled need not wait in memory: the channels stay, the reminders go.
    std::erase_if(pending_, [](const Change& change) { return !std::holds_alternative<NotificationChannel>(change); });
    // Still needed after the queue is thinned out, for the reminders already in the file. A queue
    // of channel, reminder, cancellation, reminder becomes channel, cancellation.
    pending_.emplace_back(CancelEverything{});
    Save();
}

// Gives the channels in the order they were first registered, or an empty list while no file is
// open. A read error is logged and the channels read up to then are returned.
std::vector<NotificationChannel> SqliteNotificationSchedule::Channels() const {
    std::vector<NotificationChannel> channels;
    if (!statements_) return channels;
    try {
        sqlite::StatementUse query(statements_->Channels);
        while (query->Step()) {
            NotificationChannel& c = channels.emplace_back();
            c.Id = query->ColumnText(0);
            c.Name = query->ColumnText(1);
            c.Description = query->ColumnText(2);
            // An importance name that is not recognised reads as Default, so one odd row does not
            // stop the listing.
            c.Level = ImportanceFromName(query->ColumnText(3)).value_or(Importance::Default);
            c.CanBypassDnd = query->ColumnInt(4) != 0;
            c.CanShowBadge = query->ColumnInt(5) != 0;
            c.EnableLights = query->ColumnInt(6) != 0;
            c.EnableVibration = query->ColumnInt(7) != 0;
        }
    } catch (const sqlite::Error& e) {
        Failed("read the channels", e);
    }
    return channels;
}

// Soonest first, with the same treatment of a closed file and of read errors as Channels.
std::vector<SqliteNotificationSchedule::Scheduled> SqliteNotificationSchedule::ScheduledNotes() const {
    std::vector<Scheduled> scheduled;
    if (!statements_) return scheduled;
    try {
        sqlite::StatementUse query(statements_->Scheduled);
        while (query->Step()) {
            Scheduled& s = scheduled.emplace_back();
            s.Channel = query->ColumnText(0);
            s.Note.Title = query->ColumnText(1);
            s.Note.Text = query->ColumnText(2);
            s.Note.SmallIcon = query->ColumnText(3);
            s.Note.LargeIcon = query->ColumnText(4);
            // Rebuilt from the seconds; the text column is not read, so editing it by hand has no
            // effect here.
            s.Note.FireTime = LocalDateTime::FromSecondsSinceEpoch(query->ColumnInt(5));
        }
    } catch (const sqlite::Error& e) {
        Failed("read the scheduled notifications", e);
    }
    return scheduled;
}

// Prints each count before its rows. While no file is open both counts are 0, even if changes are
// waiting in memory. Ids, titles and other stored texts pass through Quoted; an empty one shows as
// "", so the fields of a line stay apart.
void SqliteNotificationSchedule::List(std::ostream& out) const {
    const std::vector<NotificationChannel> channels = Channels();
    out << "Channels: " << channels.size() << '\n';
    for (const NotificationChannel& c : channels) {
        out << "  " << Quoted(c.Id) << " name " << Quoted(c.Name) << " description " << Quoted(c.Description)
            << " importance " << ImportanceName(c.Level) << " bypass-dnd " << YesNo(c.CanBypassDnd) << " badge "
            << YesNo(c.CanShowBadge) << " lights " << YesNo(c.EnableLights) << " vibration " << YesNo(c.EnableVibration)
            << '\n';
    }
    const std::vector<Scheduled> scheduled = ScheduledNotes();
    out << "Scheduled reminders: " << scheduled.size() << '\n';
    for (const Scheduled& s : scheduled) {
        out << "  " << s.Note.FireTime.Format() << " channel " << Quoted(s.Channel) << " title " << Quoted(s.Note.Title)
            << " text " << Quoted(s.Note.Text) << " icons " << Quoted(s.Note.SmallIcon) << ' '
            << Quoted(s.Note.LargeIcon) << '\n';
    }
}

}  // namespace tandrel
