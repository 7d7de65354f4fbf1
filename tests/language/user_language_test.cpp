// What a user sees, in the language the locale variables choose: the first
// picture's notice, the pause, the help's waiting message, a fatal message
// about MENU.DAT, `menu --help` and a finding of `menu --check`. One table of
// the variables for all of them.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pc_test.h"
#include "tests/support/replay_steps.h"
#include "tests/support/screen_dump.h"

namespace {

using testing_pc::rows_of;
using testing_pc::RunResult;
using testing_pc::run_program;
using testing_pc::screen_labelled;
using testing_pc::TempDir;

// Runs the programs once per locale and compares what they show with the text of the wanted
// language. Each row of kLocales carries the variables and a Language, and that value is the index
// into kTexts, so the enumerators and the rows of kTexts must stay in the same order: de is 0, en
// is 1. The screen tests pass the variables to run_program and read labelled screen dumps, while
// the tests of menu's options go through menu_says, which forks the program and captures its
// standard output.
enum Language { de, en };

struct Locale {
    const char* why;
    // Entries have the form NAME=value, ready to be handed to a child process.
    std::vector<std::string> env;  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE; empty is not set
    Language want;
};

// All four variables are passed each time, an unset one with an empty value: vars("", "", "C", "")
// gives LC_ALL=, LC_MESSAGES=, LANG=C and LANGUAGE=. The expected languages therefore rely on
// empty counting as not set.
std::vector<std::string> vars(const char* lc_all, const char* lc_messages, const char* lang, const char* language) {
    return {std::string("LC_ALL=") + lc_all, std::string("LC_MESSAGES=") + lc_messages, std::string("LANG=") + lang,
            std::string("LANGUAGE=") + language};
}

const Locale kLocales[] = {
    {"no locale", vars("", "", "", ""), de},
    {"C", vars("", "", "C", ""), de},
    {"C.UTF-8", vars("", "", "C.UTF-8", ""), de},
    {"POSIX", vars("", "", "POSIX", ""), de},
    {"de_DE.UTF-8", vars("", "", "de_DE.UTF-8", ""), de},
    {"en_US.UTF-8", vars("", "", "en_US.UTF-8", ""), en},
    {"en_GB", vars("", "", "en_GB", ""), en},
    {"LC_MESSAGES before LANG", vars("", "en_US.UTF-8", "de_DE.UTF-8", ""), en},
    {"LC_ALL before LC_MESSAGES", vars("de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ""), de},
    {"LC_ALL=C before LANG", vars("C", "", "en_US.UTF-8", ""), de},
    {"LANGUAGE before LANG", vars("", "", "de_DE.UTF-8", "fr:en_GB"), en},
    {"LANGUAGE the other way", vars("", "", "en_US.UTF-8", "de"), de},
    {"LANGUAGE passed over in the C locale", vars("", "", "C", "en"), de},
};

// Each language's text, UTF-8 as the screen dumps show code page 437.
struct Texts {
    const char* notice;
    // Expected on two successive screen rows, so each string must match a whole row.
    const char* pause[2];
    const char* waiting;
    const char* no_menudat[3];
    const char* help_first_line;
    // The finding and the summary begin at the file name; the test puts the directory in front,
    // since that differs from run to run.
    const char* finding;
    const char* summary;
};

// Indexed by Language: German first, then English.
const Texts kTexts[] = {
    {"F1 \u00f6ffnet Hilfe",
     {"Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du",
      "nur eine (Maus-)Taste zu dr\u00fccken, und Dein Men\u00fc ist wieder f\u00fcr Dich da."},
     "Ich warte nur auf einen (Maus-)Tastendruck, dann bin ich wieder voll da.",
     {"Die Datei MENU.DAT konnte nicht ge\u00f6ffnet werden bzw. existiert(noch) nicht,",
      "bzw. nicht im aktuellen Verzeichnis.", "Programm beendet."},
     "Aufruf: menu [VERZEICHNIS]                 das Men\u00fc starten",
     "MENU.DAT:2: error: kein Abschnitt \u201eSpiele:\u201c mit den Befehlen des Eintrags \u201eSpiele\u201c",
     "MENU.DAT: 1 Fehler, keine Warnungen"},
    {"F1 opens help",
     {"Once you have read what the program had to tell you, all you need",
      "to do is press a key or a mouse button, and your menu will be back."},
     "I'm only waiting for a key or a mouse click, then I'm right back.",
     {"The file MENU.DAT could not be opened or does not exist (yet),", "or is not in the current directory.",
      "Program ended."},
     "Usage: menu [DIR]                          start the menu",
     "MENU.DAT:2: error: no section \u201cSpiele:\u201d with the commands of the entry \u201cSpiele\u201d",
     "MENU.DAT: 1 error, no warnings"},
};

// A home under a drive of its own: hauptmenu with one entry, a help text.
struct Home {
    TempDir root;
    Home() {
        // The entry Datum has its section, so the menu is complete; both files are written once
        // and serve the runs of all locales.
        root.write("MENU.DAT", "hauptmenu:\nDatum\n\nDatum:\necho x\n");
        root.write("menu.hlp", "Hilfe\n");
    }
    RunResult run(const std::string& program, const std::string& script, const Locale& l) const {
        // A copy, because the locale's row is const and shared by the tests; PC_ROOT is added to
        // this run's list only.
        std::vector<std::string> env = l.env;
        env.push_back("PC_ROOT=" + root.path());
        return run_program(program, {}, script, root.path(), env);
    }
};

std::string row(const std::string& screen, size_t r) {
    std::vector<std::string> rows = rows_of(screen);
    // A dump with too few rows yields an empty string, so the comparison fails with its message
    // instead of reading past the vector.
    return r < rows.size() ? rows[r] : "";
}

TEST(UserLanguage, TheFirstPicturesNotice) {
    Home h;
    for (const Locale& l : kLocales) {
        RunResult r = h.run("menuneu", testing_pc::kSettle + "dump first\nkey Esc\n", l);
        EXPECT_EQ(r.exit_code, 0) << l.why;
        // The whole row is compared: the notice must start at column 64 in both languages, with
        // nothing but blanks to its left.
        EXPECT_EQ(row(screen_labelled(r.dumps, "first"), 24), std::string(64, ' ') + kTexts[l.want].notice) << l.why;
    }
}

TEST(UserLanguage, ThePauseAfterACommandsOutput) {
    TempDir dir;
    dir.write("screen.txt", "Ausgabe\n");
    for (const Locale& l : kLocales) {
        std::vector<std::string> env = l.env;
        env.push_back("PC_SCREEN=" + dir.file("screen.txt"));
        // The dump has to come before the key, which ends the wait and with it the picture to be
        // checked.
        RunResult r = run_program("halteda", {}, "wait 20\ndump waiting\nkey x\n", dir.path(), env);
        std::string waiting = screen_labelled(r.dumps, "waiting");
        EXPECT_EQ(row(waiting, 2), kTexts[l.want].pause[0]) << l.why << "\n" << r.dumps;
        EXPECT_EQ(row(waiting, 3), kTexts[l.want].pause[1]) << l.why;
    }
}

TEST(UserLanguage, TheHelpsWaitingMessage) {
    Home h;
    for (const Locale& l : kLocales) {
        RunResult r = h.run("menuneu", "key F1\ndump help\nkey Space\nwait 6\nkey Esc\n", l);
        std::string help = screen_labelled(r.dumps, "help");
        // This line comes from the user's own menu.hlp and stays German in each locale; only the
        // waiting message two rows below changes.
        EXPECT_EQ(row(help, 0), "Hilfe") << l.why << "\n" << r.dumps;
        EXPECT_EQ(row(help, 2), kTexts[l.want].waiting) << l.why << "\n" << help;
    }
}

TEST(UserLanguage, TheFatalMessageWithoutMenuDat) {
    // The directory stays without a MENU.DAT, which is what brings up the message.
    TempDir empty;
    for (const Locale& l : kLocales) {
        std::vector<std::string> env = l.env;
        env.push_back("PC_ROOT=" + empty.path());
        RunResult r = run_program("menuneu", {}, "dump waiting\nkey x\n", empty.path(), env);
        EXPECT_EQ(r.exit_code, 1) << l.why;
        std::string waiting = screen_labelled(r.dumps, "waiting");
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(row(waiting, i), kTexts[l.want].no_menudat[i]) << l.why << " " << i;
    }
}

// `menu ARGS` with the locale's variables and nothing else of this
// process's environment; its standard output.
std::string menu_says(const std::vector<std::string>& args, const Locale& l, int& status) {
    TempDir io;
    pid_t pid = fork();
    if (pid == 0) {
        // Without this, locale variables of the test process could reach the program and decide
        // its language in place of the row's.
        clearenv();
        setenv("PATH", "/usr/bin:/bin", 1);
        setenv("HOME", io.path().c_str(), 1);
        // putenv keeps the pointer it is given rather than copying the text, so each entry gets a
        // copy of its own that lasts until execv.
        for (const std::string& e : l.env) putenv(strdup(e.c_str()));
        // Standard output is redirected before execv, which keeps the open descriptor; status 125
        // tells a failure here from 127, a failed execv.
        if (!freopen(io.file("out").c_str(), "w", stdout)) std::_Exit(125);
        std::string program = testing_pc::program_path("menu");
        // execv takes pointers to non-const char and a null pointer as the end; the pointers lead
        // into program and args, which both live until the call.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv failed; _Exit ends the child without running the exit handlers it
        // inherited from the test process.
        std::_Exit(127);
    }
    int raw = 0;
    // Waiting first makes sure the program has finished writing before its output is read.
    waitpid(pid, &raw, 0);
    // A child ended by a signal has no exit status and gives -1, which no test here expects.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return io.read("out");
}

TEST(UserLanguage, TheCommandsHelp) {
    for (const Locale& l : kLocales) {
        int status = -1;
        std::string out = menu_says({"--help"}, l, status);
        EXPECT_EQ(status, 0) << l.why;
        EXPECT_EQ(out.substr(0, out.find('\n')), kTexts[l.want].help_first_line) << l.why;
    }
}

TEST(UserLanguage, AFindingOfTheCheckAndItsSummary) {
    TempDir home;
    home.write("MENU.DAT", "hauptmenu:\nSpiele\n");
    home.write("menu.hlp", "");
    for (const Locale& l : kLocales) {
        int status = -1;
        std::string out = menu_says({"--check", home.path()}, l, status);
        EXPECT_EQ(status, 1) << l.why;
        std::string prefix = home.path() + "/";
        // Comparing the entire output also rules out further findings, including any about the
        // empty menu.hlp.
        EXPECT_EQ(out, prefix + kTexts[l.want].finding + "\n" + prefix + kTexts[l.want].summary + "\n") << l.why;
    }
}

}  // namespace
