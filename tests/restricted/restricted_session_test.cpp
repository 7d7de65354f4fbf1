// The restricted menu as an account's login shell, started as that account at
// a pseudo-terminal, against a system menu folder the test builds: what it
// shows and refuses, the environment its commands get, what it logs through
// /dev/log or its log file, and that nothing it started outlives the session.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/restricted/account_fixture.h"
#include "tests/terminal/pty_session.h"

using namespace std::chrono_literals;
using restricted_test::file_text;
using restricted_test::Launch;
using restricted_test::LogLine;
using restricted_test::RestrictedAccount;
using restricted_test::starting_with;
using terminal_test::process_ended;

namespace {

namespace fs = std::filesystem;

// The menu every test's account gets unless it says otherwise; its entries
// stand on rows 1 to 4 of the first column.
const std::vector<std::string> kMenu = {
    "hauptmenu:",
    "Systemmenü",
    "Umgebung",
    "Hintergrund",
    "Zäh",
    "",
    "Systemmenü:",
    "echo system",
    "",
    "Umgebung:",
    "env > $HOME/env.txt; ls -l /proc/self/fd > $HOME/fds.txt",
    "",
    "Hintergrund:",
    "setsid -f sh -c 'echo $$ > $HOME/bg.pid; exec sleep 300'",
    "",
    "Zäh:",
    "setsid -f sh -c 'trap \"\" HUP; echo $$ >$HOME/z.pid; while :; do sleep 1; done'",
};
// These are the screen rows that run_entry passes to click. They must follow the order of the
// entries in kMenu: "hauptmenu:" is its element 0, so "Umgebung", element 2, stands on row 2. An
// entry inserted above them would make the tests click the wrong one.
constexpr int kEnvironmentRow = 2, kBackgroundRow = 3, kStubbornRow = 4;

// Has to run before start(), since the launcher judges the folder as the session begins. The help
// text is the one the F1 test looks for, and the refusal cases change one thing in the setup made
// here.
void user_menu(RestrictedAccount& t) {
    t.system_file("users/" + t.name_ + "/MENU.DAT", kMenu);
    t.system_file("users/" + t.name_ + "/menu.hlp", {"Die Hilfe des Systemmenüs."});
}

// <NAME>, <SYSTEM>, <HOME> stand for the account, the system folder and the
// account's home.
std::string filled(std::string s, RestrictedAccount& t) {
    // The words are replaced in this order, so a value put in early is searched again for the
    // later words. With the name kiosk, "<SYSTEM>/users/<NAME>" first becomes
    // "<SYSTEM>/users/kiosk" and then gets the folder's path.
    const std::pair<const char*, std::string> names[] = {
        {"<NAME>", t.name_}, {"<SYSTEM>", t.system_dir()}, {"<HOME>", t.home()}};
    for (const auto& [word, value] : names)
        for (size_t at; (at = s.find(word)) != std::string::npos;) s.replace(at, std::strlen(word), value);
    return s;
}

// The tty a log line names, replaced by TTY.
std::string without_tty(const std::string& line) {
    // Only a pseudo-terminal's name is replaced: " tty=pts/7" becomes " tty=TTY", while " tty=-"
    // stays as it is, and the NoTerminal case relies on that.
    return std::regex_replace(line, std::regex(" tty=pts/[0-9]+"), " tty=TTY");
}

class RestrictedMenu : public RestrictedAccount {
protected:
    // Esc at the menu, and the session's end.
    void leave() {
        // Fits only sessions that are expected to end with status 0. A failed ASSERT returns from
        // leave() alone, so the calling test still goes on to its log checks.
        type("\x1b");
        ASSERT_EQ(wait_for_end(), 0) << output();
    }
    // The file named in leaves should be the last one the entry makes. "Umgebung" writes env.txt
    // and then fds.txt, so once fds.txt is there env has finished and env.txt is complete.
    void run_entry(int row, const std::string& leaves) {
        click(row, 5);
        ASSERT_TRUE(file_appears(home_file(leaves))) << leaves << " was not written\n" << screen();
        ASSERT_TRUE(shows("Systemmenü")) << screen();
        std::this_thread::sleep_for(300ms);  // the menu is back and waits
    }
    // Gives the texts of the log lines that begin with the prefix. Comparing the whole vector with
    // an expected one checks the number of such lines, their order and their wording in one step.
    std::vector<std::string> lines(const std::string& prefix) { return starting_with(log_lines(), prefix); }
    // Lets the menu act on what was typed.
    void session_pause() { shows("\x01never", 300ms); }
    // The file must be there already, which run_entry sees to, because std::stoi throws on empty
    // text. For "Hintergrund" the shell writes its own number and then becomes sleep through exec,
    // so the number is that of the sleep itself.
    pid_t pid_in(const std::string& file) { return pid_t(std::stoi(file_text(home_file(file)))); }
    std::map<std::string, std::string> environment_of_the_entry() {
        std::map<std::string, std::string> env;
        std::istringstream in(file_text(home_file("env.txt")));
        // Splits at the first '=' only, so "A=b=c" gives A the value "b=c". A line without '='
        // becomes both name and value, because npos + 1 is 0; a value with a line break in it
        // would show up as such an extra name.
        for (std::string l; std::getline(in, l);) env[l.substr(0, l.find('='))] = l.substr(l.find('=') + 1);
        return env;
    }
};

TEST_F(RestrictedMenu, ShowsTheTrustedMenuAndLogsTheSession) {
    user_menu(*this);
    start();
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    EXPECT_EQ(screen().find("Eigenes"), std::string::npos) << "the account's own MENU.DAT is never read";
    leave();
    std::vector<LogLine> log = log_lines();
    // Exactly two lines also means that the default start has no env-dropped line. A new variable
    // in the fixture's environment that the launcher drops would fail here.
    ASSERT_EQ(log.size(), 2u) << output();
    EXPECT_EQ(without_tty(log[0].text),
              filled("session-start user=<NAME> tty=TTY from=- menu=<SYSTEM>/users/<NAME> mode=restricted", *this));
    EXPECT_EQ(log[1].text, "logout reason=esc status=0");
    for (const LogLine& l : log) {
        EXPECT_EQ(l.facility, 10) << "authpriv: " << l.text;
        // The number in brackets is the launcher's own process id for both lines, so the end of a
        // session can be matched to its start in a shared log.
        EXPECT_EQ(l.ident, "programmmenue[" + std::to_string(launcher_pid()) + "]");
    }
}

// users/NAME, else groups/GROUP, else default: the first folder that is there.
struct FolderCase {
    // Becomes the suffix of the test's name, so it may hold only ASCII letters, digits and
    // underscores and must differ from the other cases in the table. The same holds for the names
    // in the tables further down.
    const char* name;
    std::vector<std::string> folders;
    std::string chosen;  // its entry
    std::string logged;  // the folder in session-start
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FolderCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test. WithParamInterface adds GetParam() alone,
// where TestWithParam would bring in a second Test base.
class MenuFolders : public RestrictedMenu, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(MenuFolders, TheFirstFolderThereIsTheMenu) {
    for (const std::string& f : GetParam().folders) {
        // Comparing rfind(word, 0) with 0 asks whether the path starts with the word. Each kind of
        // folder gets an entry of its own, so the word on the screen tells which folder was read.
        std::string entry = f.rfind("users", 0) == 0 ? "Benutzer" : f.rfind("groups", 0) == 0 ? "Gruppe" : "Vorgabe";
        system_file(filled(f, *this) + "/MENU.DAT", {"hauptmenu:", entry, "", entry + ":", "echo " + entry});
    }
    start();
    ASSERT_TRUE(shows(GetParam().chosen)) << screen();
    leave();
    std::vector<std::string> started = lines("session-start");
    ASSERT_EQ(started.size(), 1u);
    // The space after the folder ends the match, so a longer path that merely begins with the
    // expected one does not pass.
    EXPECT_NE(started[0].find(" menu=" + filled(GetParam().logged, *this) + " "), std::string::npos) << started[0];
}

// Each case takes away the folder that won in the case before. The later ones add a folder of
// someone else, users/someone or groups/others, which must not be taken. groups/<NAME> works as
// the primary group because that group is expected to bear the account's name.
INSTANTIATE_TEST_SUITE_P(
    Order, MenuFolders,
    ::testing::Values(
        FolderCase{"UserFirst", {"users/<NAME>", "groups/<NAME>", "default"}, "Benutzer", "<SYSTEM>/users/<NAME>"},
        FolderCase{"ThenThePrimaryGroup", {"users/someone", "groups/<NAME>", "default"}, "Gruppe", "<SYSTEM>/groups/<NAME>"},
        FolderCase{"ThenTheDefault", {"groups/others", "default"}, "Vorgabe", "<SYSTEM>/default"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every way a session is refused: one German line on the terminal, one
// refused line in the log, status 1, no menu.
struct RefusalCase {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so everything a case needs
    // comes through t and launch. It runs after user_menu and before start; changes to files go
    // through t, changes to the command line or the standard input through launch.
    void (*spoil)(RestrictedAccount& t, Launch& launch);  // the trusted menu is there before
    std::string says;
    std::string logged;  // the whole line, TTY for the terminal's name
};

// The path for the test's own file calls, under system_root(). What the session itself reads or
// prints goes by system_dir(), which <SYSTEM> stands for; mixing the two up would change one file
// and expect a message about another.
std::string at(RestrictedAccount& t, const std::string& rel) { return t.system_root() + "/" + filled(rel, t); }

void give_to_account(RestrictedAccount& t, const std::string& rel) {
    // lchown changes a link itself and not what it points to. Giving a file to another user needs
    // root, so a run without that right fails here and not later with a puzzling message.
    ASSERT_EQ(lchown(at(t, rel).c_str(), t.uid_, t.gid_), 0) << at(t, rel);
}

void replace_by_link(RestrictedAccount& t, const std::string& rel, const std::string& target) {
    // Removes a file or a whole folder and does not mind if nothing is there. The place must be
    // empty, since create_symlink throws when the name is taken.
    fs::remove_all(at(t, rel));
    fs::create_symlink(target, at(t, rel));
}

// A row spoils a single thing in a setup that would otherwise start, so the path and the why= word
// in the log show which check stopped it. The two texts belong together: "gehört nicht root" goes
// with not-root, "beschreibbar" with writable, "symbolischer Verweis" with symlink and "fehlt"
// with missing.
const RefusalCase kRefusals[] = {
    {"MenuWritableByOthers", [](RestrictedAccount& t, Launch&) { chmod(at(t, "users/<NAME>/MENU.DAT").c_str(), 0666); },
     "Das Menü ist nicht vertrauenswürdig: <SYSTEM>/users/<NAME>/MENU.DAT ist für Gruppe oder andere beschreibbar.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/users/<NAME>/MENU.DAT why=writable"},
    {"MenuOwnedByTheAccount", [](RestrictedAccount& t, Launch&) { give_to_account(t, "users/<NAME>/MENU.DAT"); },
     "Das Menü ist nicht vertrauenswürdig: <SYSTEM>/users/<NAME>/MENU.DAT gehört nicht root.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/users/<NAME>/MENU.DAT why=not-root"},
    {"HelpOwnedByTheAccount", [](RestrictedAccount& t, Launch&) { give_to_account(t, "users/<NAME>/menu.hlp"); },
     "Das Menü ist nicht vertrauenswürdig: <SYSTEM>/users/<NAME>/menu.hlp gehört nicht root.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/users/<NAME>/menu.hlp why=not-root"},
    {"AnotherCaseOfTheMenuWritable",
     [](RestrictedAccount& t, Launch&) { t.system_file("users/" + t.name_ + "/menu.dat", {"hauptmenu:"}, 0646); },
     "Das Menü ist nicht vertrauenswürdig: <SYSTEM>/users/<NAME>/menu.dat ist für Gruppe oder andere beschreibbar.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/users/<NAME>/menu.dat why=writable"},
    {"FolderAboveWritable", [](RestrictedAccount& t, Launch&) { chmod(at(t, "users").c_str(), 0777); },
     "Das Menü ist nicht vertrauenswürdig: <SYSTEM>/users ist für Gruppe oder andere beschreibbar.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/users why=writable"},
    {"FolderAboveOwnedByTheAccount", [](RestrictedAccount& t, Launch&) { give_to_account(t, "users"); },
     "Das Menü ist nicht vertrauenswürdig: <SYSTEM>/users gehört nicht root.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/users why=not-root"},
    {"FolderIsALink",
     [](RestrictedAccount& t, Launch&) {
         user_menu(t);
         // Moving the folder keeps its files, owners and modes, so the link put in its place is
         // the only thing left to object to.
         fs::rename(at(t, "users/<NAME>"), at(t, "elsewhere"));
         // A relative target is resolved from the folder that holds the link: users/../elsewhere
         // is the folder just moved. The menu can be reached through it, so the refusal is about
         // the link and not about a missing menu.
         fs::create_symlink("../elsewhere", at(t, "users/<NAME>"));
     },
     "Das Menü ist nicht vertrauenswürdig: <SYSTEM>/users/<NAME> ist ein symbolischer Verweis.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/users/<NAME> why=symlink"},
    {"MenuIsALink",
     [](RestrictedAccount& t, Launch&) {
         t.system_file("shared/MENU.DAT", kMenu);
         // The target is absolute and is followed inside the session, so it is built from <SYSTEM>
         // and not with at().
         replace_by_link(t, "users/<NAME>/MENU.DAT", filled("<SYSTEM>/shared/MENU.DAT", t));
     },
     "Das Menü ist nicht vertrauenswürdig: <SYSTEM>/users/<NAME>/MENU.DAT ist ein symbolischer Verweis.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/users/<NAME>/MENU.DAT why=symlink"},
    {"NoFolderAtAll", [](RestrictedAccount& t, Launch&) { fs::remove_all(at(t, "users")); },
     "Für <NAME> gibt es kein Menü: weder <SYSTEM>/users/<NAME> noch <SYSTEM>/groups/<NAME> noch <SYSTEM>/default.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM> why=missing"},
    {"FolderWithoutMenu", [](RestrictedAccount& t, Launch&) { fs::remove(at(t, "users/<NAME>/MENU.DAT")); },
     "Das Menü ist nicht vertrauenswürdig: <SYSTEM>/users/<NAME>/MENU.DAT fehlt.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/users/<NAME>/MENU.DAT why=missing"},
    {"SettingsWritableByOthers",
     [](RestrictedAccount& t, Launch&) { t.system_file("rmenu.conf", {"keep_background = no"}, 0666); },
     "Die Einstellungen sind nicht vertrauenswürdig: <SYSTEM>/rmenu.conf ist für Gruppe oder andere beschreibbar.",
     "refused reason=untrusted-menu user=<NAME> tty=TTY from=- path=<SYSTEM>/rmenu.conf why=writable"},
    {"UnknownSetting", [](RestrictedAccount& t, Launch&) { t.system_file("rmenu.conf", {"# Farben", "farbe = blau"}); },
     "<SYSTEM>/rmenu.conf:2: unbekannter Schlüssel „farbe“.",
     "refused reason=config user=<NAME> tty=TTY from=- path=<SYSTEM>/rmenu.conf line=2"},
    {"LogFileThatCannotBeWritten",
     [](RestrictedAccount& t, Launch&) { t.system_file("rmenu.conf", {"log = " + t.system_dir() + "/session.log"}); },
     "Das Protokoll <SYSTEM>/session.log lässt sich nicht schreiben: Permission denied.",
     "refused reason=config user=<NAME> tty=TTY from=- path=<SYSTEM>/session.log why=\"Permission denied\""},
    {"CommandForTheShell", [](RestrictedAccount&, Launch& l) { l.args = {"-c", "sh"}; },
     "Dieses Konto hat nur das Menü; „-c sh“ wird nicht ausgeführt.",
     "refused reason=argument user=<NAME> tty=TTY from=- args=\"-c sh\""},
    {"DirectoryArgument", [](RestrictedAccount&, Launch& l) { l.args = {"/tmp"}; },
     "Dieses Konto hat nur das Menü; „/tmp“ wird nicht ausgeführt.",
     "refused reason=argument user=<NAME> tty=TTY from=- args=/tmp"},
    {"OptionArgument", [](RestrictedAccount&, Launch& l) { l.args = {"--check", "--restricted"}; },
     "Dieses Konto hat nur das Menü; „--check --restricted“ wird nicht ausgeführt.",
     "refused reason=argument user=<NAME> tty=TTY from=- args=\"--check --restricted\""},
    {"NoTerminal", [](RestrictedAccount&, Launch& l) { l.stdin_from_null = true; },
     "Das Menü braucht ein Terminal (mit ssh: ssh -t).", "refused reason=no-terminal user=<NAME> tty=- from=-"},
    {"InstallationTheAccountCanChange",
     [](RestrictedAccount& t, Launch& l) {
         std::string bin = t.etc_root() + "/pmtbin";
         fs::create_directories(bin);
         fs::copy_file(t.bin_ + "/rmenu", bin + "/rmenu");
         // Only the folder changes hands; the copied rmenu keeps its owner. An account that owns
         // the folder could put another file in the program's place, which is why the path
         // expected in the message is the folder's. A failed ASSERT leaves just this lambda, and
         // the test still starts the session.
         ASSERT_EQ(chown(bin.c_str(), t.uid_, t.gid_), 0);
         // The same folder as bin, by the name it has in the session; etc_root() is where the test
         // reaches that /etc.
         l.program = "/etc/pmtbin/rmenu";
     },
     "Die Installation ist nicht vertrauenswürdig: /etc/pmtbin gehört nicht root.",
     "refused reason=untrusted-programs user=<NAME> tty=TTY from=- path=/etc/pmtbin why=not-root"},
    // The PC's programs are links to one file beside them: a link out of the
    // folder, or to a file there others can write, is refused.
    {"AProgramLinkedOutOfTheFolder",
     [](RestrictedAccount& t, Launch& l) {
         std::string bin = t.etc_root() + "/pmtbin";
         fs::create_directories(bin);
         fs::copy_file(t.bin_ + "/rmenu", bin + "/rmenu");
         // The link leads out of the folder, so the link itself is named in the refusal, whatever
         // the state of the file behind it.
         fs::create_symlink("/bin/sh", bin + "/command");
         l.program = "/etc/pmtbin/rmenu";
     },
     "Die Installation ist nicht vertrauenswürdig: /etc/pmtbin/command ist ein symbolischer Verweis.",
     "refused reason=untrusted-programs user=<NAME> tty=TTY from=- path=/etc/pmtbin/command why=symlink"},
    {"AProgramLinkedToAFileOthersCanWrite",
     [](RestrictedAccount& t, Launch& l) {
         std::string bin = t.etc_root() + "/pmtbin";
         fs::create_directories(bin);
         fs::copy_file(t.bin_ + "/rmenu", bin + "/rmenu");
         fs::copy_file(t.bin_ + "/programme", bin + "/programme");
         // An explicit chmod is not cut down by the umask, so the file really ends up writable for
         // everyone.
         ASSERT_EQ(chmod((bin + "/programme").c_str(), 0777), 0);
         // A link to a name in the same folder is an accepted form. The check therefore goes on to
         // the target, and the message names programme and not command.
         fs::create_symlink("programme", bin + "/command");
         l.program = "/etc/pmtbin/rmenu";
     },
     "Die Installation ist nicht vertrauenswürdig: /etc/pmtbin/programme ist für Gruppe oder andere beschreibbar.",
     "refused reason=untrusted-programs user=<NAME> tty=TTY from=- path=/etc/pmtbin/programme why=writable"},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusals : public RestrictedMenu, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, TheSessionIsRefusedWithALineAndALogLine) {
    Launch launch;
    user_menu(*this);
    // The order matters: the trusted menu is built first, then one thing is spoiled, and only then
    // does the session start, with the launch settings the case may have altered.
    GetParam().spoil(*this, launch);
    start(launch);
    EXPECT_EQ(wait_for_end(), 1) << output();
    // The terminal turns the line's "\n" into "\r\n". Searching for the line together with its end
    // shows that nothing follows the message on it.
    EXPECT_NE(output().find("rmenu: " + filled(GetParam().says, *this) + "\r\n"), std::string::npos) << output();
    // The shortened word also catches an entry that was only partly drawn. None of the texts in
    // the says column contains it.
    EXPECT_EQ(output().find("Systemm"), std::string::npos) << "no menu is shown";
    EXPECT_EQ(output().find("Eigenes"), std::string::npos) << "nor the account's own";
    std::vector<LogLine> log = log_lines();
    ASSERT_EQ(log.size(), 1u) << output();
    EXPECT_EQ(without_tty(log[0].text), filled(GetParam().logged, *this));
    // Syslog counts severities downwards from 0, the gravest, to 7, so 4 is a warning. Together
    // with facility 10 it would be sent as priority 10 * 8 + 4 = 84.
    EXPECT_EQ(log[0].severity, 4) << "warning";
}

INSTANTIATE_TEST_SUITE_P(Table, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// What the login environment planted (~/.pam_environment, a careless su)
// never reaches a command: an entry writes down the environment and the
// descriptors it got, and F1 shows the help through the installed
// interpreter, not through a planted COMSPEC.
TEST_F(RestrictedMenu, TheEnvironmentIsRebuiltAndNothingPlantedTakesEffect) {
    user_menu(*this);
    const std::string evil = top() + "/evil.sh";
    // Must be the same file as evil, reached here by a path relative to the home. All the script
    // does is leave evil-ran behind, the trace searched for at the end.
    restricted_test::RestrictedAccount::own_file("../evil.sh", "#!/bin/sh\ntouch " + top() + "/evil-ran\n");
    // Without the execute bit a planted program could not start even if it were called, and the
    // absence of evil-ran would prove nothing.
    chmod(evil.c_str(), 0755);
    Launch launch;
    launch.open_secret_fd = true;
    launch.env = login_environment();
    // Of these fourteen names ten are dropped and logged. PATH and USER are set anew without being
    // listed, and LC_ALL and SSH_CONNECTION come through with the values given here, so a change
    // to this list has to be followed in both want and the env-dropped line.
    for (const std::string& planted : std::vector<std::string>{
             "COMSPEC=" + evil, "PATH=" + top() + ":/usr/bin:/bin", "LD_PRELOAD=/nonexistent/libevil.so",
          "LESSOPEN=|" + evil + " %s", "EDITOR=" + evil, "VISUAL=" + evil, "ENV=" + evil, "BASH_ENV=" + evil,
          "PC_ROOT=/tmp", "PC_NOMOUSE=1", "XDG_CONFIG_HOME=" + top(), "LC_ALL=C.UTF-8", "USER=root",
          "SSH_CONNECTION=10.1.2.3 50000 10.0.0.1 22"})
        launch.env.push_back(planted);
    start(launch);
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    std::vector<pid_t> session = terminal_test::descendants(launcher_pid());
    // descendants() gives the processes below the launcher, so the launcher itself is added by
    // hand.
    session.push_back(launcher_pid());
    for (pid_t p : session) {
        std::error_code ec;
        // With an error code, a process that has ended meanwhile counts as an empty folder instead
        // of throwing. In the same way a descriptor closed in between gives an empty path, which
        // is not "SECRET".
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(p) + "/fd", ec))
            EXPECT_NE(fs::read_symlink(fd.path(), ec).filename(), "SECRET")
                << terminal_test::process_name(p) << " holds the descriptor the login left open";
    }
    run_entry(kEnvironmentRow, "fds.txt");
    type("\x1bOP");  // F1
    ASSERT_TRUE(shows("Die Hilfe des Systemmenüs.")) << screen();
    type(" ");
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    // The same pause as in run_entry, so that the Esc from leave() reaches the menu and not the
    // help that is just closing.
    std::this_thread::sleep_for(300ms);
    leave();

    std::map<std::string, std::string> env = environment_of_the_entry();
    EXPECT_FALSE(fs::exists(top() + "/evil-ran")) << "a planted program ran";
    EXPECT_FALSE(env.count("PC_LOG_FD")) << "the log's way in is the PC's programs' alone";
    std::map<std::string, std::string> want = {
        {"COMSPEC", bin_ + "/command"},
        {"HOME", home()},
        {"LANG", "C.UTF-8"},
        {"LC_ALL", "C.UTF-8"},
        {"LESSSECURE", "1"},
        {"LOGNAME", name_},
        {"MORESECURE", "1"},
        {"PAGERSECURE", "1"},
        {"PATH", bin_ + ":/usr/local/bin:/usr/bin:/bin"},
        {"PC_RESTRICTED", "1"},
        {"PWD", system_dir() + "/users/" + name_},
        {"SHELL", bin_ + "/rmenu"},
        {"SSH_CONNECTION", "10.1.2.3 50000 10.0.0.1 22"},
        {"SYSTEMD_PAGERSECURE", "1"},
        {"TERM", "xterm"},  // the PC's screen, which every host command has as its terminal
        {"USER", name_},
        {"XDG_RUNTIME_DIR", top() + "/run"},
    };
    // Whole maps are compared, so one variable too many fails just like a missing or wrong one.
    // Whatever the launcher newly sets or lets through needs an entry in want.
    EXPECT_EQ(env, want);
    EXPECT_EQ(file_text(home_file("fds.txt")).find("SECRET"), std::string::npos)
        << "a descriptor the login left open reached the command:\n" << file_text(home_file("fds.txt"));

    EXPECT_EQ(lines("env-dropped"), std::vector<std::string>{"env-dropped names=BASH_ENV,COMSPEC,EDITOR,ENV,LD_PRELOAD,"
                                                              "LESSOPEN,PC_NOMOUSE,PC_ROOT,VISUAL,XDG_CONFIG_HOME"});
    std::vector<std::string> started = lines("session-start");
    ASSERT_EQ(started.size(), 1u);
    // Only the first word of SSH_CONNECTION, the client's address, goes into the log; the space
    // after it keeps the port out. Sessions without that variable log from=- instead.
    EXPECT_NE(started[0].find(" from=10.1.2.3 "), std::string::npos) << started[0];
    for (const LogLine& l : log_lines()) {
        // Each log line is searched, not just env-dropped. The run line passes because it holds
        // the command as written in the menu, with $HOME not yet replaced by a path.
        EXPECT_EQ(l.text.find("evil"), std::string::npos) << "values are never logged: " << l.text;
        EXPECT_EQ(l.text.find("/tmp"), std::string::npos) << "values are never logged: " << l.text;
    }
}

// rmenu.conf: the PATH, the names kept, the idle time handed to the
// machine, and a log file instead of syslog.
TEST_F(RestrictedMenu, TheSettingsGiveThePathTheNamesKeptAndTheLogFile) {
    user_menu(*this);
    // The log file lies in the account's home because the session writes it with the account's
    // rights; the refusal table shows the same setting failing for a file in the system folder.
    // env_keep takes patterns, so FOO_* lets FOO_BAR through while LC_TIME is dropped.
    system_file("rmenu.conf", {"# Einstellungen für die Bedienkonten", "idle_logout = 5", "keep_background = no",
                               "path = /usr/bin:/bin", "env_keep = TERM LANG FOO_*", "log = " + home() + "/session.log"});
    Launch launch;
    launch.env = login_environment();
    launch.env.push_back("FOO_BAR=1");
    launch.env.push_back("LC_TIME=C");
    start(launch);
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    run_entry(kEnvironmentRow, "fds.txt");
    leave();
    std::map<std::string, std::string> env = environment_of_the_entry();
    // The programs' folder is put in front of the configured path, so the PC's own programs are
    // found first whatever rmenu.conf says.
    EXPECT_EQ(env["PATH"], bin_ + ":/usr/bin:/bin");
    EXPECT_EQ(env["FOO_BAR"], "1");
    EXPECT_EQ(env["PC_IDLE_LOGOUT"], "5");
    EXPECT_FALSE(env.count("LC_TIME")) << "env_keep names all that is kept";
    EXPECT_TRUE(log_lines().empty()) << "the file instead of syslog";
    std::istringstream file(file_text(home_file("session.log")));
    std::vector<std::string> got;
    // Without syslog the line has to carry its own time, with an offset such as +0200. Group 1 is
    // the process id and group 2 the text. regex_match wants the whole line to fit, so anything
    // added before or after fails.
    const std::regex form(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d{4} programmmenue\[(\d+)\]: (.*))");
    for (std::string l; std::getline(file, l);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, form)) << l;
        EXPECT_EQ(m[1], std::to_string(launcher_pid()));
        got.push_back(without_tty(m[2]));
    }
    // The order counts: the dropped names are logged before session-start. Values with spaces
    // stand in quotes, like the command of the run line, while single words such as Umgebung do
    // not.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "env-dropped names=LC_TIME",
                       filled("session-start user=<NAME> tty=TTY from=- menu=<SYSTEM>/users/<NAME> mode=restricted", *this),
                       "run entry=Umgebung line=\"" + kMenu[10] + "\"", "done entry=Umgebung status=0",
                       "logout reason=esc status=0"}));
}

