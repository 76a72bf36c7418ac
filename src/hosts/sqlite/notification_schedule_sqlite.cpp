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
    std::string out = "\"";
    for (const char c : text) {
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

std::unique_ptr<SqliteNotificationSchedule> SqliteNotificationSchedule::Open(const std::filesystem::path& file,
                                                                             LogFn log, sqlite::Access access) {
    std::unique_ptr<Statements> statements;
    auto db = sqlite::OpenStoreFile(
        file, "Reminder schedule",
        [&](sqlite::Database& opened) {
            opened.Exec(kSchema);
            statements = std::make_unique<Statements>(opened);
        },
        log, access);
    if (!db) return nullptr;
    return std::unique_ptr<SqliteNotificationSchedule>(
        new SqliteNotificationSchedule(std::move(*db), std::move(statements), std::move(log)));
}

SqliteNotificationSchedule::SqliteNotificationSchedule(sqlite::Database db, std::unique_ptr<Statements> statements,
                                                       LogFn log)
    : db_(std::move(db)), statements_(std::move(statements)), log_(std::move(log)) {}

SqliteNotificationSchedule::~SqliteNotificationSchedule() { statements_.reset(); }

void SqliteNotificationSchedule::Failed(const std::string& what, const std::exception& error) const {
    if (log_) log_(LogLevel::Error, "Reminder schedule: cannot " + what + ": " + error.what());
}

void SqliteNotificationSchedule::RegisterChannel(const NotificationChannel& channel) {
    try {
        sqlite::StatementUse reg(statements_->Register);
        reg->Bind(1, channel.Id)
            .Bind(2, channel.Name)
            .Bind(3, channel.Description)
            .Bind(4, ImportanceName(channel.Level))
            .Bind(5, int64_t{channel.CanBypassDnd})
            .Bind(6, int64_t{channel.CanShowBadge})
            .Bind(7, int64_t{channel.EnableLights})
            .Bind(8, int64_t{channel.EnableVibration})
            .Run();
    } catch (const sqlite::Error& e) {
        Failed("register the channel \"" + channel.Id + "\"", e);
    }
}

void SqliteNotificationSchedule::Send(const Notification& notification, const std::string& channelId) {
    const int64_t seconds = notification.FireTime.SecondsSinceEpoch();
    try {
        sqlite::StatementUse send(statements_->Send);
        send->Bind(1, channelId)
            .Bind(2, notification.Title)
            .Bind(3, notification.Text)
            .Bind(4, notification.SmallIcon)
            .Bind(5, notification.LargeIcon)
            .Bind(6, seconds)
            .Bind(7, LocalDateTime::FromSecondsSinceEpoch(seconds).Format())
            .Run();
    } catch (const sqlite::Error& e) {
        Failed("schedule the notification \"" + notification.Title + "\"", e);
    }
}

void SqliteNotificationSchedule::CancelAll() {
    try {
        sqlite::StatementUse cancel(statements_->CancelAll);
        cancel->Run();
    } catch (const sqlite::Error& e) {
        Failed("cancel the scheduled notifications", e);
    }
}

std::vector<NotificationChannel> SqliteNotificationSchedule::Channels() const {
    std::vector<NotificationChannel> channels;
    try {
        sqlite::StatementUse query(statements_->Channels);
        while (query->Step()) {
            NotificationChannel& c = channels.emplace_back();
            c.Id = query->ColumnText(0);
            c.Name = query->ColumnText(1);
            c.Description = query->ColumnText(2);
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

std::vector<SqliteNotificationSchedule::Scheduled> SqliteNotificationSchedule::ScheduledNotes() const {
    std::vector<Scheduled> scheduled;
    try {
        sqlite::StatementUse query(statements_->Scheduled);
        while (query->Step()) {
            Scheduled& s = scheduled.emplace_back();
            s.Channel = query->ColumnText(0);
            s.Note.Title = query->ColumnText(1);
            s.Note.Text = query->ColumnText(2);
            s.Note.SmallIcon = query->ColumnText(3);
            s.Note.LargeIcon = query->ColumnText(4);
            s.Note.FireTime = LocalDateTime::FromSecondsSinceEpoch(query->ColumnInt(5));
        }
    } catch (const sqlite::Error& e) {
        Failed("read the scheduled notifications", e);
    }
    return scheduled;
}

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
