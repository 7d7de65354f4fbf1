// The terminal front-end in a real pseudo-terminal, with libvterm showing what
// the program sent: taking the terminal, handing it to a child program,
// giving it back on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "front/terminal.h"
#include "tests/support/files.h"
#include "tests/support/pc_test.h"
#include "tests/terminal/own_terminfo.h"
#include "tests/terminal/pty_session.h"
#include "tests/terminal/vterm_model.h"

using namespace std::chrono_literals;
using terminal_test::bin_program;
using terminal_test::descendants;
using terminal_test::process_ended;
using terminal_test::process_name;
using terminal_test::PtySession;
using terminal_test::VtermModel;

namespace {

// The tests take this sequence as the sign that mouse reporting was given back.
const std::string kMouseOff = "\x1b[?1000l";

// Entries with nothing after the = remove the variable, so settings in the environment of whoever
// runs the tests don't change the results.
std::vector<std::string> environment(const std::string& comspec) {
    return {"TERM=xterm-256color", "PC_STATE=", "PC_SCRIPT=", "PC_MONO=", "PC_NOMOUSE=", "PC_SCREEN=",
            "PC_NOALTSCREEN=", "ESCDELAY=", "LANG=C.UTF-8", "LC_ALL=", "LC_CTYPE=", "COMSPEC=" + comspec};
}

// One session and one model terminal, joined by shown_, which marks how much of the session's
// output the model has seen. The fields comspec, cwd and extra_env are read at the start of a
// program, so a test sets them before calling start() or start_command().
class ProgramAtAPty : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& args = {}) {
        std::vector<std::string> argv = {bin_program("pc_termtest")};
        argv.insert(argv.end(), args.begin(), args.end());
        start_command(argv);
    }
    // Any command line whose program of the PC shows the test program's screen.
    void start_command(const std::vector<std::string>& argv) {
        std::vector<std::string> env = environment(comspec);
        // Appended last, so that a test's entry wins over the common one of the same name, such as
        // ESCDELAY.
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        // The size has to agree with that of vt, or the model would wrap and place the text
        // differently.
        session = std::make_unique<PtySession>(argv, env, 25, 80, cwd);
        ASSERT_TRUE(session->read_until(
            [](const std::string& out) { return out.find("Terminal-Test") != std::string::npos; }, 5s))
            << "no first frame: " << session->output();
        // The title can arrive before the rest of the picture, so the frame counts as complete
        // only after 100 ms without output.
        session->read_until_quiet(100ms, 2s);
        catch_up();
    }
    // Shows in the model terminal what the program sent since the last call.
    void catch_up() {
        vt.write(session->output().substr(shown_));
        shown_ = session->output().size();
    }
    // What the program sends until `text` has come and it is quiet again.
    std::string settle_on(const std::string& text) {
        // Only output read after this point counts. type() reads nothing, so the answer to keys
        // typed just before the call is still ahead; a read in between could swallow the awaited
        // text.
        size_t from = session->output().size();
        EXPECT_TRUE(session->read_until(
            [&](const std::string& out) { return out.find(text, from) != std::string::npos; }, 5s))
            << "no \"" << text << "\" came";
        session->read_until_quiet(150ms, 3s);
        std::string got = session->output().substr(from);
        catch_up();
        return got;
    }
    void type(const std::string& keys) { session->type(keys); }
    std::unique_ptr<PtySession> session;
    std::string comspec = bin_program("pc_termtest");
    std::string cwd;
    std::vector<std::string> extra_env;
    size_t shown_ = 0;
    VtermModel vt{25, 80};
};

}  // namespace

// The front-end's messages in the user's language: German unless the
// message locale is English.
struct FrontendMessage {
    const char* lang;
    const char* no_terminal;
    const char* unknown_term;
};
const FrontendMessage kFrontendMessages[] = {
    {"C.UTF-8", "emulated PC: kein Terminal: Standardeingabe und -ausgabe m\xc3\xbcssen ein Terminal sein",
     "emulated PC: kein terminfo-Eintrag f\xc3\xbcr dieses Terminal (TERM=xyz-unknown)"},
    {"en_US.UTF-8", "emulated PC: no terminal: standard input and output must be a terminal",
     "emulated PC: no terminfo entry for this terminal (TERM=xyz-unknown)"},
};