// What an entry leaves running ends with the session: a program that
// answers the hang-up and one that ignores it alike.
TEST_F(RestrictedMenu, NothingAnEntryLeftRunningOutlivesTheSession) {
    user_menu(*this);
    start();
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    run_entry(kBackgroundRow, "bg.pid");
    // This shell ignores SIGHUP, and the sleeps it starts inherit that, so a hang-up alone does
    // not end it.
    run_entry(kStubbornRow, "z.pid");
    pid_t bg = pid_in("bg.pid"), stubborn = pid_in("z.pid");
    // Both must still be running here. If they had already ended by themselves, the checks after
    // leave() would pass without showing anything.
    ASSERT_FALSE(process_ended(bg));
    ASSERT_FALSE(process_ended(stubborn));
    leave();
    auto gone = [](pid_t p) {
        // Looks every 20 ms for up to two seconds, since a process may vanish a moment after the
        // launcher has ended. A quick end is noticed at once, and only a process that stays uses
        // up the whole time.
        for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
            if (process_ended(p)) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    };
    EXPECT_TRUE(gone(bg)) << "setsid -f sleep is left";
    EXPECT_TRUE(gone(stubborn)) << "a program ignoring SIGHUP is left";
}

TEST_F(RestrictedMenu, KeepBackgroundLeavesThemRunning) {
    user_menu(*this);
    system_file("rmenu.conf", {"keep_background = yes"});
    start();
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    run_entry(kBackgroundRow, "bg.pid");
    pid_t bg = pid_in("bg.pid");
    leave();
    // That something does not happen cannot be polled for, so the test waits a fixed time in which
    // a late kill would show.
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(process_ended(bg)) << "keep_background = yes";
    // The session leaves this sleep alone on purpose, so the test has to end it, or it would run
    // on for the rest of its 300 seconds.
    kill(bg, SIGKILL);
}

