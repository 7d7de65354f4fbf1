// The command `menu` as a user types it: its command line, where it finds
// the home, `--init`, `--check` on the demo, and the findings it shows after
// a start that ended because of MENU.DAT (a replay run through the launcher).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/dos_text.h"
#include "tests/support/files.h"
#include "tests/support/pc_test.h"
#include "tests/support/replay_steps.h"
#include "tests/support/screen_dump.h"

namespace {

using testing_pc::crlf;
using testing_pc::read_file;
using testing_pc::TempDir;

// What one run of the command left behind. The status stays -1 until a run is recorded, a value
// that neither an exit code nor the signal encoding in menu() can produce.
struct Ran {
    int status = -1;
    std::string out, err;
};

// Runs the real program as a child process and looks at it from outside: exit status, both output
// streams and the files it leaves. The framework builds a new fixture for each test, so the
// directories start empty every time.
class MenuCommand : public ::testing::Test {
protected:
    // `menu ARGS` in `cwd`, with a clean environment: HOME is a fresh
    // directory, no XDG_CONFIG_HOME and no PC_ variables unless given.
    Ran menu(const std::vector<std::string>& args, const std::string& cwd,
             std::map<std::string, std::string> env = {}) {
        // Output goes to files instead of pipes, so a child that prints a lot can't block while
        // the parent sits in waitpid. The directory is separate from `cwd`, so tests about files
        // in the working directory never see these two.
        TempDir io;
        pid_t pid = fork();
        if (pid == 0) {
            // The child leaves through _Exit on failure, so it never returns into the test
            // framework and runs none of the exit handlers copied from the parent. Status 125
            // marks a failure before the program was started.
            if (chdir(cwd.c_str()) != 0) std::_Exit(125);
            // Locale variables of the developer's session go too, which is why the expected
            // messages are German unless a test sets LANG or a relative of it.
            clearenv();
            setenv("PATH", "/usr/bin:/bin", 1);
            setenv("HOME", user.path().c_str(), 1);
            // Comes after PATH and HOME and overwrites, so a test can replace those two as well.
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            // The working directory has already changed here, so the paths of `io` have to be
            // absolute to reach the files the parent reads later.
            if (!freopen(io.file("out").c_str(), "w", stdout) || !freopen(io.file("err").c_str(), "w", stderr))
                std::_Exit(125);
            // execv wants pointers to non-const char but doesn't write through them, so the casts
            // are harmless. The strings belong to `program` and `args`, which live until the
            // process image is replaced.
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached only if execv failed, since a successful call doesn't return. A wrong
            // program path therefore shows up as status 127.
            std::_Exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal is reported the way shells do it: SIGSEGV, number 11, gives
        // 139. The files are read only after waitpid, when the child has finished writing.
        return Ran{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), io.read("out"), io.read("err")};
    }
    // Where the command looks, and where `--init` writes without a directory, as long as no usable
    // XDG_CONFIG_HOME is set. It is built from `user` because menu() exports that directory as
    // HOME.
    std::string config() const { return user.path() + "/.config/programmmenue"; }
    // `user` plays the user's HOME, `home` the directory that holds a menu. Keeping them apart
    // shows which of the two a run took its MENU.DAT from.
    TempDir user, home;
    // Not const, because a test may point it at a copy of the program in another directory before
    // calling menu().
    std::string program = testing_pc::program_path("menu");
};

// Follows the error line on standard error after a bad command line; the comparison is exact, so a
// new option has to be added here too.
const char kUsage[] =
    "Aufruf: menu [VERZEICHNIS] | menu --check [VERZEICHNIS] | menu --init [--demo] [VERZEICHNIS] | menu --help | "
    "menu --version\n";

TEST_F(MenuCommand, BadCommandLinesGiveTheUsageAndStatusTwo) {
    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    // Each row breaks one rule: unknown long and short options, two directories, two modes at
    // once, a directory where none is taken, and `--demo` without `--init`, both alone and beside
    // another mode.
    const Bad cases[] = {
        {{"--frobnicate"}, "unbekannte Option „--frobnicate“"},
        {{"-x", "."}, "unbekannte Option „-x“"},
        {{"a", "b"}, "nur ein Verzeichnis auf einmal"},
        {{"--check", "--init"}, "nur eine Option auf einmal"},
        {{"--help", "."}, "„--help“ und „--version“ nehmen kein Verzeichnis"},
        {{"--demo"}, "„--demo“ geht nur mit „--init“"},
        {{"--check", "--demo", "."}, "„--demo“ geht nur mit „--init“"},
    };
    for (const Bad& b : cases) {
        Ran r = menu(b.args, home.path());
        EXPECT_EQ(r.status, 2) << b.error;
        EXPECT_EQ(r.err, "menu: " + std::string(b.error) + "\n" + kUsage);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(MenuCommand, HelpAndVersionGoToStandardOutput) {
    Ran help = menu({"--help"}, home.path());
    EXPECT_EQ(help.status, 0);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test: the
    // usage line must come first, whatever follows it.
    EXPECT_EQ(help.out.rfind("Aufruf: menu [VERZEICHNIS]                 das Menü starten\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("menu(1) und menu.dat(5)"), std::string::npos);
    Ran version = menu({"--version"}, home.path());
    EXPECT_EQ(version.status, 0);
    // The version is joined to its neighbours by the preprocessor, so MENU_VERSION has to be
    // defined as a string literal, quotes included.
    EXPECT_EQ(version.out, "menu (Programmmenü) " MENU_VERSION "\n");
    EXPECT_FALSE(std::filesystem::exists(home.file("MENU2.BAT"))) << "no menu was started";
}

TEST_F(MenuCommand, TheHomeIsTheDirectoryGivenThenTheCurrentOneThenTheConfigurationDirectory) {
    std::string sound = crlf({"hauptmenu:", "Texte", "", "Texte:", "edit"});
    std::string broken = crlf({"hauptmenu:", "Spiele"});
    std::filesystem::create_directories(config());
    TempDir elsewhere;
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // command starts.
    std::ofstream(config() + "/MENU.DAT") << broken;
    std::ofstream(config() + "/menu.hlp") << "";

    Ran r = menu({"--check"}, elsewhere.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, config() + "/MENU.DAT:2: error: kein Abschnitt „Spiele:“ mit den Befehlen des Eintrags „Spiele“\n" +
                         config() + "/MENU.DAT: 1 Fehler, keine Warnungen\n");

    // Both places now hold a menu. Status 0 proves that the current directory wins over the
    // configuration directory; the file is found under its lower-case name but reported as
    // MENU.DAT.
    home.write("menu.dat", sound);
    home.write("menu.hlp", "");
    r = menu({"--check"}, home.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "MENU.DAT: keine Fehler, keine Warnungen\n") << "the current directory's, in any letter case";

    // The current directory still holds the sound menu, so status 1 shows that a directory on the
    // command line goes before it.
    r = menu({"--check", config()}, home.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind(config() + "/MENU.DAT:2: error:", 0), 0u) << r.out;

    // An absolute XDG_CONFIG_HOME replaces ~/.config instead of being searched in addition: the
    // broken menu there is still in place, yet the message doesn't mention it. The expected text
    // also needs a machine with no MENU.DAT in the system directory's `default`.
    TempDir xdg;
    r = menu({"--check"}, elsewhere.path(), {{"XDG_CONFIG_HOME", xdg.path()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "menu: Kein MENU.DAT in " + elsewhere.path() + ", keins in " + xdg.path() +
                         "/programmmenue und keins in " MENU_SYSTEM_DIR "/default; „menu --init“ legt eins in " +
                         xdg.path() + "/programmmenue an.\n");
}

// XDG_CONFIG_HOME counts only as an absolute path: a relative one is
// ignored, for finding the home and for --init, and ~/.config is used.
TEST_F(MenuCommand, ARelativeXdgConfigHomeIsIgnored) {
    TempDir elsewhere;
    // A trap: taken relative to the working directory, "rel" would lead to this broken menu.
    // `--init` would then report other paths, and the check would end with status 1 instead of 0.
    std::filesystem::create_directories(elsewhere.file("rel/programmmenue"));
    elsewhere.write("rel/programmmenue/MENU.DAT", crlf({"hauptmenu:", "Spiele"}));
    elsewhere.write("rel/programmmenue/menu.hlp", "");
    const std::map<std::string, std::string> relative = {{"XDG_CONFIG_HOME", "rel"}};
    Ran r = menu({"--init"}, elsewhere.path(), relative);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, config() + "/MENU.DAT angelegt\n" + config() + "/menu.hlp angelegt\n");
    std::ofstream(config() + "/MENU.DAT") << crlf({"hauptmenu:", "Texte", "", "Texte:", "edit"});
    // `elsewhere` has no MENU.DAT at its top level, so the search passes the current directory and
    // has to reach ~/.config, which the printed path shows.
    r = menu({"--check"}, elsewhere.path(), relative);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, config() + "/MENU.DAT: keine Fehler, keine Warnungen\n");
}

TEST_F(MenuCommand, WithoutAHomeNoMenuIsStarted) {
    Ran r = menu({}, home.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "menu: Kein MENU.DAT in " + home.path() + ", keins in " + config() +
                         " und keins in " MENU_SYSTEM_DIR "/default; „menu --init“ legt eins in " + config() + " an.\n");
    // With a directory given there is no search: the message names that one place, and the
    // suggested `--init` command repeats the directory.
    r = menu({home.path()}, "/");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "menu: In " + home.path() + " gibt es kein MENU.DAT; „menu --init " + home.path() +
                         "“ legt eins an.\n");
    r = menu({home.file("nichts")}, "/");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "menu: " + home.file("nichts") + " ist kein Verzeichnis.\n");
}

// Reads from the source tree, so the tests compare with the templates as they are now and not with
// copies that would have to be kept up to date.
std::string source_file(const std::string& path) { return read_file(std::string(MENU_SOURCE_DIR) + "/" + path); }

// The starter is chosen by the message locale; what is written is the
// template as it stands (UTF-8, LF), and `menu --check` finds nothing in it.
TEST_F(MenuCommand, InitWritesTheStarterInTheUsersLanguage) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;  // the folder under starter/
    };
    // German is the default, for no locale and for C alike. LC_ALL outranks LANG, so C beside
    // en_US gives "de"; LANGUAGE is a list of preferences whose first match counts, so "en_GB:de"
    // gives "en" even under a German LANG.
    const Case cases[] = {
        {{}, "de"},
        {{{"LANG", "C.UTF-8"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_GB:de"}}, "en"},
    };
    for (const Case& c : cases) {
        std::string want = std::string("starter/") + c.language + "/";
        bool english = std::string(c.language) == "en";
        std::string written = english ? " written\n" : " angelegt\n";
        // A new directory for each case, because `--init` refuses to replace a MENU.DAT left by
        // the round before.
        TempDir dir;
        Ran r = menu({"--init", dir.path()}, "/", c.env);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, dir.path() + "/MENU.DAT" + written + dir.path() + "/menu.hlp" + written);
        for (const char* name : {"MENU.DAT", "menu.hlp"}) {
            std::string got = dir.read(name);
            EXPECT_EQ(got, source_file(want + name)) << want << name;
            EXPECT_EQ(got.find('\r'), std::string::npos) << want << name << ": LF line ends";
        }
        Ran check = menu({"--check", dir.path()}, "/", c.env);
        EXPECT_EQ(check.status, 0);
        EXPECT_EQ(check.out, dir.path() + (english ? "/MENU.DAT: no errors, no warnings\n"
                                                    : "/MENU.DAT: keine Fehler, keine Warnungen\n"))
            << want;
    }
    // The two bytes are the UTF-8 form of "ü". Comparing the written file with its template can't
    // notice a template saved in another encoding, so the template itself is tested here.
    EXPECT_NE(source_file("starter/de/MENU.DAT").find("Men\xc3\xbc bearbeiten\n"), std::string::npos) << "UTF-8";
    // If the two languages had equal files, the comparisons in the loop would pass for the wrong
    // one too.
    EXPECT_NE(source_file("starter/en/MENU.DAT"), source_file("starter/de/MENU.DAT"));
    EXPECT_NE(source_file("starter/en/menu.hlp"), source_file("starter/de/menu.hlp"));
}

TEST_F(MenuCommand, InitWritesIntoTheConfigurationDirectoryAndNeverOverwrites) {
    Ran r = menu({"--init"}, home.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, config() + "/MENU.DAT angelegt\n" + config() + "/menu.hlp angelegt\n");
    TempDir anywhere;
    EXPECT_EQ(read_file(config() + "/MENU.DAT"), source_file("starter/de/MENU.DAT"));
    // Run from an empty directory, so the menu can be found only through the configuration
    // directory.
    EXPECT_EQ(menu({"--check"}, anywhere.path()).status, 0) << "menu --init, then menu from anywhere";

    // The existing file has a lower-case name, yet it must count as MENU.DAT. Each file is decided
    // on its own: the missing menu.hlp is still written, while the status is 1 because one file
    // was refused.
    home.write("menu.dat", "mein eigenes\r\n");
    r = menu({"--init", home.path()}, "/");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, home.path() + "/menu.hlp angelegt\n");
    EXPECT_EQ(r.err, "menu: " + home.path() + "/MENU.DAT gibt es schon; nicht überschrieben\n");
    EXPECT_EQ(home.read("menu.dat"), "mein eigenes\r\n");
    EXPECT_EQ(home.read("menu.hlp"), source_file("starter/de/menu.hlp"));
}

TEST_F(MenuCommand, InitDemoWritesTheDemonstration) {
    // Both orders of the two options must work. The last argument only holds a place and is
    // replaced by a fresh directory in each round. LANG is English to show that the demonstration
    // doesn't depend on the language.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--init", "--demo", home.path()}, {"--demo", "--init", home.path()}}) {
        TempDir dir;
        std::vector<std::string> a = args;
        a.back() = dir.path();
        Ran r = menu(a, "/", {{"LANG", "en_US.UTF-8"}});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read("MENU.DAT"), source_file("demo/MENU.DAT"));
        EXPECT_EQ(dir.read("menu.hlp"), source_file("demo/menu.hlp"));
    }
}

