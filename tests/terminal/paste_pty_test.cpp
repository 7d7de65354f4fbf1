// A paste into a program of the PC arrives whole, in order, without a further
// key: also the part of it that the program which read it from the terminal
// leaves for the next one to read (a child it starts, or the command its
// entry runs once the menu has ended).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/pc_test.h"
#include "tests/terminal/pty_session.h"

using namespace std::chrono_literals;
using terminal_test::bin_program;
using terminal_test::PtySession;

namespace {

std::vector<std::string> environment() {
    return {"TERM=xterm-256color", "PC_STATE=", "PC_SCRIPT=", "PC_NOMOUSE=", "PC_NOALTSCREEN=", "PC_PARENT_FD=",
            "PC_LIFELINES=", "COMSPEC=" + bin_program("command"), "LANG=C.UTF-8", "LC_ALL="};
}

// The file's lines without their line ends ("" when there is none yet).
std::vector<std::string> lines_of(const std::string& path) {
    std::string text = testing_pc::read_file_or_missing(path);
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

std::string numbered(int i) {
    char n[8];
    std::snprintf(n, sizeof n, "%02d", i);
    return std::string("Zeile ") + n + " " + std::string(60, 'y');
}

bool wait_for_lines(PtySession& s, const std::string& path, size_t count) {
    return s.read_until([&](const std::string&) { return lines_of(path).size() >= count; }, 10s) ||
           lines_of(path).size() >= count;
}

// Twenty lines for an interpreter that the prompt's first line starts: the
// outer one read the whole paste from the terminal.
TEST(APaste, ReachesTheInterpreterThePromptStarts) {
    testing_pc::TempDir dir;
    PtySession s({bin_program("command")}, environment(), 25, 80, dir.path());
    ASSERT_TRUE(s.read_until([](const std::string& o) { return o.find('>') != std::string::npos; }, 10s));
    s.read_until_quiet(200ms, 2s);
    std::string paste = bin_program("command") + "\r";
    std::vector<std::string> want;
    for (int i = 1; i <= 20; ++i) {
        paste += "echo " + numbered(i) + ">>log.txt\r";
        want.push_back(numbered(i));
    }
    paste += "exit\recho danach>>log.txt\r";
    want.push_back("danach");
    ASSERT_GT(paste.size(), 1000u);
    ASSERT_TRUE(s.paste(paste, 10s));
    wait_for_lines(s, dir.file("LOG.TXT"), want.size());
    EXPECT_EQ(lines_of(dir.file("LOG.TXT")), want) << "without a further key";
}

// The options dialog takes its line from the paste; the command the entry
// then runs, after the menu has ended, reads the rest of it.
TEST(APaste, ReachesTheCommandTheOptionsDialogRuns) {
    testing_pc::TempDir home;
    home.write("MENU.DAT", "hauptmenu:\r\nSammeln\r\n\r\nSammeln:\r\ncat\r\n");
    home.write("menu.hlp", "");
    PtySession s({bin_program("menu"), home.path()}, environment(), 25, 80, home.path());
    ASSERT_TRUE(s.read_until([](const std::string& o) { return o.find("Sammeln") != std::string::npos; }, 10s));
    s.read_until_quiet(200ms, 2s);
    s.type("\x1b[B");  // the bar on the entry
    s.read_until_quiet(100ms, 1s);
    size_t from = s.output().size();
    s.type("\n");  // Ctrl+Enter: the options dialog
    ASSERT_TRUE(s.read_until([&](const std::string& o) { return o.find("Optionen", from) != std::string::npos; }, 5s));
    s.read_until_quiet(100ms, 1s);
    std::string paste = ">sammel.txt\r";
    std::vector<std::string> want;
    for (int i = 1; i <= 20; ++i) {
        paste += numbered(i) + "\r";
        want.push_back(numbered(i));
    }
    paste += "\x04";  // the end of cat's input
    ASSERT_TRUE(s.paste(paste, 10s));
    ASSERT_TRUE(s.read_until([&](const std::string& o) { return o.find("Taste", from) != std::string::npos; }, 20s))
        << "cat did not end: " << lines_of(home.file("SAMMEL.TXT")).size() << " lines so far";
    EXPECT_EQ(lines_of(home.file("SAMMEL.TXT")), want);
}

}  // namespace