TEST(ProgramWithoutATerminal, SaysSoAndEndsWithAnError) {
    for (const FrontendMessage& m : kFrontendMessages) {
        std::string cmd = "env -u PC_SCRIPT -u PC_STATE -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + std::string(m.lang) +
                          " " + bin_program("pc_termtest") + " </dev/null 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), front::kExitNoTerminal);
        EXPECT_EQ(out.rfind(m.no_terminal, 0), 0u) << m.lang << ": " << out;
    }
}

TEST(ProgramAtAnUnknownTerminal, NamesTheTermItHasNoEntryFor) {
    for (const FrontendMessage& m : kFrontendMessages) {
        std::vector<std::string> env = environment(bin_program("pc_termtest"));
        env.push_back("TERM=xyz-unknown");
        env.push_back(std::string("LANG=") + m.lang);
        PtySession s({bin_program("pc_termtest")}, env);
        EXPECT_EQ(s.wait(5s), front::kExitNoTerminal);
        EXPECT_NE(s.output().find(m.unknown_term), std::string::npos) << m.lang << ": " << s.output();
    }
}

TEST_F(ProgramAtAPty, TakesTheTerminalShowsThePcAndGivesTheModesBackAtTheEnd) {
    start();
    EXPECT_NE(vt.row_text(0).find("Terminal-Test"), std::string::npos);
    EXPECT_FALSE(session->line_mode()) << "raw mode while the program runs";
    // 1003 reports motion even with no button held, 1006 gives coordinates as decimal numbers, and
    // 1049 switches to the alternate screen.
    EXPECT_NE(session->output().find("\x1b[?1003h"), std::string::npos) << "mouse reporting on";
    EXPECT_NE(session->output().find("\x1b[?1006h"), std::string::npos) << "SGR encoding on";
    EXPECT_NE(session->output().find("\x1b[?1049h"), std::string::npos) << "the alternate screen";
    // The escape sequence of the Down arrow, which the test program answers by showing "Taste
    // 5000".
    type("\x1b[B");
    settle_on("Taste 5000");
    EXPECT_NE(vt.row_text(24).find("Taste 5000"), std::string::npos) << vt.row_text(24);
    type("\x1b");
    EXPECT_EQ(session->wait(5s), 0);
    EXPECT_TRUE(session->line_mode()) << "the terminal's modes as found";
    // wait() puts the last bytes into output() but not into the model, so they are shown before
    // the screen is checked.
    catch_up();
    EXPECT_NE(session->output().find(kMouseOff), std::string::npos);
    EXPECT_NE(session->output().find("\x1b[?1049l"), std::string::npos) << "the normal screen again";
    EXPECT_EQ(vt.row_text(0).find("Terminal-Test"), std::string::npos) << "the program cleared its screen";
    EXPECT_EQ(vt.cursor_row(), 0) << "a cleared screen leaves nothing: the prompt comes where it was";
    EXPECT_TRUE(vt.cursor_visible());
}

TEST_F(ProgramAtAPty, AChildProgramTakesOverWithoutRedrawingWhatIsShown) {
    start();
    // Everything sent up to the first complete frame is the yardstick. If that were 4000 bytes,
    // the child and later the returning parent would each have to stay below 1000.
    size_t full_frame = session->output().size();
    type("c");
    std::string child = settle_on("Kind");
    EXPECT_NE(vt.row_text(19).find("Kind"), std::string::npos) << vt.row_text(19);
    EXPECT_NE(vt.row_text(0).find("Terminal-Test"), std::string::npos) << "the parent's screen stays";
    EXPECT_LT(child.size(), full_frame / 4) << "the child sent more than its changes";
    type("\x1b");
    // The child's end prints no text to wait for, so the parent's mouse mode sequence marks its
    // return.
    std::string back = settle_on("\x1b[?1006h");  // the parent sets its modes again
    EXPECT_NE(vt.row_text(19).find("Kind"), std::string::npos) << "what the child left stays, as on a PC";
    EXPECT_LT(back.size(), full_frame / 4) << "the parent redrew what was shown";
    EXPECT_EQ(back.find(kMouseOff), std::string::npos) << "the child gave back modes that the parent still needs";
    type("\x1b");
    EXPECT_EQ(session->wait(5s), 0);
}

TEST_F(ProgramAtAPty, AChildWhoseOutputARedirectionTookStillDrawsOnTheTerminal) {
    testing_pc::TempDir dir;
    comspec = bin_program("command");
    // Files made in the current directory land in a temporary one.
    cwd = dir.path();
    start();
    type("r");
    settle_on("Kind");
    EXPECT_NE(vt.row_text(19).find("Kind"), std::string::npos) << vt.row_text(19);
    EXPECT_EQ(session->output().find("no terminal"), std::string::npos);
    type("\x1b");  // ends the child, which is still waiting for it
    session->read_until_quiet(150ms, 3s);
    catch_up();
    // -1 means that the program was still running after 300 ms. This has to be checked before the
    // second Esc, which ends the parent.
    EXPECT_EQ(session->wait(300ms), -1) << "the parent ended instead of the child";
    type("\x1b");
    EXPECT_EQ(session->wait(5s), 0);
    EXPECT_TRUE(session->line_mode());
}