// Entries of the starter run as a user chooses them: through the start
// procedure, MENU2.BAT and the pause. A submenu's section, a shell line, a
// DOS pipe into more, the options dialog on the manual's entry, and a
// heading that makes a command's output wait for a key.
TEST_F(MenuCommand, TheStartersEntriesRunTheirCommands) {
    // No locale is passed, so this is the German starter, and the entry names and key counts below
    // belong to it. Moving an entry in that template means changing the number of Down keys here.
    ASSERT_EQ(menu({"--init", home.path()}, "/").status, 0);
    // Lies in HOME, where the entries for files and for the largest folders are expected to show
    // it by name.
    std::filesystem::create_directories(user.file("Sammlung"));
    std::ofstream(user.file("Sammlung/brief.txt")) << std::string(5000, 'x');
    // A manual with a single page. MANPATH points here, so the lookup of "probe" doesn't depend on
    // the pages installed on the machine.
    TempDir man;
    std::filesystem::create_directories(man.file("man1"));
    man.write("man1/probe.1", ".TH PROBE 1\n.SH NAME\nprobe \\- a page to find\n");
    struct Case {
        const char* entry;
        const char* keys;  // from the menu's start
        const char* shows;
    };
    const Case cases[] = {
        {"Plattenplatz (df)", "key Space Down Down Enter", "Filesystem"},
        {"Größte Ordner", "key Space Down Down Down Enter", "/Sammlung/"},
        {"Handbuch zu ...", "move 5 5\nclick right\nwait 5\ntext -w probe\nkey Enter", "/man1/probe.1"},
        {"Dateien", "key Space Down Down Down Down Down Down Enter", "Sammlung"},
        {"Speicher (free)", "key Space Down Down Down Down Down Down Down Right Enter", "Speicher:"},
        {"System (uname)", "key Space Down Down Down Down Down Down Down Right Up Enter", "Linux"},
    };
    for (const Case& c : cases) {
        TempDir io;
        // The dump is taken after the command has run and before Space leaves the pause, so one
        // screen must show both the output and the pause text. Esc then ends the menu, without
        // which the run wouldn't finish with status 0.
        io.write("script", testing_pc::kSettle + c.keys + "\nwait 20\ndump ran\nkey Space\n" + testing_pc::kSettle +
                               "key Esc\n");
        Ran r = menu({home.path()}, "/",
                     {{"PC_SCRIPT", io.file("script")}, {"PC_DUMP", io.file("dump")}, {"MANPATH", man.path()}});
        EXPECT_EQ(r.status, 0) << c.entry << ": " << r.err;
        std::string screen = testing_pc::screen_labelled(io.read("dump"), "ran");
        // An empty text means the script never got as far as its dump. Stopping here prints the
        // whole dump, which says more than the failed searches that would follow.
        ASSERT_FALSE(screen.empty()) << c.entry << ":\n" << io.read("dump");
        EXPECT_NE(screen.find(c.shows), std::string::npos) << c.entry << ":\n" << screen;
        EXPECT_NE(screen.find("Wenn Du gelesen hast"), std::string::npos) << c.entry << ": the pause\n" << screen;
    }
}

