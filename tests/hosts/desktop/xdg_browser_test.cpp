/*
 * Checks which addresses may be handed to the desktop's browser, how refusals and failed starts
 * are reported, and that the address arrives as a single argument. XdgBrowser takes a log
 * function, a function that starts a program from an argument vector and, optionally, the program
 * to run, so one test records the calls while another starts a real child process.
 */
#include "hosts/desktop/xdg_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace tandrel {
namespace {

// The scheme is matched without regard to case and a host must follow it, so a port or path alone
// is not enough. Spaces and control characters are refused anywhere, and text such as "--help"
// never gets as far as being read as an option.
TEST(BrowsableAddress, OnlyHttpAndHttpsWithAHost) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://tandrel.app/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"https://user@example.com:8080/x", true},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"--help", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--evil", false},
        {"https://exa\tmple.com", false},
        {"", false},
    };
    for (const auto& [address, ok] : cases) EXPECT_EQ(IsBrowsableAddress(address), ok) << '"' << address << '"';
}

TEST(XdgBrowser, RefusesAnythingButWebAddressesWithAnErrorLine) {
    std::vector<std::string> errors;
    std::vector<std::vector<std::string>> calls;
    XdgBrowser browser(
        [&](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        },
        [&](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            // Recording the call and returning -1 plays a program that could not be started.
            return static_cast<pid_t>(-1);
        });
    browser.Open("file:///etc/passwd");
    // Logged as it stands, the newline would make the rest look like a log line of its own; it
    // must appear as the four characters \x0a.
    browser.Open("https://example.com/\nerror: forged");
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("file:///etc/passwd"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1].find('\n'), std::string::npos) << "the refused address stays on its own line: " << errors[1];
    EXPECT_NE(errors[1].find("\\x0aerror: forged"), std::string::npos) << errors[1];

    browser.Open("https://tandrel.app/privacy");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", "https://tandrel.app/privacy"}));
    ASSERT_EQ(errors.size(), 3u) << "a browser that cannot start is reported too";
    EXPECT_NE(errors[2].find("could not start"), std::string::npos) << errors[2];
}

// The real spawn, with a stand-in for xdg-open that writes down the arguments it was given:
// characters a shell would act on reach it untouched, as one argument.
TEST(XdgBrowser, StartsTheProgramWithAnArgumentVectorNotAShell) {
    testing::TempDir dir;
    const auto script = dir.Path() / "fake-open";
    const auto record = dir.Path() / "args";
    // Writes the argument count first and then each argument on its own line, so an address split
    // in two would show as a different count.
    dir.Write("fake-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.string() + "\"\n");
    chmod(script.c_str(), 0755);

    pid_t child = -1;
    XdgBrowser browser(
        nullptr, [&child](const std::vector<std::string>& argv) { return child = SpawnProgram(argv); },
        script.string());
    // ${IFS} would become a space in a shell without being one here, so the address passes the
    // check for spaces and still contains a command that would create the "owned" file.
    const std::string address =
        "https://example.com/?q=$(touch${IFS}" + (dir.Path() / "owned").string() + ");id&x=`id`|y";
    browser.Open(address);
    ASSERT_GT(child, 0);
    int status = 0;
    // The script writes its record while it runs, so the file is read only after the child has
    // ended.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "owned"));

    EXPECT_EQ(SpawnProgram({(dir.Path() / "missing").string()}), -1) << "a program that is not there";
}

}  // namespace
}  // namespace tandrel
