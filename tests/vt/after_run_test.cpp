// What a host command leaves in video memory decides the pause after it: the
// pause program after a batch line, and the resident menu after an entry.
#include "tests/support/pc_test.h"

namespace {

using testing_pc::run_program;

// The tests look for this text both to find the pause message on its row and to show that it did
// not appear.
const std::string kPauseLine = "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du";

// Finds the first dump with this label and returns its 25 rows without trailing blanks. A label
// that is not there gives an empty vector, which is why tests check the size before they index
// rows.
std::vector<std::string> rows_of_screen(const std::string& dumps, const std::string& label) {
    std::vector<std::string> rows;
    size_t at = dumps.find(" " + label + " ===\n");
    if (at == std::string::npos) return rows;
    at = dumps.find('\n', at) + 1;
    for (int r = 0; r < 25; ++r) {
        size_t end = dumps.find('\n', at);
        std::string line = dumps.substr(at, end - at);
        // For a row of blanks alone find_last_not_of returns npos, and npos + 1 wraps to 0, which
        // gives an empty string.
        rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        at = end + 1;
    }
    return rows;
}

std::string batch(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

class PauseAfterHostCommand : public ::testing::Test {
protected:
    // halteda stands directly behind the command, so it judges the screen as the command left it.
    // The word from the last echo shows that the batch went on.
    testing_pc::RunResult run_batch(const std::string& command, const std::string& script) {
        dir.write("T.BAT", batch({"@echo off", command, "halteda", "echo danach"}));
        return run_program("command", {"/C", "t"}, script, dir.path());
    }
    testing_pc::TempDir dir;
};

TEST_F(PauseAfterHostCommand, OutputAtTheTopLeftMakesHaltedaWaitBelowIt) {
    auto r = run_batch("printf 'Ausgabe\\n'", "dump pause\nkey Space\n");
    ASSERT_EQ(r.exit_code, 0) << r.dumps;
    std::vector<std::string> pause = rows_of_screen(r.dumps, "pause");
    ASSERT_EQ(pause.size(), 25u) << r.dumps;
    EXPECT_EQ(pause[0], "Ausgabe");
    EXPECT_EQ(pause[2], kPauseLine);
    // The batch goes on behind the message once a key ended the wait.
    std::string last = rows_of_screen(r.dumps, "exit 0")[3];
    // Only the last six characters are compared, the length of "danach", because the end of the
    // message stands before them on the row.
    EXPECT_EQ(last.substr(last.size() - 6), "danach") << last;
}

TEST_F(PauseAfterHostCommand, NoPauseAfterACommandThatLeftTheTestedCellsBlank) {
    std::string text;
    // Sixty lines are more than the 25 rows hold, so less has something to page and stays until
    // the q.
    for (int i = 1; i <= 60; ++i) text += "Zeile " + std::to_string(i) + "\n";
    dir.write("lang.txt", text);
    const struct {
        const char* command;
        const char* script;
    } cases[] = {
        {"true", ""},
        {"clear", ""},
        {"printf '     ab Spalte 5'", ""},  // row 0 is tested in columns 0-4 only
        {"printf '\\033[2J\\033[2;1Hvier'", ""},  // row 1 is tested in columns 5-9 only
        {"LESS= less lang.txt", "key q\n"},  // a full-screen program gives the screen back
    };
    for (const auto& c : cases) {
        auto r = run_batch(c.command, c.script);
        EXPECT_EQ(r.exit_code, 0) << c.command << "\n" << r.dumps;  // 86: it waited for a key
        // The search covers the text of all the dumps, so the message may not stand in one of
        // them.
        EXPECT_EQ(r.dumps.find(kPauseLine), std::string::npos) << c.command;
        EXPECT_NE(r.dumps.find("danach"), std::string::npos) << c.command;
    }
}

class ResidentMenu : public ::testing::Test {
protected:
    // The first section lists the entries, and a section named after each entry holds its command.
    // One command prints a line and the other only clears the screen, which gives the two outcomes
    // to compare.
    void SetUp() override {
        home.write("MENU.DAT",
                   "hauptmenu:\r\nAusgabe\r\nStille\r\n\r\n"
                   "Ausgabe:\r\nprintf 'Hallo vom Befehl\\n'\r\n\r\n"
                   "Stille:\r\nclear\r\n");
    }
    testing_pc::TempDir home;
};

TEST_F(ResidentMenu, PausesOnARealCommandsOutputAndNotAfterOneThatPrintedNothing) {
    // The first Space and Enter lead to the entry Ausgabe, and the later Space ends the pause. The
    // second dump therefore shows the menu again.
    auto printed = run_program("menures", {}, "wait 10\nkey Space Enter\nwait 10\ndump pause\nkey Space\nwait 10\ndump back\nkey Esc\n",
                               home.path());
    ASSERT_EQ(printed.exit_code, 0) << printed.dumps;
    std::vector<std::string> pause = rows_of_screen(printed.dumps, "pause");
    ASSERT_EQ(pause.size(), 25u) << printed.dumps;
    EXPECT_EQ(pause[0], "Hallo vom Befehl");
    EXPECT_EQ(pause[2], kPauseLine);
    EXPECT_NE(rows_of_screen(printed.dumps, "back")[1].find("Ausgabe"), std::string::npos);

    // Down moves on to the second entry. No key is given for a pause here, so the menu has to be
    // back by itself when the dump is taken.
    auto silent = run_program("menures", {}, "wait 10\nkey Space Down Enter\nwait 10\ndump back\nkey Esc\n", home.path());
    ASSERT_EQ(silent.exit_code, 0) << silent.dumps;
    EXPECT_EQ(silent.dumps.find(kPauseLine), std::string::npos);
    EXPECT_NE(rows_of_screen(silent.dumps, "back")[2].find("Stille"), std::string::npos);
}

}  // namespace