TEST_F(MenuCommand, CheckOnTheDemo) {
    Ran r = menu({"--check", std::string(MENU_SOURCE_DIR) + "/demo"}, home.path());
    EXPECT_EQ(r.status, 0);
    std::string demo = std::string(MENU_SOURCE_DIR) + "/demo/";
    // Warnings alone leave the status at 0. The line numbers 71 and 233 refer to demo/MENU.DAT, so
    // adding or removing lines above them in the demo changes this text.
    EXPECT_EQ(r.out, demo + "MENU.DAT:71: warning: „Stufe 10       >“ öffnet die 11. Ebene; das Menü hat nur 10 und "
                            "meldet „Das war eine Ebene zuviel“\n" +
                         demo + "MENU.DAT:233: warning: „Batch-Eintrag-b:“ ist ein Stapel-Abschnitt; die neu startende "
                                "Ausgabe (menuneu) behandelt ihn wie jeden anderen\n" +
                         demo + "MENU.DAT: keine Fehler, 2 Warnungen\n");
}

// README's examples of `menu --check demo`, in German and in English, are
// what the command prints there.
TEST_F(MenuCommand, TheReadmesCheckExamplesAreWhatTheCheckOfTheDemoPrints) {
    struct Example {
        const char* command;
        std::map<std::string, std::string> env;
    };
    // The command includes the four spaces of README's indented block, since it is compared with
    // the whole line.
    const Example examples[] = {{"    $ menu --check demo", {}},
                                {"    $ LANG=en_US.UTF-8 menu --check demo", {{"LANG", "en_US.UTF-8"}}}};
    for (const Example& e : examples) {
        std::istringstream readme(source_file("README.md"));
        std::string shown;
        bool in_example = false;
        // Collecting starts after the command line and ends at the first line not indented by four
        // spaces, a blank one included. A line "    demo/MENU.DAT: ..." is added as
        // "demo/MENU.DAT: ...", which is the form the command prints.
        for (std::string line; std::getline(readme, line);) {
            if (line == e.command) {
                in_example = true;
            } else if (in_example) {
                if (line.rfind("    ", 0) != 0) break;
                shown += line.substr(4) + "\n";
            }
        }
        ASSERT_FALSE(shown.empty()) << "README.md has no example after \"" << e.command << "\"";
        // Started in the source directory with the relative name "demo", because the command
        // prints paths as they were given and README shows them that way.
        Ran r = menu({"--check", "demo"}, MENU_SOURCE_DIR, e.env);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, shown) << e.command;
    }
}

