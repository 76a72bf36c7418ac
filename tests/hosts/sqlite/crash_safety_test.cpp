// Processes that die: a writer killed at random moments never loses a write it saw finish and
// never leaves a damaged file; a store written by one process reads back in the next.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "hosts/sqlite/settings_store_sqlite.h"
#include "sqlite_test_support.h"

namespace tandrel {
namespace {

namespace fs = std::filesystem;
using testing::LogLines;
using testing::ScratchFolder;
using Value = std::variant<int, std::string>;

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads one whole record; false at the end of the pipe.
template <typename T>
bool ReadRecord(int fd, T& record) {
    char* p = reinterpret_cast<char*>(&record);
    size_t left = sizeof record;
    while (left > 0) {
        const ssize_t n = ::read(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The writer's operations, one per index: a new int, a new string, the shared counter, and the
// removal of the int written three steps before.
struct Operation {
    enum Kind { NewInt, NewString, Counter, Remove } What;
    std::string Key;
    Value Written;
};

Operation OperationAt(int round, int i) {
    const std::string prefix = "r" + std::to_string(round) + "/";
    switch (i % 4) {
        case 0:
            return {Operation::NewInt, prefix + "n" + std::to_string(i), i * 7 - 3};
        case 1: {
            // Now and then a value of several pages, so one write touches many pages at once.
            const auto length = static_cast<size_t>(i % 20 == 1 ? 9000 + i : i * 13 % 300);
            return {Operation::NewString, prefix + "s" + std::to_string(i),
                    std::string(length, static_cast<char>('a' + i % 26))};
        }
        case 2:
            return {Operation::Counter, "counter", round * 100000 + i};
        default:
            return {Operation::Remove, prefix + "n" + std::to_string(i - 3), 0};
    }
}

[[noreturn]] void RunWriter(const fs::path& file, int round, int reportFd) {
    auto store = SqliteSettingsStore::Open(file, {});
    if (!store) _exit(3);
    for (int32_t i = 0; i < 1'000'000; ++i) {
        const Operation op = OperationAt(round, i);
        switch (op.What) {
            case Operation::NewInt:
            case Operation::Counter:
                store->SetInt(op.Key, std::get<int>(op.Written));
                break;
            case Operation::NewString:
                store->SetString(op.Key, std::get<std::string>(op.Written));
                break;
            case Operation::Remove:
                store->Delete(op.Key);
                break;
        }
        // Only now has the write returned: report it. A record this small reaches the pipe
        // whole or not at all.
        if (!WriteAll(reportFd, &i, sizeof i)) _exit(4);
    }
    _exit(0);
}

TEST(SettingsStoreCrashSafety, AKilledWriterLosesNoReportedWriteAndLeavesASoundFile) {
    ScratchFolder folder;
    const fs::path file = folder / "settings.db";
    std::mt19937 random(20240301);
    std::uniform_int_distribution<int> reportsBeforeKill(0, 24);

    std::map<std::string, std::optional<Value>> expected;  // nullopt: must be absent
    std::optional<int> counter;
    int totalReported = 0;
    constexpr int kRounds = 200;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The first writer creates the file and may be killed before its first write: the
        // empty file it leaves is a new store, not a damaged one.
        const int killAfter = reportsBeforeKill(random);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(file, round, fds[1]);
        }
        ::close(fds[1]);

        int last = -1;
        int32_t index = 0;
        while (last + 1 < killAfter && ReadRecord(fds[0], index)) last = index;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;
        // What it reported before the kill landed counts too.
        while (ReadRecord(fds[0], index)) last = index;
        ::close(fds[0]);
        totalReported += last + 1;

        for (int i = 0; i <= last; ++i) {
            const Operation op = OperationAt(round, i);
            if (op.What == Operation::Counter)
                counter = std::get<int>(op.Written);
            else if (op.What == Operation::Remove)
                expected[op.Key] = std::nullopt;
            else
                expected[op.Key] = op.Written;
        }
        // The write under way when the kill came may have committed or not.
        const Operation unsure = OperationAt(round, last + 1);
        std::vector<int> counterMayBe;
        if (counter) counterMayBe.push_back(*counter);
        if (unsure.What == Operation::Counter)
            counterMayBe.push_back(std::get<int>(unsure.Written));
        else
            expected.erase(unsure.Key);

        ASSERT_EQ(testing::IntegrityOf(file), "ok");
        LogLines log;
        auto store = SqliteSettingsStore::Open(file, log.Fn());
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();

        std::map<std::string, Value> stored;
        for (auto& [key, value] : store->All()) stored.emplace(std::move(key), std::move(value));
        for (const auto& [key, value] : expected) {
            const auto it = stored.find(key);
            if (!value) {
                ASSERT_TRUE(it == stored.end()) << key << " was removed but is there";
            } else {
                ASSERT_TRUE(it != stored.end()) << key << " was reported written but is missing";
                ASSERT_EQ(it->second, *value) << key;
            }
        }
        if (!counterMayBe.empty()) {
            ASSERT_TRUE(stored.count("counter"));
            const int seen = std::get<int>(stored.at("counter"));
            ASSERT_NE(std::find(counterMayBe.begin(), counterMayBe.end(), seen), counterMayBe.end())
                << "counter " << seen;
            counter = seen;
        }
    }
    // The kills fell at many different points, not all before the first write.
    EXPECT_GT(totalReported, kRounds * 5);
}

TEST(SettingsStorePersistence, WhatOneProcessWroteTheNextProcessReads) {
    using namespace std::string_literals;
    ScratchFolder folder;
    const fs::path file = folder / "settings.db";
    const std::vector<std::pair<std::string, Value>> values = {
        {"Progress", 748},      {"Sound", 0},
        {"minimum", INT32_MIN}, {"name", "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0"},
        {"nul", "a\0b"s},       {"long", std::string(100'000, 'L')},
        {"empty", ""},
    };

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        auto store = SqliteSettingsStore::Open(file, {});
        if (!store) _exit(3);
        store->SetInt("gone", 1);
        for (const auto& [key, value] : values) {
            if (const int* i = std::get_if<int>(&value))
                store->SetInt(key, *i);
            else
                store->SetString(key, std::get<std::string>(value));
        }
        store->Delete("gone");
        _exit(0);  // no clean close: the values must be in the file already
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        ::close(fds[0]);
        auto store = SqliteSettingsStore::Open(file, {});
        if (!store) _exit(3);
        nlohmann::json seen = nlohmann::json::array();
        for (const auto& [key, value] : store->All()) {
            if (const int* i = std::get_if<int>(&value))
                seen.push_back({key, *i});
            else
                seen.push_back({key, std::get<std::string>(value)});
        }
        const std::string text = seen.dump();
        _exit(WriteAll(fds[1], text.data(), text.size()) ? 0 : 4);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    std::map<std::string, Value> read;
    for (const auto& entry : nlohmann::json::parse(text)) {
        if (entry[1].is_number())
            read.emplace(entry[0].get<std::string>(), entry[1].get<int>());
        else
            read.emplace(entry[0].get<std::string>(), entry[1].get<std::string>());
    }
    EXPECT_EQ(read, (std::map<std::string, Value>(values.begin(), values.end())));
}

}  // namespace
}  // namespace tandrel