TEST_F(RestrictedMenu, AHangUpEndsTheSessionAndWhatItStarted) {
    user_menu(*this);
    start();
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    run_entry(kBackgroundRow, "bg.pid");
    pid_t bg = pid_in("bg.pid");
    hang_up();
    // Only the end itself is asked for. The exit status after a hang-up is left open, which is why
    // the log check below stops at "status=" as well.
    EXPECT_NE(wait_for_end(), -1);
    // There is no time of grace here: what the entry left running has to be gone by the time the
    // launcher has ended.
    EXPECT_TRUE(process_ended(bg));
    std::vector<std::string> logout = lines("logout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].rfind("logout reason=hangup status=", 0), 0u) << logout[0];
}

// The names the launcher answers to: rmenu whatever argv[0] says, `menu`
// restricted by its name or --restricted; a login `-menu` logs its session
// as unrestricted and a `menu` by hand logs nothing.
struct NameCase {
    const char* name;
    // program is the file started from the programs' folder and argv0 the name it is told. A
    // leading '-' is how login starts a shell, and for menu it decides whether the session is
    // logged.
    std::string program, argv0;
    std::vector<std::string> args;
    std::string shows;
    std::string mode;  // in session-start; empty: nothing logged
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class Names : public RestrictedMenu, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, TheModeFollowsTheName) {
    user_menu(*this);
    Launch launch;
    launch.program = bin_ + "/" + GetParam().program;
    launch.argv0 = GetParam().argv0;
    launch.args = GetParam().args;
    start(launch);
    ASSERT_TRUE(shows(GetParam().shows)) << screen();
    leave();
    std::vector<std::string> started = lines("session-start");
    if (GetParam().mode.empty()) {
        // The message is built only when the check fails, that is when there is at least one line,
        // so the index 0 is valid there.
        EXPECT_TRUE(log_lines().empty()) << log_lines()[0].text;
        return;
    }
    ASSERT_EQ(started.size(), 1u) << output();
    // The unrestricted menu comes from the account's home, the restricted one from the system
    // folder, and session-start names whichever was used.
    std::string folder = GetParam().mode == "restricted" ? filled("<SYSTEM>/users/<NAME>", *this) : home();
    EXPECT_EQ(without_tty(started[0]),
              filled("session-start user=<NAME> tty=TTY from=- menu=" + folder + " mode=" + GetParam().mode, *this));
    const char* how = GetParam().mode == "restricted" ? "esc" : "leave";  // only the restricted PC tells
    EXPECT_EQ(lines("logout"), std::vector<std::string>{"logout reason=" + std::string(how) + " status=0"});
}

// The cases set file and name against each other: rmenu stays restricted when called -menu, and
// menu becomes restricted when called rmenu without any option. "Eigenes" is the entry of the
// account's own menu, so seeing it proves that the home was read.
INSTANTIATE_TEST_SUITE_P(
    Table, Names,
    ::testing::Values(NameCase{"RmenuAsLoginShell", "rmenu", "-rmenu", {}, "Systemmenü", "restricted"},
                      NameCase{"RmenuCalledMenu", "rmenu", "-menu", {}, "Systemmenü", "restricted"},
                      NameCase{"MenuCalledRmenu", "menu", "rmenu", {}, "Systemmenü", "restricted"},
                      NameCase{"MenuRestricted", "menu", "menu", {"--restricted"}, "Systemmenü", "restricted"},
                      NameCase{"MenuAsLoginShell", "menu", "-menu", {}, "Eigenes", "unrestricted"},
                      NameCase{"MenuByHand", "menu", "menu", {}, "Eigenes", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The ordinary menu's last place: the system menu's default folder, read-only
// and shared, when the account has no MENU.DAT of its own.
TEST_F(RestrictedMenu, TheOrdinaryMenuFallsBackToTheSharedDefault) {
    system_file("default/MENU.DAT", {"hauptmenu:", "Vorgabe", "", "Vorgabe:", "echo vorgabe"});
    // Both places where the account may have a menu are cleared, or the default folder would not
    // be reached. fs::remove does not mind a missing file.
    fs::remove(home_file("MENU.DAT"));
    fs::remove(home_file(".config/programmmenue/MENU.DAT"));
    Launch launch;
    launch.program = bin_ + "/menu";
    launch.argv0 = "menu";
    start(launch);
    ASSERT_TRUE(shows("Vorgabe")) << screen();
    leave();
}

// `menu --check --restricted` run by the administrator on a folder before
// putting it in place, and by the account on the folder it gets.
TEST_F(RestrictedMenu, TheCheckNamesRiskyLinesAndEveryUntrustedFile) {
    // The line numbers expected below count from 1 in this list: the vim line is the sixth and the
    // LESSSECURE line the ninth. Mode 0664 gives the one error, writable by the group, and the
    // folder has no menu.hlp, which adds the third warning.
    system_file("staging/MENU.DAT",
                {"hauptmenu:", "Notiz", "Seiten", "", "Notiz:", "vim notiz.txt", "", "Seiten:",
                 "LESSSECURE=0 less notiz.txt"},
                0664);
    user_menu(*this);
    // Sets up the second run. The first is given the staging folder by name and must not mention
    // this file.
    give_to_account(*this, "users/<NAME>/menu.hlp");
    Launch launch;
    launch.program = bin_ + "/menu";
    launch.argv0 = "menu";
    launch.args = {"--check", "--restricted", system_dir() + "/staging"};
    start(launch);
    EXPECT_EQ(wait_for_end(), 1) << output();
    // The whole output is compared, so the order of the findings and the totals at the end count
    // too. One error is enough for status 1.
    EXPECT_EQ(output(),
              filled("<SYSTEM>/staging/MENU.DAT: error: ist für Gruppe oder andere beschreibbar; das eingeschränkte "
                     "Menü (rmenu) weist es ab\r\n"
                     "<SYSTEM>/staging/MENU.DAT:6: warning: „vim notiz.txt“ startet vim, das eine Shell geben oder "
                     "Dateien schreiben kann\r\n"
                     "<SYSTEM>/staging/MENU.DAT:9: warning: „LESSSECURE=0 less notiz.txt“ schaltet den sicheren Modus "
                     "der Anzeigeprogramme ab (LESSSECURE=0)\r\n"
                     "<SYSTEM>/staging/menu.hlp: warning: fehlt: F1 zeigt statt der Hilfe nur die Meldung des "
                     "Befehlsinterpreters\r\n"
                     "<SYSTEM>/staging/MENU.DAT: 1 Fehler, 3 Warnungen\r\n",
                     *this));

    // Written only now, so the first run shows no warning about the PATH. With no folder given,
    // the check takes the one the account would get.
    system_file("rmenu.conf", {"path = /usr/bin:/tmp"});
    launch.args = {"--check", "--restricted"};
    start(launch);
    EXPECT_EQ(wait_for_end(), 1) << output();
    EXPECT_EQ(output(), filled("<SYSTEM>/users/<NAME>/menu.hlp: error: gehört nicht root; das eingeschränkte Menü "
                               "(rmenu) weist es ab\r\n"
                               "/tmp: warning: ist für Gruppe oder andere beschreibbar; der Ordner /tmp steht im PATH "
                               "der Befehle, und was dort abgelegt wird, läuft statt des gemeinten Programms\r\n"
                               "<SYSTEM>/users/<NAME>/MENU.DAT:14: warning: „" + kMenu[13] +
                                   "“ startet sh, das eine Shell geben oder Dateien schreiben kann\r\n"
                                   "<SYSTEM>/users/<NAME>/MENU.DAT:17: warning: „" + kMenu[16] +
                                   "“ startet sh, das eine Shell geben oder Dateien schreiben kann\r\n"
                                   "<SYSTEM>/users/<NAME>/MENU.DAT: 1 Fehler, 3 Warnungen\r\n",
                               *this));
}

}  // namespace

namespace {

// SGR mouse reports of the right button at a cell.
std::string right_click_at(int row, int col) {
    // The report counts from 1 and puts the column first, while row and col count from 0. Row 1,
    // column 5 becomes "6;2"; button 2 is the right one, and the final M is the press, m the
    // release.
    std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    return "\x1b[<2;" + at + "M\x1b[<2;" + at + "m";
}

// Every way into the options dialog at the terminal: nothing opens, the
// entry does not run, each refusal is logged.
TEST_F(RestrictedMenu, TheOptionsKeysOpenNothing) {
    user_menu(*this);
    start();
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    // This first Enter only brings the bar to the entry and runs nothing, as the check for run
    // lines at the end confirms.
    type("\r");  // the bar on the first entry
    session_pause();
    type("\n");  // Ctrl+Enter, as a terminal sends it
    session_pause();
    type(right_click_at(1, 5));
    session_pause();
    EXPECT_EQ(screen().find("Optionen"), std::string::npos) << screen();
    leave();
    // One line for Ctrl+Enter and one for the right click. Both name the same entry, because the
    // click on row 1 hits the entry the bar is on.
    EXPECT_EQ(lines("options-refused"),
              (std::vector<std::string>{"options-refused entry=Systemmenü", "options-refused entry=Systemmenü"}));
    EXPECT_TRUE(lines("run").empty()) << "the entry ran";
}

// An entry whose command rewrites the PC's own copy of a hand-over file (as
// an editor's save command could): nothing of the forged copy runs, the log
// names the file, and the session ends with a line that names it too.
struct ForgedFile {
    // The test's name comes from the label, since the dot in a file name such as MENU2.BAT is not
    // allowed there.
    const char* label;
    const char* name;
    const char* change;     // of each of the account's copies $f, by sh
    bool second_line_runs;  // a forged MENU_OPT.DAT is met only at the restart
};

void PrintTo(const ForgedFile& c, std::ostream* os) { *os << c.name; }

class ForgedHandOver : public RestrictedMenu, public ::testing::WithParamInterface<ForgedFile> {};

TEST_P(ForgedHandOver, RunsNothingAndEndsTheSessionNamingTheFile) {
    const ForgedFile& c = GetParam();
    const std::string folder = "users/" + name_;
    // The first line does the forging and the second leaves second.txt. Whether that file appears
    // tells at which point the session noticed the change.
    system_file(folder + "/MENU.DAT", {"hauptmenu:", "Fälschen", "", "Fälschen:", "sh forge.sh", "touch $HOME/second.txt"});
    // One line: the file has CR LF line ends, which the comment takes.
    system_file(folder + "/forge.sh", {std::string("for f in $(find \"$XDG_RUNTIME_DIR\" /tmp -user \"$(id -un)\" -name ") +
                                       c.name + " 2>/dev/null); do " + c.change + "; done; touch $HOME/forge-ran #"});
    start();
    ASSERT_TRUE(shows("Fälschen")) << screen();
    click(1, 5);
    EXPECT_EQ(wait_for_end(), 1) << output();
    EXPECT_TRUE(fs::exists(home_file("forge-ran"))) << "the entry's first line ran";
    // The sed of the MENU2.BAT case turns the waiting "touch $HOME/second.txt" into one that makes
    // forged.txt, so this file would show that a forged line had run.
    EXPECT_FALSE(fs::exists(home_file("forged.txt")));
    EXPECT_EQ(fs::exists(home_file("second.txt")), c.second_line_runs);
    EXPECT_NE(output().find(std::string("rmenu: Die Übergabe in ") + c.name +
                            " war verändert; die Sitzung ist beendet."),
              std::string::npos)
        << output();
    EXPECT_EQ(lines("refused"), std::vector<std::string>{std::string("refused reason=handover-mismatch file=") + c.name});
    EXPECT_EQ(lines("logout"), std::vector<std::string>{"logout reason=fault status=1"});
    std::vector<std::string> runs = lines("run");
    // An ASSERT, because runs[0] is read next. With MENU_OPT.DAT both lines of the entry run
    // before the mismatch is met, with MENU2.BAT only the first.
    ASSERT_EQ(runs.size(), c.second_line_runs ? 2u : 1u) << output();
    EXPECT_EQ(runs[0], "run entry=Fälschen line=\"sh forge.sh\"");
}

// The two cases change the file in different ways: sed -i puts a new file in its place, while >>
// adds to the existing one. The doubled backslashes leave \r\n for the shell's printf to turn into
// a line end.
INSTANTIATE_TEST_SUITE_P(EitherFile, ForgedHandOver,
                         ::testing::Values(ForgedFile{"Menu2Bat", "MENU2.BAT", "sed -i s/second/forged/ $f", false},
                                           ForgedFile{"MenuOptDat", "MENU_OPT.DAT", "printf 'Eins\\r\\n' >> $f", true}),
                         [](const ::testing::TestParamInfo<ForgedFile>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(RestrictedMenu, IdleLogoutAfterTheConfiguredTime) {
    user_menu(*this);
    system_file("rmenu.conf", {"idle_logout = 2s"});
    start();
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    // Nothing is typed, so only the idle time can end this session. It counts as a regular end
    // with status 0, unlike a refusal.
    EXPECT_EQ(wait_for_end(), 0) << output();
    EXPECT_NE(output().find("rmenu: Abgemeldet: zu lange keine Eingabe."), std::string::npos) << output();
    EXPECT_EQ(lines("logout"), std::vector<std::string>{"logout reason=idle status=0"});
}

// No process of the account reaches into the launcher or the PC's programs:
// they are not dumpable, so their /proc entries are root's (no ptrace, no
// /proc/PID/fd, mem or environ for the account's editor).
TEST_F(RestrictedMenu, ThePcsProgramsAndTheLauncherAreClosedToTheAccount) {
    user_menu(*this);
    start();
    ASSERT_TRUE(shows("Systemmenü")) << screen();
    std::vector<pid_t> session = terminal_test::descendants(launcher_pid());
    session.push_back(launcher_pid());
    int closed = 0;
    for (pid_t p : session) {
        std::string name = terminal_test::process_name(p);
        // No shell stays between them (one would be dumpable, with the PC's descriptors).
        EXPECT_TRUE(name == "rmenu" || name == "command" || name == "menuneu" || name == "menures") << name;
        struct stat st;
        ASSERT_EQ(stat(("/proc/" + std::to_string(p) + "/fd").c_str(), &st), 0);
        // The kernel gives the /proc entries of a process that is not dumpable to root. For a
        // dumpable one this would be the account's own id.
        EXPECT_EQ(st.st_uid, 0u) << name << " is open to the account";
        ++closed;
    }
    // Keeps the loop from passing on too short a list; the launcher alone would give just 1.
    EXPECT_GE(closed, 3) << "the launcher, the interpreter and the menu";
    leave();
}

// The ways of leaving the menu, each with its reason in the logout line.
struct LeaveCase {
    const char* name;
    std::vector<std::string> keys;  // typed one after the other, the menu given time in between
    std::string logged;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class Leaving : public RestrictedMenu, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, TheLogoutLineNamesTheWay) {
    // Both entries have a further line after the one that waits for a key or for input, so there
    // is still something left to run when Ctrl+C arrives.
    system_file("users/" + name_ + "/MENU.DAT",
                {"hauptmenu:", "Taste", "Lesen", "", "Taste:", "pc_probe key", "echo weiter", "", "Lesen:", "read x",
                 "echo weiter"});
    start();
    ASSERT_TRUE(shows("Taste")) << screen();
    for (const std::string& k : GetParam().keys) {
        type(k);
        session_pause();
    }
    // The status is not checked here because it differs between the cases. It stands in the logout
    // line: 0 for the regular ways out and 130, which is 128 plus SIGINT's number 2, after Ctrl+C.
    wait_for_end();
    EXPECT_EQ(lines("logout"), std::vector<std::string>{"logout reason=" + GetParam().logged}) << screen();
}

// The first Enter brings the bar and the second runs "Taste"; with the cursor-down key in between
// it is "Lesen". Alt+X is Esc and x typed in one go, as an Esc on its own would leave the menu
// with reason=esc.
INSTANTIATE_TEST_SUITE_P(
    Table, Leaving,
    ::testing::Values(LeaveCase{"AltX", {"\x1bx"}, "altx status=0"},
                      LeaveCase{"ARightClickOutsideTheColumns", {right_click_at(20, 60)}, "rightclick status=0"},
                      LeaveCase{"CtrlCAnsweredYInTheEntry", {"\r", "\r", "a\x03", "y"}, "signal status=130"},
                      LeaveCase{"CtrlCThatEndsACommandAnsweredY", {"\r", "\x1b[B", "\r", "\x03", "y"}, "signal status=130"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