// The menu ends with "In der Datei MENU.DAT stimmt etwas nicht." when Texte is
// chosen; once it has ended, `menu` tells where (the section Alt, which
// nothing reaches, is a warning left to `menu --check`).
TEST_F(MenuCommand, AfterTheMenuEndedBecauseOfMenuDatTheFindingsComeOnStandardError) {
    home.write("MENU.DAT", crlf({"hauptmenu:", "Texte", "Uhr", "", "Uhr:", "date", "", "Alt:", "ls"}));
    home.write("menu.hlp", "");
    TempDir io;
    io.write("script", "wait 5\nkey Enter\nkey Enter\nwait 5\ndump fehler\nkey x\n");
    Ran r = menu({}, home.path(), {{"PC_SCRIPT", io.file("script")}, {"PC_DUMP", io.file("dump")}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(io.read("dump").find("In der Datei MENU.DAT stimmt etwas nicht."), std::string::npos) << io.read("dump");
    // The file is named without a directory because the home was found as the current directory.
    // The count has to agree with the check, including the warning that isn't printed.
    EXPECT_EQ(r.err, "menu: Das Menü endete mit einem Fehler; „menu --check“ findet:\n"
                     "MENU.DAT:2: error: kein Abschnitt „Texte:“ mit den Befehlen des Eintrags „Texte“\n"
                     "MENU.DAT: 1 Fehler, 1 Warnung\n")
        << "the errors, and the warnings only counted";
}

TEST_F(MenuCommand, AHomeOutsideTheDrivesRootIsExplainedAfterTheMenusOwnMessage) {
    home.write("MENU.DAT", crlf({"hauptmenu:", "Uhr", "", "Uhr:", "date"}));
    home.write("menu.hlp", "");
    // `root` is a sibling of the home and not its parent, so the home can't be reached from the
    // drive. The menu file itself is complete, which leaves the location as the only error.
    TempDir io, root;
    io.write("script", "key x\n");
    Ran r = menu({}, home.path(),
                 {{"PC_SCRIPT", io.file("script")}, {"PC_DUMP", io.file("dump")}, {"PC_ROOT", root.path()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(io.read("dump").find("Verzeichnis-Setz-Fehler"), std::string::npos) << io.read("dump");
    EXPECT_EQ(r.err, "menu: Das Menü endete mit einem Fehler; „menu --check“ findet:\n"
                     "MENU.DAT: error: das Verzeichnis " + home.path() + " liegt außerhalb von PC_ROOT (" + root.path() +
                         "); das Menü endet mit „Verzeichnis-Setz-Fehler“\n"
                     "MENU.DAT: 1 Fehler, keine Warnungen\n");
}

// Aliases keep most homes within DOS's 63 characters; one deeper still
// keeps the program's own message, and the command names the directory.
TEST_F(MenuCommand, AHomeTooDeepForDosIsExplainedAfterTheMenusOwnMessage) {
    std::string deep = home.path();
    // Each round adds eight characters, such as "/Ordner0", so the eight levels make 64 on their
    // own. That is over the limit of 63 however short the temporary directory's path is.
    for (int i = 0; i < 8; ++i) deep += "/Ordner" + std::to_string(i);
    std::filesystem::create_directories(deep);
    std::ofstream(deep + "/MENU.DAT", std::ios::binary) << crlf({"hauptmenu:", "Uhr", "", "Uhr:", "date"});
    std::ofstream(deep + "/menu.hlp", std::ios::binary);
    TempDir io;
    io.write("script", "key x\n");
    Ran r = menu({}, deep, {{"PC_SCRIPT", io.file("script")}, {"PC_DUMP", io.file("dump")}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(io.read("dump").find("Verzeichnis-Setz-Fehler"), std::string::npos) << io.read("dump");
    // For a home of "/tmp/abcdef", 11 characters, this gives 10 + 64 = 74.
    size_t dos = home.path().size() - 1 + 8 * 8;  // without the leading '/', eight "\OrdnerN"
    EXPECT_NE(r.err.find("MENU.DAT: error: das Verzeichnis " + deep + " ist für DOS zu tief: sein Weg unter PC_ROOT (/) hat " +
                         std::to_string(dos) + " Zeichen, DOS fasst 63; das Menü endet mit „Verzeichnis-Setz-Fehler“\n"),
              std::string::npos)
        << r.err;
}

// `menu --check DIR` on a MENU.DAT that is a FIFO without a writer names it
// and ends, without waiting for a writer.
TEST_F(MenuCommand, CheckNamesAMenuDatThatIsAFifoWithoutWaitingForIt) {
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and menu()
    // waits without a time limit. If the command opened the file before looking at its type, this
    // test would hang and not fail.
    ASSERT_EQ(mkfifo(home.file("MENU.DAT").c_str(), 0600), 0);
    home.write("menu.hlp", "");
    Ran r = menu({"--check", home.path()}, user.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, home.path() + "/MENU.DAT: error: ist eine benannte Pipe (FIFO), keine gewöhnliche Datei; das Menü "
                                   "meldet „Die Datei MENU.DAT konnte nicht geöffnet werden“\n" +
                         home.path() + "/MENU.DAT: 1 Fehler, keine Warnungen\n");
}

TEST_F(MenuCommand, OtherEndsOfTheMenuShowNoFindings) {
    // Every entry has its section, so a check finds no errors, and nothing may appear on standard
    // error however the menu ends.
    home.write("MENU.DAT", crlf({"hauptmenu:", "Texte", "Uhr", "", "Uhr:", "date", "", "Texte:", "ls"}));
    home.write("menu.hlp", "");
    TempDir io;
    io.write("script", "wait 5\nkey Esc\n");
    Ran left = menu({}, home.path(), {{"PC_SCRIPT", io.file("script")}, {"PC_DUMP", io.file("dump")}});
    EXPECT_EQ(left.status, 0);
    EXPECT_EQ(left.err, "");
    io.write("script", "key x\n");
    // The status is 1, as after a faulty MENU.DAT, but the cause lies elsewhere. The findings must
    // therefore depend on what the check reports and not on the status alone.
    Ran no_mouse = menu({}, home.path(),
                        {{"PC_SCRIPT", io.file("script")}, {"PC_DUMP", io.file("dump")}, {"PC_NOMOUSE", "1"}});
    EXPECT_EQ(no_mouse.status, 1) << "Kein Maustreiber!";
    EXPECT_EQ(no_mouse.err, "") << "status 1 without an error in MENU.DAT";
}

// Without MENU.BAT the interpreter would hand "menu" to the host shell, which
// finds this command again: the command says so instead and starts nothing.
TEST_F(MenuCommand, AnIncompleteInstallationIsNamedAndStartsNothing) {
    TempDir bin;
    // copy_file carries the permissions over, so the copies can be executed. MENU.BAT is left out
    // on purpose.
    for (const char* name : {"menu", "command"})
        std::filesystem::copy_file(testing_pc::program_path(name), bin.file(name));
    home.write("MENU.DAT", crlf({"hauptmenu:", "Eins", "", "Eins:", "echo eins"}));
    // The message names MENU.BAT in `bin`, so the command looks for its parts beside its own
    // program file. Running the copy is what makes the installation incomplete.
    program = bin.file("menu");
    Ran r = menu({}, home.path());
    // A status of its own, distinct from the 1 for a faulty or missing menu and the 2 for a bad
    // command line.
    EXPECT_EQ(r.status, 72);
    EXPECT_NE(r.err.find(bin.file("MENU.BAT") + " fehlt"), std::string::npos) << r.err;
}

}  // namespace