TEST_F(ProgramAtAPty, AStoppedProgramLeavesTheTerminalToTheShellAndTakesItBackWhenContinued) {
    start();
    // The start has already filled the output, so only what follows this offset says anything
    // about the stop.
    size_t before = session->output().size();
    session->kill_with(SIGTSTP);
    ASSERT_TRUE(session->read_until(
        [&](const std::string& out) { return out.find(kMouseOff, before) != std::string::npos; }, 5s));
    // The mouse sequence is only part of giving the terminal back. The modes are checked once the
    // output has gone quiet.
    session->read_until_quiet(150ms, 3s);
    catch_up();
    EXPECT_TRUE(session->line_mode());
    // Blanks the model, so the title found further down can only come from a fresh drawing and not
    // from the picture before the stop.
    vt.write("\x1b[2J");  // the shell may write anything meanwhile
    session->kill_with(SIGCONT);
    settle_on("Terminal-Test");
    EXPECT_FALSE(session->line_mode());
    EXPECT_NE(vt.row_text(0).find("Terminal-Test"), std::string::npos) << "the screen is drawn again";
    type("\x1b[B");
    settle_on("Taste 5000");
    EXPECT_NE(vt.row_text(24).find("Taste 5000"), std::string::npos) << vt.row_text(24);
    type("\x1b");
    EXPECT_EQ(session->wait(5s), 0);
    EXPECT_TRUE(session->line_mode());
}

TEST_F(ProgramAtAPty, EveryWayOutGivesTheTerminalBack) {
    struct Way {
        const char* what;
        int signal;  // 0: the key F5, which makes the machine stop the program
        int status;  // -1: any failure (a sanitizer may report a crash its own way)
    } ways[] = {{"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGINT", SIGINT, 128 + SIGINT},
                {"SIGHUP", SIGHUP, 128 + SIGHUP},    {"SIGSEGV", SIGSEGV, -1},
                {"SIGABRT", SIGABRT, -1},            {"a machine fault", 0, 70}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        start();
        // The sequences are looked for behind this offset, so that nothing sent during the start
        // can satisfy the checks.
        size_t before = session->output().size();
        if (w.signal) session->kill_with(w.signal);
        else type("\x1b[15~");
        int status = session->wait(5s);
        if (w.status >= 0) EXPECT_EQ(status, w.status);
        else EXPECT_NE(status, 0);
        EXPECT_TRUE(session->line_mode()) << "raw mode left behind";
        std::string after = session->output().substr(before);
        EXPECT_NE(after.find(kMouseOff), std::string::npos) << "mouse reporting left on";
        EXPECT_NE(after.find("\x1b[?25h"), std::string::npos) << "cursor left hidden";
        size_t normal = after.find("\x1b[?1049l");
        ASSERT_NE(normal, std::string::npos) << "the alternate screen left on";
        // The search begins at the switch to the normal screen. The title drawn earlier on the
        // alternate screen doesn't count; it must be printed again after the switch.
        size_t words = after.find("Terminal-Test", normal);
        EXPECT_NE(words, std::string::npos) << "the final picture's text on the normal screen";
        if (!w.signal) {
            EXPECT_GT(after.find("programming error"), words) << "the diagnostic below the picture";
        }
        // The next round starts a program of its own. With an old shown_, catch_up() would skip
        // the beginning of its output, or substr would throw if the offset lay past the end.
        session.reset();
        shown_ = 0;
    }
}

