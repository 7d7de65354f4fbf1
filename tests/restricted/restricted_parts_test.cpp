// The parts of the restricted menu in the test process: the settings file,
// the environment rebuild, the log's form, the relay of the machine's
// messages, the names the launcher answers to, the trust rule, and the
// check's risky command lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "check/risky_commands.h"
#include "launcher/environment.h"
#include "launcher/invocation.h"
#include "launcher/log_relay.h"
#include "launcher/restricted_config.h"
#include "launcher/session_log.h"
#include "launcher/trust.h"
#include "tests/support/pc_test.h"

namespace {

using namespace launcher;

// One text takes the keys in the shapes a hand-edited file has: a comment ending in CR LF, an
// empty line, blanks before a key, and "=" with and without blanks around it.
TEST(Settings, EveryKeyIsTaken) {
    LoadedConfig c = parse_config("# the operators\r\n\n  idle_logout = 15\nkeep_background=yes\n"
                                  "path = /opt/ops/bin:/usr/bin\nenv_keep = TERM LC_* TZ\nlog = /var/log/ops.log\n");
    ASSERT_TRUE(c.usable()) << c.error;
    EXPECT_EQ(c.config.idle_logout_minutes, 15);
    EXPECT_TRUE(c.config.keep_background);
    EXPECT_EQ(c.config.path, (std::vector<std::string>{"/opt/ops/bin", "/usr/bin"}));
    EXPECT_EQ(c.config.env_keep, (std::vector<std::string>{"TERM", "LC_*", "TZ"}));
    EXPECT_EQ(c.config.log, "/var/log/ops.log");
    // "off" is kept as 0 minutes. A value in seconds leaves the minutes at 0 as well and fills a
    // field of its own, so 0 minutes alone does not mean off: 30s gives 30 seconds and 0 minutes.
    LoadedConfig off = parse_config("idle_logout = off\n");
    EXPECT_TRUE(off.usable());
    EXPECT_EQ(off.config.idle_logout_minutes, 0);
    LoadedConfig seconds = parse_config("idle_logout = 30s\n");
    ASSERT_TRUE(seconds.usable()) << seconds.error;
    EXPECT_EQ(seconds.config.idle_logout_seconds, 30);
    EXPECT_EQ(seconds.config.idle_logout_minutes, 0);
    // An empty text leaves the defaults standing, here the names kept from the login's
    // environment.
    EXPECT_EQ(parse_config("").config.env_keep, (std::vector<std::string>{"TERM", "LANG", "LC_*"}));
}

TEST(Settings, WhatCannotBeTakenIsAnErrorOnItsLine) {
    struct Bad {
        std::string text;
        int line;
        std::string error;
    };
    // Both upper limits are one week: 7 * 24 * 60 = 10080 minutes and 10080 * 60 = 604800 seconds,
    // and the cases go one past each. Seconds begin at 1, so 0s is refused though 0 minutes is in
    // range. "/usr/bin::/bin" splits into three parts, and the empty middle one is what the
    // message quotes.
    const Bad cases[] = {
        {"farbe = blau\n", 1, "unbekannter Schlüssel „farbe“"},
        {"idle_logout = 5\n\nidle_logout = 6\n", 3, "„idle_logout“ steht schon in Zeile 1"},
        {"idle_logout = 5m\n", 1, "idle_logout nimmt Minuten (0 bis 10080), Sekunden mit s (1s bis 604800s) oder „off“, nicht „5m“"},
        {"idle_logout = 10081\n", 1, "idle_logout nimmt Minuten (0 bis 10080), Sekunden mit s (1s bis 604800s) oder „off“, nicht „10081“"},
        {"idle_logout = 0s\n", 1, "idle_logout nimmt Minuten (0 bis 10080), Sekunden mit s (1s bis 604800s) oder „off“, nicht „0s“"},
        {"idle_logout = 604801s\n", 1, "idle_logout nimmt Minuten (0 bis 10080), Sekunden mit s (1s bis 604800s) oder „off“, nicht „604801s“"},
        {"keep_background = ja\n", 1, "keep_background nimmt „yes“ oder „no“, nicht „ja“"},
        {"path = /usr/bin::/bin\n", 1,
         "path nimmt absolute Verzeichnisse, durch „:“ getrennt; „“ ist keins (ein leeres oder relatives sucht im "
         "aktuellen Verzeichnis)"},
        {"path = bin\n", 1,
         "path nimmt absolute Verzeichnisse, durch „:“ getrennt; „bin“ ist keins (ein leeres oder relatives sucht im "
         "aktuellen Verzeichnis)"},
        {"env_keep = TERM LC-*\n", 1, "env_keep nimmt Namen und Muster wie „LC_*“, nicht „LC-*“"},
        {"env_keep = LD_PRELOAD\n", 1,
         "env_keep kann „LD_PRELOAD“ nicht behalten: das setzt oder verwirft das Menü immer selbst"},
        {"env_keep = PATH\n", 1, "env_keep kann „PATH“ nicht behalten: das setzt oder verwirft das Menü immer selbst"},
        {"log = protokoll.txt\n", 1, "log nimmt „syslog“ oder den absoluten Namen einer Datei, nicht „protokoll.txt“"},
        {"# gut\nkeep_background\n", 2, "keine Zeile der Form „Schlüssel = Wert“"},
    };
    for (const Bad& b : cases) {
        LoadedConfig c = parse_config(b.text);
        EXPECT_FALSE(c.usable()) << b.text;
        EXPECT_EQ(c.error_line, b.line) << b.text;
        EXPECT_EQ(c.error, b.error) << b.text;
    }
}

TEST(Environment, KeptNamesTheMenusOwnAndEverythingElseDropped) {
    RestrictedConfig config;
    Account account{"anna", "ops", "/home/anna", 1001, 1001};
    // The second TERM must lose to the first. HOME, USER, PATH and SHELL come with values the menu
    // has to replace by the account's or its own, and NOEQUALS is an entry with no "=" at all.
    std::vector<std::string> login = {
        "TERM=xterm",        "LANG=de_DE.UTF-8", "LC_TIME=C",           "LC_ALL=de_DE.UTF-8", "HOME=/tmp/elsewhere",
        "USER=root",         "PATH=/tmp/x:/bin", "SHELL=/bin/bash",     "COMSPEC=/bin/sh",    "PC_ROOT=/",
        "LD_PRELOAD=/x.so",  "ENV=/x",           "BASH_ENV=/x",         "LESSOPEN=|/x %s",    "EDITOR=vi",
        "VISUAL=vi",         "XDG_CONFIG_HOME=/x", "XDG_RUNTIME_DIR=/run/user/1001", "SSH_CONNECTION=1 2 3 4",
        "LESSSECURE=0",      "TERM=vt100",        "MAIL=/var/mail/anna", "NOEQUALS"};
    RebuiltEnvironment env = rebuild_environment(login, config, account, MachineSettings{"/usr/lib/pm", 5});
    // The order counts, as the lists are compared element by element: first what was kept, in the
    // login's order, then what the menu sets. XDG_RUNTIME_DIR and SSH_CONNECTION are kept although
    // the default env_keep (TERM, LANG, LC_*) does not name them. The 5 given as the log's
    // descriptor comes out as PC_LOG_FD.
    std::vector<std::pair<std::string, std::string>> want = {
        {"TERM", "xterm"},
        {"LANG", "de_DE.UTF-8"},
        {"LC_TIME", "C"},
        {"LC_ALL", "de_DE.UTF-8"},
        {"XDG_RUNTIME_DIR", "/run/user/1001"},
        {"SSH_CONNECTION", "1 2 3 4"},
        {"HOME", "/home/anna"},
        {"USER", "anna"},
        {"LOGNAME", "anna"},
        {"PATH", "/usr/lib/pm:/usr/local/bin:/usr/bin:/bin"},
        {"SHELL", "/usr/lib/pm/rmenu"},
        {"COMSPEC", "/usr/lib/pm/command"},
        {"LESSSECURE", "1"},
        {"MORESECURE", "1"},
        {"PAGERSECURE", "1"},
        {"SYSTEMD_PAGERSECURE", "1"},
        {"PC_RESTRICTED", "1"},
        {"PC_LOG_FD", "5"},
    };
    EXPECT_EQ(env.variables, want);
    // The dropped names are sorted, not in the login's order. COMSPEC and LESSSECURE stand here
    // and among the variables too: the login's value went and the menu's own took its place. The
    // replaced HOME, USER, PATH and SHELL are not reported, nor is the second TERM.
    EXPECT_EQ(env.dropped, (std::vector<std::string>{"BASH_ENV", "COMSPEC", "EDITOR", "ENV", "LD_PRELOAD", "LESSOPEN",
                                                     "LESSSECURE", "MAIL", "NOEQUALS", "PC_ROOT", "VISUAL",
                                                     "XDG_CONFIG_HOME"}));
}

TEST(Environment, ThePathSettingKeepsTheProgramsFolderFirstAndPatternsNeverKeepTheMenusNames) {
    RestrictedConfig config;
    // The programs' folder is listed second on purpose: it has to move to the front and must not
    // appear twice.
    config.path = {"/usr/bin", "/usr/lib/pm"};
    // Each pattern matches one harmless name and one the menu keeps for itself: L* fits LANG and
    // LD_LIBRARY_PATH, P* fits PAGER and PC_ROOT. The second of each pair must be dropped all the
    // same.
    config.env_keep = {"L*", "P*"};
    config.idle_logout_minutes = 10;
    EXPECT_EQ(restricted_path(config, "/usr/lib/pm"), "/usr/lib/pm:/usr/bin");
    RebuiltEnvironment env = rebuild_environment({"LANG=C", "LD_LIBRARY_PATH=/x", "PC_ROOT=/", "PAGER=less"}, config,
                                                 Account{"anna", "", "/home/anna", 1, 1},
                                                 MachineSettings{"/usr/lib/pm", -1});
    std::vector<std::string> names;
    for (const auto& [name, value] : env.variables) names.push_back(name);
    // With -1 as the log's descriptor there is no PC_LOG_FD, and the ten minutes set above add
    // PC_IDLE_LOGOUT at the end. The login had neither.
    EXPECT_EQ(names, (std::vector<std::string>{"LANG", "PAGER", "HOME", "USER", "LOGNAME", "PATH", "SHELL", "COMSPEC",
                                               "LESSSECURE", "MORESECURE", "PAGERSECURE", "SYSTEMD_PAGERSECURE",
                                               "PC_RESTRICTED", "PC_IDLE_LOGOUT"}));
    EXPECT_EQ(env.dropped, (std::vector<std::string>{"LD_LIBRARY_PATH", "PC_ROOT"}));
}

TEST(LogForm, ValuesWithBlanksQuotesOrControlsAreQuoted) {
    // Blanks, quotes, backslashes and control bytes make a value quoted, so a value cannot pass
    // for further keys or send the terminal an escape sequence. An empty value becomes "" and
    // stays visible as a value.
    EXPECT_EQ(log_line("run", {{"entry", "Texte"}, {"line", "ls -l \"a b\"\\c"}, {"empty", ""}, {"esc", "\x1b[2J"}}),
              "run entry=Texte line=\"ls -l \\\"a b\\\"\\\\c\" empty=\"\" esc=\"\\x1b[2J\"");
    EXPECT_EQ(log_value("Größe"), "Größe");
    // The value is one byte over the limit: kMaxValueBytes - 1 letters and a two-byte character. A
    // cut at the limit itself would leave half of that character, so it goes as a whole, and the
    // dots come on top of what is left.
    std::string long_value(kMaxValueBytes - 1, 'a');
    long_value += "ü";  // two bytes across the cut
    EXPECT_EQ(log_value(long_value), std::string(kMaxValueBytes - 1, 'a') + "...");
}

// Builds a message as the machine sends it: the event, then keys and values in turn, each closed
// by a NUL, the last one too. The result has NULs inside, so it must be passed on with its size,
// not as a C string.
std::string message(std::initializer_list<std::string> parts) {
    std::string m;
    for (const std::string& p : parts) m += p + '\0';
    return m;
}

TEST(Relay, TakesTheMachinesEventsAndKeepsTheLogoutReason) {
    struct Case {
        std::string message;
        std::optional<std::string> line;
    };
    // The relay takes known events in the right form and drops the rest. A refusal passes for the
    // hand-over but not for an argument, session-start not at all; a key without a value, a key
    // with a blank, a text without the closing NUL and an empty message give no line.
    const Case cases[] = {
        {message({"run", "entry", "Texte", "line", "ls -l"}), "run entry=Texte line=\"ls -l\""},
        {message({"done", "entry", "Texte", "status", "0"}), "done entry=Texte status=0"},
        {message({"options-refused", "entry", "Texte"}), "options-refused entry=Texte"},
        {message({"refused", "reason", "handover-mismatch"}), "refused reason=handover-mismatch"},
        {message({"refused", "reason", "argument"}), std::nullopt},
        {message({"session-start", "user", "root"}), std::nullopt},
        {message({"run", "entry"}), std::nullopt},
        {message({"run", "entry x", "y"}), std::nullopt},
        {"run entry=x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(relayed_line(c.message, reason), c.line) << c.message;
        // Messages other than a logout must leave the caller's reason alone.
        EXPECT_EQ(reason, "");
    }
    // A logout gives no line of its own; its reason comes back through the second argument. The
    // same string goes into both calls, which shows that an unknown reason neither replaces nor
    // clears the one already there.
    std::string reason;
    EXPECT_EQ(relayed_line(message({"logout", "reason", "altx"}), reason), std::nullopt);
    EXPECT_EQ(reason, "altx");
    EXPECT_EQ(relayed_line(message({"logout", "reason", "anything"}), reason), std::nullopt);
    EXPECT_EQ(reason, "altx") << "only the reasons there are";
}

TEST(Relay, MessagesSentToTheFarEndReachTheLog) {
    char name[] = "/tmp/relayXXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // mkstemp is used for the unique name; the log opens the file by that name itself.
    close(fd);
    std::string why;
    std::optional<SessionLog> log = SessionLog::to_file(name, why);
    ASSERT_TRUE(log) << why;
    LogRelay relay;
    ASSERT_TRUE(relay.open());
    std::string run = message({"run", "entry", "Texte", "line", "ls"});
    std::string logout = message({"logout", "reason", "esc"});
    // Both messages wait before the one call of drain, so it has to take more than the first: the
    // reason checked below comes from the second.
    ASSERT_EQ(write(relay.far_end(), run.data(), run.size()), ssize_t(run.size()));
    ASSERT_EQ(write(relay.far_end(), logout.data(), logout.size()), ssize_t(logout.size()));
    relay.drain(*log);
    EXPECT_EQ(relay.logout_reason(), "esc");
    std::FILE* in = std::fopen(name, "r");
    // One line is read, the first in the file, which belongs to the run message as that was sent
    // first.
    char buf[512] = {};
    ASSERT_TRUE(std::fgets(buf, sizeof buf, in));
    std::fclose(in);
    unlink(name);
    std::string line = buf;
    // What stands before the program's name is left open. The line break is part of the text
    // looked for, so nothing may follow the last value.
    EXPECT_NE(line.find(" programmmenue[" + std::to_string(getpid()) + "]: run entry=Texte line=ls\n"),
              std::string::npos)
        << line;
}

TEST(Names, RestrictedByTheBuildOrByTheNameNeverUnrestrictedByIt) {
    struct Case {
        const char* argv0;
        bool always, restricted, login;
    };
    // A leading "-" marks a login and a folder in front is ignored, but the rest must match in
    // full: rmenu2 is not rmenu. The build can add the restriction and no name takes it away:
    // "menu" built as rmenu is restricted. A missing argv[0] leaves the decision to the build.
    const Case cases[] = {
        {"rmenu", false, true, false},       {"-rmenu", false, true, true},  {"/usr/bin/rmenu", false, true, false},
        {"menu", false, false, false},       {"-menu", false, false, true},  {"/usr/bin/menu", false, false, false},
        {"menu", true, true, false},         {"-menu", true, true, true},    {nullptr, true, true, false},
        {nullptr, false, false, false},      {"rmenu2", false, false, false},
    };
    for (const Case& c : cases) {
        Invocation inv = invocation_of(c.argv0, c.always);
        std::string what = std::string(c.argv0 ? c.argv0 : "(none)") + (c.always ? " built as rmenu" : "");
        EXPECT_EQ(inv.restricted, c.restricted) << what;
        EXPECT_EQ(inv.login, c.login) << what;
        // The program's name follows from the restriction, not from argv[0]: rmenu2 gives "menu",
        // and "menu" built as rmenu gives "rmenu".
        EXPECT_EQ(inv.program, c.restricted ? "rmenu" : "menu") << what;
    }
}

TEST(RiskyCommands, TheCommandWordsOfEveryCommandOnTheLine) {
    struct Case {
        const char* line;
        const char* part;
    };
    // The answer is the word as written, with its folder or version, or "" for none. Separators,
    // "$(" and "then" each begin a new command, and assignments and wrappers are passed over with
    // their own arguments: in the nice line "-n 5" and "10s" are skipped to reach emacs. A pager's
    // secure variable counts when unset or set to 0, not when set to 1. The same words as
    // arguments or redirection targets are no commands.
    const Case cases[] = {
        {"vim notiz.txt", "vim"},
        {"/usr/bin/vi notiz.txt", "/usr/bin/vi"},
        {"cd ~/texte && nano brief.txt", "nano"},
        {"ls | awk '{print $1}'", "awk"},
        {"date; python3 -c 'print(1)'", "python3"},
        {"python3.11 x.py", "python3.11"},
        {"TERM=vt100 nice -n 5 timeout 10s emacs", "emacs"},
        {"env -i FOO=1 sudo ls", "sudo"},
        {"echo $(sh -c date)", "sh"},
        {"if [ -f x ]; then bash x; fi", "bash"},
        {"LESSSECURE=0 less notiz.txt", "LESSSECURE=0"},
        {"env -u LESSSECURE less notiz.txt", "LESSSECURE aufgehoben"},
        {"unset PAGERSECURE; man ls", "PAGERSECURE aufgehoben"},
        {"less notiz.txt", ""},
        {"LESSSECURE=1 less notiz.txt", ""},
        {"echo vim > vim.txt", ""},
        {"type menu.hlp |more", ""},
        {"grep -r find .", ""},
        {"cat < sh", ""},
        {"cd \\texte", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(check::risky_part(c.line), c.part) << c.line;
}

}  // namespace

namespace trust_rule {

using launcher::Distrust;
using launcher::Kind;

// A folder owned by root, 0755, with a few things in it; the walk starts at
// its descriptor, as the system folder's walk goes on from its own.
class TrustRule : public ::testing::Test {
protected:
    // The mode is set outright so that this folder is never itself a fault, which the count of
    // faults in the walk test relies on. A skip here still runs TearDown, with fd at -1.
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "the rule is about root's files: needs root";
        chmod(dir.path().c_str(), 0755);
        fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override {
        if (fd >= 0) close(fd);
    }
    std::optional<Distrust> fault_of(const std::string& name, Kind kind) {
        launcher::Trusted t = launcher::open_trusted_in(fd, dir.path(), name, kind);
        // Either a descriptor or a problem, never both and never neither.
        EXPECT_EQ(t.fd.valid(), !t.problem) << name;
        if (t.problem) {
            // The problem names the full path, although the walk was given the folder's descriptor
            // and a single name.
            EXPECT_EQ(t.problem->path, dir.file(name));
        }
        return t.problem ? std::optional<Distrust>(t.problem->fault) : std::nullopt;
    }
    testing_pc::TempDir dir;
    int fd = -1;
};

TEST_F(TrustRule, EachKindOfFaultAtTheLastName) {
    dir.write("good", "x");
    dir.write("shared", "x");
    // Set after the file is made, as the umask could take the group's write bit away at creation.
    // Write permission for the group is enough for the fault.
    chmod(dir.file("shared").c_str(), 0664);
    dir.write("theirs", "x");
    ASSERT_EQ(chown(dir.file("theirs").c_str(), 4242, 4242), 0);
    // The link leads to a file that passes on its own, so the fault can come from nothing but the
    // link.
    symlink("good", dir.file("link").c_str());
    mkfifo(dir.file("pipe").c_str(), 0644);
    mkdir(dir.file("folder").c_str(), 0755);
    struct Case {
        const char* name;
        Kind kind;
        std::optional<Distrust> fault;
    };
    // The kind asked for matters as much as the file: "good" and "folder" each pass as what they
    // are and fail as the other. ".." is refused as a name although it is a directory that exists.
    const Case cases[] = {
        {"good", Kind::regular_file, std::nullopt},
        {"folder", Kind::directory, std::nullopt},
        {"shared", Kind::regular_file, Distrust::writable},
        {"theirs", Kind::regular_file, Distrust::not_root},
        {"link", Kind::regular_file, Distrust::symlink},
        {"pipe", Kind::regular_file, Distrust::not_regular},  // never opened: a pipe would hold the session
        {"folder", Kind::regular_file, Distrust::not_regular},
        {"good", Kind::directory, Distrust::not_directory},
        {"absent", Kind::regular_file, Distrust::missing},
        {"..", Kind::directory, Distrust::unopenable},
    };
    for (const Case& c : cases) EXPECT_EQ(fault_of(c.name, c.kind), c.fault) << c.name;
}

TEST_F(TrustRule, TheWalkStartsAtTheRootAndTheCheckGoesOnPastWritableFolders) {
    struct stat tmp;
    ASSERT_EQ(stat("/tmp", &tmp), 0);
    // The expected faults below begin with /tmp, so they hold only where others can write to it.
    if (!(tmp.st_mode & S_IWOTH)) GTEST_SKIP() << "/tmp is not writable by others here";
    mkdir(dir.file("open").c_str(), 0777);
    // mkdir's mode is cut by the umask (0777 under 022 becomes 0755), so the write bits are set
    // again here.
    chmod(dir.file("open").c_str(), 0777);
    mkdir(dir.file("open/inner").c_str(), 0755);
    dir.write("open/inner/MENU.DAT", "x");
    ASSERT_EQ(chown(dir.file("open/inner/MENU.DAT").c_str(), 4242, 4242), 0);
    std::string file = dir.file("open/inner/MENU.DAT");

    launcher::Trusted t = launcher::open_trusted(file, Kind::regular_file);
    ASSERT_TRUE(t.problem);
    EXPECT_EQ(t.problem->path, "/tmp") << "the first fault from /: the sticky /tmp is writable by others";
    EXPECT_EQ(t.problem->fault, Distrust::writable);

    std::vector<launcher::TrustProblem> all = launcher::trust_problems(file, Kind::regular_file);
    // Of the five names on the way, /tmp and "open" are writable and the file has another owner;
    // the test's folder and "inner" pass. Unlike open_trusted, which stops at /tmp, this goes on
    // to the end, and the faults come in the order of the path.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].path, "/tmp");
    EXPECT_EQ(all[1].path, dir.file("open"));
    EXPECT_EQ(all[1].fault, Distrust::writable);
    EXPECT_EQ(all[2].path, file);
    EXPECT_EQ(all[2].fault, Distrust::not_root);

    // The form of the path is judged before the walk: the one with ".." also leads through the
    // writable /tmp, yet the fault is the path itself.
    for (const std::string& bad : {std::string("relative/MENU.DAT"), dir.path() + "/../x", std::string("")})
        EXPECT_EQ(launcher::open_trusted(bad, Kind::regular_file).problem->fault, Distrust::unopenable) << bad;
    // The root has no name to look up in a parent, yet it must still open as a directory.
    EXPECT_FALSE(launcher::open_trusted("/", Kind::directory).problem);
}

}  // namespace trust_rule
