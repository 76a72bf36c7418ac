/*
 * Runs the same checks against a SqliteSettingsStore held in memory and one kept in a file. The
 * bool test parameter picks the backend, so each TEST_P body runs twice, on a store that SetUp has
 * just opened. The bodies write through SetInt, SetString, Delete and Clear and read back through
 * Has, GetInt, GetString and All, covering value kinds and fallbacks, awkward bytes in keys and
 * values, and the order of the listing. TearDown then requires that the store logged no error
 * along the way.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "hosts/sqlite/settings_store_sqlite.h"
#include "sqlite_test_support.h"

namespace tandrel {
namespace {

using testing::LogLines;
using testing::ScratchFolder;
using Entry = std::pair<std::string, std::variant<int, std::string>>;

// Each behaviour holds for the store in memory and for the store in a file.
class SettingsStoreBackends : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        store_ = GetParam() ? SqliteSettingsStore::Open(folder_ / "settings.db", log_.Fn())
                            : SqliteSettingsStore::OpenInMemory();
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies can use store_
        // without checking it for null.
        ASSERT_NE(store_, nullptr);
    }
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list. The in-memory store is given no log function, so this check has weight only for the
    // file backend.
    void TearDown() override { EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front(); }

    // Members are destroyed in reverse order: the store closes first, then the log its callback
    // points into goes, and the folder with the database file is removed last.
    ScratchFolder folder_;
    LogLines log_;
    std::unique_ptr<SqliteSettingsStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Sqlite, SettingsStoreBackends, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "File" : "Memory"; });

// One way of filling key "k" and what the three reads must then give. No case stores -7 or
// "fallback", so a read that gives one of them must have used its fallback.
struct ValueCase {
    const char* Name;
    std::function<void(ISettingsStore&)> Write;
    bool Has;
    int Int;             // what GetInt("k", -7) gives
    std::string String;  // what GetString("k", "fallback") gives
};

TEST_P(SettingsStoreBackends, ReadsGiveTheStoredValueOfTheRightKindOrTheFallback) {
    const std::vector<ValueCase> cases = {
        {"missing", [](ISettingsStore&) {}, false, -7, "fallback"},
        {"int", [](ISettingsStore& s) { s.SetInt("k", 42); }, true, 42, "fallback"},
        {"string", [](ISettingsStore& s) { s.SetString("k", "hello"); }, true, -7, "hello"},
        // A whole number kept as text is still read as that number, and as the text it is.
        {"whole number as text", [](ISettingsStore& s) { s.SetString("k", "12"); }, true, 12, "12"},
        {"whole number as text with sign and blanks", [](ISettingsStore& s) { s.SetString("k", " -3 "); }, true, -3,
         " -3 "},
        {"fraction as text is no number", [](ISettingsStore& s) { s.SetString("k", "4.5"); }, true, -7, "4.5"},
        {"number beyond int as text is no number", [](ISettingsStore& s) { s.SetString("k", "99999999999"); }, true, -7,
         "99999999999"},
        {"number and letters is no number", [](ISettingsStore& s) { s.SetString("k", "12abc"); }, true, -7, "12abc"},
        {"empty string is a value", [](ISettingsStore& s) { s.SetString("k", ""); }, true, -7, ""},
        {"int minimum", [](ISettingsStore& s) { s.SetInt("k", INT_MIN); }, true, INT_MIN, "fallback"},
        {"int maximum", [](ISettingsStore& s) { s.SetInt("k", INT_MAX); }, true, INT_MAX, "fallback"},
        {"int replaced by string",
         [](ISettingsStore& s) {
             s.SetInt("k", 5);
             s.SetString("k", "x");
         },
         true, -7, "x"},
        {"string replaced by int",
         [](ISettingsStore& s) {
             s.SetString("k", "x");
             s.SetInt("k", 5);
         },
         true, 5, "fallback"},
        {"deleted",
         [](ISettingsStore& s) {
             s.SetInt("k", 5);
             s.Delete("k");
         },
         false, -7, "fallback"},
        {"cleared",
         [](ISettingsStore& s) {
             s.SetString("k", "x");
             s.SetInt("other", 1);
             s.Clear();
         },
         false, -7, "fallback"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases share one store, so what the previous case left under "k" has to go before the
        // next one writes.
        store_->Clear();
        c.Write(*store_);
        EXPECT_EQ(store_->Has("k"), c.Has);
        EXPECT_EQ(store_->GetInt("k", -7), c.Int);
        EXPECT_EQ(store_->GetString("k", "fallback"), c.String);
    }
}

TEST_P(SettingsStoreBackends, KeysAndValuesAreDataNeverSql) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after an embedded nul; a plain literal would be cut there and
    // "a\0b" would collide with "a". The empty key is written last but expected first, so All
    // cannot pass by returning entries in insertion order.
    const std::vector<Entry> written = {
        {"'; DROP TABLE settings; --", 1},
        {"a", 2},
        {"a\0b"s, "nul inside the key"},
        {"quote\"d", "value with 'quotes' and \0 nul and \xff\xfe bytes"s},
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "\xe0\xb8\x97\xe0\xb8\x94"},
        {"", "the empty key"},
    };
    for (const auto& [key, value] : written) {
        if (const int* i = std::get_if<int>(&value))
            store_->SetInt(key, *i);
        else
            store_->SetString(key, std::get<std::string>(value));
    }
    store_->Delete("a' OR '1'='1");  // matches nothing, deletes nothing

    // In byte order of the keys.
    const std::vector<Entry> expected = {
        {"", "the empty key"},
        {"'; DROP TABLE settings; --", 1},
        {"a", 2},
        {"a\0b"s, "nul inside the key"},
        {"quote\"d", "value with 'quotes' and \0 nul and \xff\xfe bytes"s},
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "\xe0\xb8\x97\xe0\xb8\x94"},
    };
    EXPECT_EQ(store_->All(), expected);
    EXPECT_EQ(store_->GetString("a\0b"s), "nul inside the key");
    EXPECT_EQ(store_->GetInt("a"), 2);
}

TEST_P(SettingsStoreBackends, AllListsEveryKeyInKeyOrderWithItsKind) {
    // "b" starts as an int and ends as a string, so the listing must show one entry with the kind
    // of the last write. "c" is written and deleted, which leaves two of the three keys.
    store_->SetInt("b", 2);
    store_->SetString("a", "1");
    store_->SetInt("c", 3);
    store_->SetString("b", "two");
    store_->Delete("c");
    store_->Delete("never-written");
    EXPECT_EQ(store_->All(), (std::vector<Entry>{{"a", "1"}, {"b", "two"}}));
    store_->Clear();
    EXPECT_TRUE(store_->All().empty());
}

}  // namespace
}  // namespace tandrel
