// Host commands run on the PC screen inside the test process: their output in
// video memory, their exit codes, keys and mouse reports reaching them, and
// the front-end's turns while they run.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "pc/core/state.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/scan_codes.h"
#include "pc/hardware/video.h"
#include "tests/support/pc_test.h"
#include "vt/host_command.h"

namespace {

using vt::Pacing;

class HostCommand : public testing_pc::PcTest {
protected:
    // The empty second argument redirects nothing, so the command's input and output both belong
    // to the PC screen and keyboard.
    int run(const std::string& line, Pacing pacing = Pacing::on_input_wait) {
        return vt::run_on_pc_screen(line, {}, pacing);
    }
    std::string trimmed(int row) const {
        std::string s = row_text(row);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // A cell is a character byte followed by an attribute byte. Stepping by two changes the
    // characters and leaves the attributes.
    void fill_screen(char c) {
        for (int i = 0; i < pc::kPageBytes; i += 2) pc::active_page()[i] = uint8_t(c);
    }
    // The 20 cells the after-run pause looks at: five in each of rows 0-3,
    // each group five columns right of the one above.
    bool tested_cells_blank() const {
        // Row 0 is checked in columns 0-4, row 1 in 5-9, row 2 in 10-14 and row 3 in 15-19.
        for (int row = 0; row < 4; ++row)
            for (int col = row * 5; col < row * 5 + 5; ++col)
                if (ch(row, col) != ' ') return false;
        return true;
    }
};

// Whether a process whose command line holds `marker` is still there.
bool process_with(const std::string& marker) {
    DIR* proc = opendir("/proc");
    bool found = false;
    while (dirent* e = readdir(proc)) {
        // Process directories in /proc are named by their number; other entries are passed over.
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        int fd = open((std::string("/proc/") + e->d_name + "/cmdline").c_str(), O_RDONLY);
        // A process can end between the listing and this open, so a failure means only that there
        // is nothing to look at.
        if (fd < 0) continue;
        char buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        close(fd);
        // The arguments in cmdline are separated by NUL bytes. Building the string with its length
        // keeps what follows the first NUL, where the marker would be. A failed read gives an
        // empty string.
        std::string cmdline(buf, n > 0 ? size_t(n) : 0);
        if (cmdline.find(marker) != std::string::npos && std::atoi(e->d_name) != getpid()) found = true;
    }
    closedir(proc);
    return found;
}

TEST_F(HostCommand, PrintfLandsInVideoMemoryWithItsColours) {
    EXPECT_EQ(run("printf '\\033[31mrot\\033[0m normal\\n\\033[1;32mgruen\\033[0m'"), 0);
    EXPECT_EQ(trimmed(0), "rot normal");
    EXPECT_EQ(attr(0, 0), 0x04);
    EXPECT_EQ(attr(0, 2), 0x04);
    EXPECT_EQ(attr(0, 4), 0x07);
    // The terminal turns the command's line feed into CR LF, so the second word starts in column
    // 0.
    EXPECT_EQ(trimmed(1), "gruen");
    // Green is 2 and bold adds the brightness bit 8, which makes 0x0A.
    EXPECT_EQ(attr(1, 0), 0x0A);
    EXPECT_EQ(pc::state().video.cursor_row, 1);
    EXPECT_EQ(pc::state().video.cursor_col, 5);
}

TEST_F(HostCommand, LsListsInColumnsAndColoursDirectories) {
    testing_pc::TempDir dir;
    dir.write("alpha", "");
    dir.write("beta", "");
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    // Without LS_COLORS ls falls back on its built-in colours, so the caller's own settings cannot
    // change the expected attribute.
    EXPECT_EQ(run("cd " + dir.path() + " && unset LS_COLORS && ls --color=always"), 0);
    std::string row = trimmed(0);
    EXPECT_EQ(row.substr(0, 5), "alpha");
    size_t sub = row.find("sub");
    ASSERT_NE(sub, std::string::npos) << row;
    EXPECT_NE(row.find("beta"), std::string::npos) << row;
    EXPECT_EQ(attr(0, int(sub)), 0x09);  // bold blue
    EXPECT_EQ(attr(0, 0), 0x07);
}

// A command ended by a signal gives 128 plus the signal's number, so SIGTERM, 15, becomes 143. A
// name the shell cannot find gives the shell's own 127.
TEST_F(HostCommand, TheExitCodeIsTheCommandsOrTheSignalsThatEndedIt) {
    const struct {
        const char* line;
        int code;
    } cases[] = {{"true", 0}, {"exit 3", 3}, {"kill -TERM $$", 143}, {"kein_solches_programm_xyz 2>/dev/null", 127}};
    for (const auto& c : cases) EXPECT_EQ(run(c.line), c.code) << c.line;
}

TEST_F(HostCommand, ACommandThatClearsTheScreenAndPrintsNothingLeavesTheTestedCellsBlank) {
    // The screen starts full, so blank cells afterwards can only come from the command.
    fill_screen('#');
    EXPECT_EQ(run("clear"), 0);
    EXPECT_TRUE(tested_cells_blank());
    EXPECT_EQ(trimmed(24), "");
}

TEST_F(HostCommand, OutputStartsAtTheCursorBelowWhatIsThere) {
    fill_screen(' ');
    std::string prompt = "C:\\MENU>";
    // Two bytes per cell and 80 cells per row put the first character of row 5 at byte 800.
    for (size_t i = 0; i < prompt.size(); ++i) pc::active_page()[(5 * 80 + int(i)) * 2] = uint8_t(prompt[i]);
    pc::set_cursor(5, int(prompt.size()));
    EXPECT_EQ(run("printf hallo"), 0);
    EXPECT_EQ(trimmed(5), "C:\\MENU>hallo");
    EXPECT_TRUE(tested_cells_blank());
}

TEST_F(HostCommand, MoreThan25LinesScrollThePcScreen) {
    EXPECT_EQ(run("seq 1 30"), 0);
    // Thirty lines, each with a line feed, need 31 rows with the cursor's. Six scroll away, so 7
    // is on top, 30 on row 23 and the last row is empty.
    EXPECT_EQ(trimmed(0), "7");
    EXPECT_EQ(trimmed(23), "30");
    EXPECT_EQ(trimmed(24), "");
}

// The octal escapes are the UTF-8 bytes, so the text does not depend on the shell's locale. The
// heavy line and the euro have no place in code page 437 and both become 0xFE.
TEST_F(HostCommand, Utf8OutputsDosViewIsCodePage437WithASquareForWhatItLacks) {
    EXPECT_EQ(run("printf 'gr\\303\\274n \\342\\224\\200\\342\\225\\220 \\342\\224\\201 \\342\\202\\254'"), 0);
    // grün ─═ ━ €
    const uint8_t expected[] = {'g', 'r', 0x81, 'n', ' ', 0xC4, 0xCD, ' ', 0xFE, ' ', 0xFE};
    for (size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(ch(0, int(i)), expected[i]) << i;
}

TEST_F(HostCommand, RedirectedOutputGoesToItsFileAndErrorsStillToTheScreen) {
    testing_pc::TempDir dir;
    int out = open(dir.file("aus.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    ASSERT_GE(out, 0);
    // The two descriptors are standard input and output, in that order. cat ends at once on
    // /dev/null, and row 0 holding nothing but the error text shows that the redirected output was
    // not drawn as well.
    EXPECT_EQ(vt::run_on_pc_screen("cat; printf datei; printf fehler >&2", {in, out}, Pacing::on_input_wait), 0);
    close(out);
    close(in);
    EXPECT_EQ(dir.read("aus.txt"), "datei");
    EXPECT_EQ(trimmed(0), "fehler");
}

TEST_F(HostCommand, TheCommandDoesNotInheritWhatTiesAProgramToThisPc) {
    setenv("PC_STATE", "/tmp/state-of-this-pc", 1);
    setenv("PC_SCRIPT", "/tmp/script-of-this-pc", 1);
    // The form with a dash gives "frei" only for a variable that is unset; one that is merely
    // empty would print nothing.
    int code = run("printf '%s %s %s' \"${PC_STATE-frei}\" \"${PC_SCRIPT-frei}\" \"$TERM\"");
    // Both are removed before the checks, so later tests in this process do not see them.
    unsetenv("PC_STATE");
    unsetenv("PC_SCRIPT");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(trimmed(0), "frei frei xterm");
}

// The interpreter hands the line on as UTF-8 (pc::cp437_line_to_utf8);
// what the command prints in UTF-8 stands on the screen in code page 437.
TEST_F(HostCommand, TheCommandLineIsTheHostShellsUtf8Text) {
    // od prints the bytes the shell received: c3 bc is ü in UTF-8, where code page 437 would have
    // given 81.
    EXPECT_EQ(run("printf 'gr\xC3\xBCn' | od -An -tx1"), 0);
    EXPECT_EQ(trimmed(0), " 67 72 c3 bc 6e");
    // The next command starts at the cursor, so the screen is cleared to have its output on row 0
    // again.
    pc::clear_screen();
    EXPECT_EQ(run("printf 'Men\xC3\xBC'"), 0);
    EXPECT_EQ(row_text(0, 0, 4), "Men\x81");
}

TEST_F(HostCommand, TypedKeysReachTheCommand) {
    input.add("text hallo\nkey Enter");
    EXPECT_EQ(run("read -r x; printf '<%s>' \"$x\""), 0);
    EXPECT_EQ(trimmed(0), "hallo");  // echoed by the terminal
    EXPECT_EQ(trimmed(1), "<hallo>");
}

TEST_F(HostCommand, KeysTypedAheadGoToTheCommand) {
    // These keys are in the BIOS keyboard buffer before the command starts, unlike those a script
    // feeds in while it runs.
    pc::key_push('j', 0x24);
    pc::key_push(13, pc::scan::enter);
    EXPECT_EQ(run("read -r x; printf '<%s>' \"$x\""), 0);
    EXPECT_EQ(trimmed(1), "<j>");
}

TEST_F(HostCommand, ACommandWaitingForAKeyWhenTheInputHasRunOutIsStoppedNotWaitedFor) {
    input.max_idle_pumps = 3;
    // The process number makes the marker unique to this run. As a shell comment it changes
    // nothing in the command but stands in the shell's command line, where process_with() finds
    // it.
    std::string marker = "wartet-auf-taste-" + std::to_string(getpid());
    EXPECT_THROW(run("read -r x # " + marker), testing_pc::OutOfInput);
    EXPECT_FALSE(process_with(marker));
}

TEST_F(HostCommand, ACommandThatIsSilentForAWhileRunsToItsEndThoughNoInputIsLeft) {
    // The same low limit as for the waiting command, but sleep does not read from the terminal, so
    // idle turns may not count against it.
    input.max_idle_pumps = 3;
    EXPECT_EQ(run("sleep 0.4; printf fertig"), 0);
    EXPECT_EQ(trimmed(0), "fertig");
}

TEST_F(HostCommand, TheFrontEndHasTurnsAtASteadyPaceWhileACommandRuns) {
    EXPECT_EQ(run("sleep 0.5", Pacing::steady), 0);
    // Half a second at 20 ms holds about 25 turns; asking for ten leaves room on a busy machine.
    EXPECT_GE(input.pumps, 10);  // every 20 ms: the terminal shows the screen live
}

TEST_F(HostCommand, TheMouseReachesACommandThatAskedForIt) {
    input.add("move 3 4\nclick left");
    // One report such as ESC [<0;5;4M is nine bytes, so dd reads 18 for the press and the release.
    // Without -icanon it would wait for a line end, and without -echo the reports would also show
    // on the screen. od writes ESC as 033, and tr closes the gaps.
    std::string line =
        "printf '\\033[?1000h\\033[?1006h'; stty -icanon -echo; "
        "s=$(dd bs=1 count=18 2>/dev/null | od -An -c | tr -d ' \\n'); printf '\\033[?1000l\\n%s' \"$s\"";
    EXPECT_EQ(run(line), 0);
    EXPECT_EQ(trimmed(1), "033[<0;5;4M033[<0;5;4m");
}

}  // namespace