// An arrow key whose ESC a slow link sent apart from the rest: within the
// escape delay it is the arrow key; after it, the ESC was the Esc key and what
// comes of the sequence once the program has ended is not left for the shell.
TEST_F(ProgramAtAPty, AnArrowKeySplitByASlowLinkIsTheKeyOrEscWithNothingLeftForTheShell) {
    // Each case pairs a delay setting with the pause between ESC and the rest. An empty setting
    // removes the variable, leaving the default delay, which must lie between 80 and 140 ms. With
    // 300, a gap of 200 is still an arrow key; with 30, a gap of 60 no longer is.
    struct Split {
        const char* escdelay;
        int gap_ms;
        bool arrow;
    } splits[] = {{"", 80, true}, {"300", 200, true}, {"", 140, false}, {"30", 60, false}};
    for (const Split& split : splits) {
        SCOPED_TRACE(std::string("ESCDELAY=") + split.escdelay + ", gap " + std::to_string(split.gap_ms) + " ms");
        extra_env = {std::string("ESCDELAY=") + split.escdelay};
        // After the program the same shell reads one line and prints it in brackets, so any byte
        // left in the terminal becomes visible. IFS= and -r keep blanks and backslashes in it.
        start_command({"/bin/sh", "-c",
                       bin_program("pc_termtest") + "; IFS= read -r line; printf 'left:[%s]\\n' \"$line\""});
        auto esc_sent = std::chrono::steady_clock::now();
        type("\x1b");
        std::this_thread::sleep_for(std::chrono::milliseconds(split.gap_ms));
        type("[B");
        // A sleep can take longer than asked, so the measured gap goes into the failure message.
        // It shows whether a slow machine pushed a case over its limit.
        SCOPED_TRACE("the rest came after " +
                     std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - esc_sent)
                                        .count()) +
                     " ms");
        // Taken as an arrow key, the input leaves the program running and an Esc of its own has to
        // end it. In the other cases the first ESC has done so already.
        if (split.arrow) {
            settle_on("Taste 5000");
            EXPECT_NE(vt.row_text(24).find("Taste 5000"), std::string::npos) << vt.row_text(24);
            type("\x1b");
        }
        ASSERT_TRUE(session->read_until(
            [](const std::string& out) { return out.find("\x1b[?1049l") != std::string::npos; }, 5s))
            << "the program did not end";
        // The Return is meant for the shell's read. The pause lets the program finish after
        // leaving the alternate screen, so that it doesn't take the key itself.
        std::this_thread::sleep_for(400ms);
        type("\r");
        ASSERT_TRUE(session->read_until(
            [](const std::string& out) { return out.find("left:[") != std::string::npos; }, 5s));
        session->read_until_quiet(100ms, 2s);
        EXPECT_NE(session->output().find("left:[]"), std::string::npos) << session->output().substr(
            session->output().find("left:["));
        EXPECT_EQ(session->wait(5s), 0);
        session.reset();
        shown_ = 0;
    }
}

// A paste much larger than any buffer reaches a host command whole: the
// front-end stops reading while its keys wait, and the terminal holds the rest.
TEST_F(ProgramAtAPty, AMegabytePastedIntoAHostCommandArrivesWhole) {
    testing_pc::TempDir dir;
    comspec = bin_program("command");
    cwd = dir.path();
    std::string paste, want;
    char line[16];
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(line, sizeof line, "%09d", i);
        paste += std::string(line) + "\r";
        want += std::string(line) + "\n";
    }
    session = std::make_unique<PtySession>(std::vector<std::string>{comspec, "/C", "cat > out.txt"},
                                           environment(comspec), 25, 80, cwd);
    ASSERT_TRUE(session->read_until([](const std::string& out) { return !out.empty(); }, 5s));
    ASSERT_TRUE(session->paste(paste + "\x04", 120s)) << "the paste was not taken";
    ASSERT_EQ(session->wait(60s), 0);
    std::string name = std::ifstream(dir.path() + "/OUT.TXT") ? "/OUT.TXT" : "/out.txt";
    std::string got = testing_pc::read_file(dir.path() + name);
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "the pasted lines differ";
}

// The interpreter that started a program is killed outright: the program
// gives the terminal back and ends at once, not at the next key.
TEST_F(ProgramAtAPty, AProgramWhoseParentIsKilledGivesTheTerminalBackAndEnds) {
    comspec = bin_program("command");
    // The sleep keeps the outer shell alive after the interpreter's death, so the terminal stays
    // open and its modes can still be read.
    start_command({"/bin/sh", "-c", comspec + " /C pc_termtest; sleep 10"});
    pid_t interpreter = 0, program = 0;
    // start_command() has waited for the first frame, so both processes exist by now. The
    // interpreter is a child of the shell and the program sits below it, hence the walk through
    // all levels.
    for (pid_t p : descendants(session->pid())) {
        if (process_name(p) == "command") interpreter = p;
        if (process_name(p) == "pc_termtest") program = p;
    }
    ASSERT_GT(interpreter, 0);
    ASSERT_GT(program, 0);
    size_t before = session->output().size();
    ASSERT_EQ(kill(interpreter, SIGKILL), 0);
    // Polls for up to 3 s and sends no key, since the program has to notice the loss by itself.
    // Each round also reads for 20 ms, so that the program can't get stuck writing its last
    // output.
    auto until = std::chrono::steady_clock::now() + 3s;
    while (!process_ended(program) && std::chrono::steady_clock::now() < until) session->read_for(20ms);
    EXPECT_TRUE(process_ended(program)) << "the program runs on without its parent";
    session->read_until_quiet(100ms, 2s);
    std::string after = session->output().substr(before);
    EXPECT_TRUE(session->line_mode()) << "raw mode left behind";
    EXPECT_NE(after.find(kMouseOff), std::string::npos) << "mouse reporting left on";
    EXPECT_NE(after.find("\x1b[?1049l"), std::string::npos) << "the alternate screen left on";
    EXPECT_NE(after.find("\x1b[?25h"), std::string::npos) << "cursor left hidden";
}

