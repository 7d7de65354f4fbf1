/*
 * Wraps each program run in a shell line that saves the terminal modes before and after it and
 * prints the exit code, then judges the result from tmux's screen and flags. A test starts a
 * program first and calls expect_shell_back once it should have ended, since that compares the two
 * saved mode files. Cells and rows are captured anew on each call, so they show the screen of that
 * moment.
 */
#include "tests/terminal/tmux_fixture.h"

#include "tests/support/files.h"

namespace terminal_test {

using testing_pc::read_file;

// Reports count from 1 and put the column first: sgr(0, 5, 6) gives ESC [<0;7;6M.
std::string sgr(int code, int row, int col, bool release) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) +
           (release ? "m" : "M");
}

// The echo must directly follow the command, or $? would be that of the second stty. `shows`
// should not occur in the command itself, because the shell displays the typed line and the wait
// would match it.
void AtTheTerminal::start_program(const std::string& command, const std::string& shows, const std::string& dir) {
    std::string cd = dir.empty() ? "" : "cd " + dir + " && ";
    tmux.run(cd + "stty -g > " + tmux.dir() + "/before; " + command + "; echo \"rc=$?\"; stty -g > " + tmux.dir() +
             "/after");
    ASSERT_TRUE(tmux.wait_for_text(shows)) << tmux.dump();
}

void AtTheTerminal::start(const std::string& args, const std::string& env) {
    start_program(env + " " + bin_program("pc_termtest") + " " + args, "Terminal-Test");
}

void AtTheTerminal::expect_shell_back(const std::string& rc) {
    ASSERT_TRUE(tmux.wait_for_text("rc=" + rc)) << tmux.dump();
    // The prompt in the next row means the whole line has run, the second stty included, so the
    // file "after" can be read.
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>& rows) {
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            if (rows[i].find("rc=" + rc) != std::string::npos && rows[i + 1].find("PROMPT$") == 0) return true;
        return false;
    })) << tmux.dump();
    EXPECT_EQ(tmux.format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}#{mouse_sgr_flag}"), "0000")
        << "mouse reporting left on";
    EXPECT_EQ(tmux.format("#{cursor_flag}"), "1") << "cursor left hidden";
    EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
    // Two empty files would compare equal, so this comes first.
    EXPECT_FALSE(read_file(tmux.dir() + "/after").empty());
    EXPECT_EQ(read_file(tmux.dir() + "/before"), read_file(tmux.dir() + "/after")) << "terminal modes changed";
}

PaneCell AtTheTerminal::cell(int row, int col) {
    std::vector<PaneCell> cells = parse_pane(tmux.screen_escapes()).at(size_t(row));
    return size_t(col) < cells.size() ? cells[size_t(col)] : PaneCell{" "};
}

void AtTheTerminal::expect_right_below_the_command(const std::string& text, const std::string& line_end) {
    std::vector<std::string> rows = tmux.screen();
    for (size_t i = 1; i < rows.size(); ++i) {
        if (row(int(i)) != text) continue;
        // The command line may wrap: its rows are full, so they join again.
        size_t first = i - 1;
        // Climbs over wrapped rows. If the ending itself is split, as "/af" and "ter", no row
        // contains it and the climb goes on to the prompt; the joined rows then end in it.
        while (first > 0 && rows[first].find("PROMPT$ ") != 0 && rows[first].find(line_end) == std::string::npos)
            --first;
        std::string above;
        for (size_t r = first; r < i; ++r) above += rows[r];
        above = above.substr(0, above.find_last_not_of(' ') + 1);
        EXPECT_TRUE(above.size() >= line_end.size() &&
                    above.compare(above.size() - line_end.size(), line_end.size(), line_end) == 0)
            << "\"" << text << "\" is not right below the command line:\n" << tmux.dump();
        return;
    }
    ADD_FAILURE() << "no row \"" << text << "\":\n" << tmux.dump();
}

// On a blank row the search gives npos, and npos + 1 is 0, so the result is empty.
std::string AtTheTerminal::row(int r) {
    std::string text = tmux.screen().at(size_t(r));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace terminal_test