namespace {

// Every cell of the model terminal: its text and look.
std::vector<std::string> cells_of(const VtermModel& vt) {
    std::vector<std::string> rows;
    for (int r = 0; r < vt.rows(); ++r) {
        std::string row;
        for (int c = 0; c < vt.cols(); ++c) {
            terminal_test::CellLook l = vt.look(r, c);
            row += vt.cell_text(r, c) + "[" + std::to_string(l.fg) + "/" + std::to_string(l.bg) + (l.bold ? "b" : "") +
                   (l.underline ? "u" : "") + (l.blink ? "k" : "") + (l.reverse ? "r" : "") + "]";
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// A terminal without bce or ech, or both, shows the same cells as one with
// them: the front-end reads what it has from its terminfo entry (entries of
// the test's own here) and erases only where that gives the same cells. So
// also when the device sends a line feed as it is, not as CR LF. The one
// without either erase draws every coloured blank itself: the others must
// show what it shows, at the first frame, after coloured blanks are drawn
// and after a resize that redraws everything.
TEST(FramesAtAPty, TerminalsWithAndWithoutErasesShowTheSameCells) {
    terminal_test::OwnTerminfo own;
    struct Term {
        const char* name;
        terminal_test::Erasing erasing;
    } terms[] = {{"xterm-noerase", {false, false}},
                 {"xterm-256color", {true, true}},
                 {"xterm-nobce", {false, true}},
                 {"xterm-noech", {true, false}}};
    const char* stages[] = {"the first frame", "coloured blanks", "the redraw after a resize"};
    std::vector<std::vector<std::string>> reference;
    for (bool onlcr : {true, false}) {
        for (const Term& term : terms) {
            SCOPED_TRACE(std::string(term.name) + (onlcr ? "" : ", line feeds as they are"));
            std::vector<std::string> env = environment(bin_program("pc_termtest"));
            env.push_back(std::string("TERM=") + term.name);
            env.push_back(own.variable());
            std::string program = bin_program("pc_termtest");
            PtySession s({"/bin/sh", "-c", std::string(onlcr ? "" : "stty -onlcr; ") + "exec '" + program + "'"}, env);
            VtermModel vt(25, 80, term.erasing);
            size_t fed = 0;
            auto shown = [&] {
                s.read_until_quiet(200ms, 5s);
                vt.write(s.output().substr(fed));
                fed = s.output().size();
                return cells_of(vt);
            };
            ASSERT_TRUE(s.read_until([](const std::string& out) { return out.find("Terminal-Test") != std::string::npos; },
                                     5s))
                << s.output();
            std::vector<std::vector<std::string>> seen;
            seen.push_back(shown());
            s.type("b");
            seen.push_back(shown());
            s.resize(25, 81);
            vt.resize(25, 81);
            shown();
            s.resize(25, 80);
            vt.resize(25, 80);
            seen.push_back(shown());
            if (onlcr) {
                // The device adds the CR, so the frames' line feeds go alone.
                EXPECT_NE(s.output().find("\r\n"), std::string::npos);
                EXPECT_EQ(s.output().find("\r\r\n"), std::string::npos) << "a CR sent before a line feed the device returns";
            }
            s.type("\x1b");
            EXPECT_EQ(s.wait(5s), 0);
            if (reference.empty()) {
                reference = seen;
                continue;
            }
            for (size_t i = 0; i < seen.size(); ++i)
                for (int r = 0; r < 25; ++r)
                    ASSERT_EQ(seen[i][size_t(r)], reference[i][size_t(r)]) << stages[i] << ", row " << r;
        }
    }
}
