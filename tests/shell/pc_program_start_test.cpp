// A DOS line that names one of the PC's programs: the interpreter starts the
// program itself when the line is only words, and the program gets what the
// host shell would have given it (its words, PWD, the exit status), or the
// line goes to the shell as before.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/plain_words.h"
#include "tests/shell/shell_runner.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"

using namespace shell_test;
using testing_pc::crlf;
using testing_pc::read_file_or_missing;

namespace {

// The words the host shell makes of `line`, each ended by a NUL.
std::string shell_words_of(const std::string& line) {
    std::FILE* p = popen(("printf '%s\\0' " + line).c_str(), "r");
    if (!p) return "(no shell)";
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

std::string nul_ended(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += w + '\0';
    return out;
}

struct WordsCase {
    const char* line;
    bool plain;  // the interpreter starts the program itself
};

// Quotes, backslashes, tabs and patterns: what the interpreter takes apart
// itself gives exactly the shell's words; the rest it leaves to the shell.
TEST(PlainWords, AreTheWordsTheShellMakes) {
    const WordsCase cases[] = {
        {"pc_probe a b", true},
        {"pc_probe\ta\t\tb ", true},
        {"pc_probe \"a b\" c", true},
        {"pc_probe a\"b c\"d", true},
        {"pc_probe \"a\\\"b\" \"c\\\\d\" \"e\\f\" \"g\\'\"", true},
        {"pc_probe a\\ b c\\\\d \\\"e \\'f \\g", true},
        {"pc_probe '' 'a \" b' x'y'z", true},
        {"pc_probe \"\" \"*\" \"?\" '[a]' \\*", true},
        {"pc_probe a~b a#b a=b { } ! ] %1 , ;x", false},  // ';' is an operator
        {"pc_probe a~b a#b a=b { } ! ] %1 ,", true},
        {"pc_probe Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac", true},
        {"pc_probe *.txt", false},
        {"pc_probe a?b", false},
        {"pc_probe [ab]", false},
        {"pc_probe ~/x", false},
        {"pc_probe $HOME", false},
        {"pc_probe \"$HOME\"", false},
        {"pc_probe `true`", false},
        {"pc_probe #x", false},
        {"pc_probe a > b", false},
        {"pc_probe (x)", false},
        {"X=1 pc_probe", false},
        {"command /C x", false},
        {"echo x", false},
        {"pc_probe 'x", false},
        {"pc_probe \"x", false},
        {"pc_probe x\\", false},
        {"", false},
        {" \t ", false},
    };
    for (const WordsCase& c : cases) {
        std::optional<std::vector<std::string>> words = shell::plain_words(c.line);
        ASSERT_EQ(words.has_value(), c.plain) << "[" << c.line << "]";
        if (words) {
            EXPECT_EQ(nul_ended(*words), shell_words_of(c.line)) << "[" << c.line << "]";
        }
    }
}

// A line of one program and its words cannot change the shell's directory
// or variables, nor can a built-in that changes nothing; the others can.
TEST(PlainWords, TellWhichLinesLeaveTheShellAsItWas) {
    const struct {
        const char* line;
        bool leaves;
    } cases[] = {
        {"true ", true},          {"date +%H:%M", true}, {"ls -l \"a b\"", true}, {"echo hallo", true},
        {"export X=1", false},    {"unset X", false},    {"cd /tmp", false},       {". ./x.sh", false},
        {"read X", false},        {"set -a", false},     {"printf -v X 1", false}, {"eval cd /tmp", false},
    };
    for (const auto& c : cases) {
        std::optional<std::vector<std::string>> words = shell::literal_words(c.line);
        ASSERT_TRUE(words) << c.line;
        EXPECT_EQ(shell::leaves_the_shell_as_it_was(*words), c.leaves) << c.line;
    }
}

// What pc_probe was given when the interpreter ran LINE and when the shell
// ran it, started the same way in the same directory.
class PcProgramLines : public ::testing::Test {
protected:
    void SetUp() override {
        root.write("a.txt", "");
        root.write("b.txt", "");
        std::filesystem::create_directory(root.file("sub"));
    }
    std::map<std::string, std::string> env() const {
        return {{"PC_ROOT", root.path()}, {"PATH", std::string(MENU_BIN_DIR) + ":/usr/bin:/bin"}};
    }
    // "pc_probe args OUT" and then `words`, as a DOS line run by `command /C`
    // (with the lines `before` in front of it in a batch file) and by the
    // shell (`host_words`, UTF-8, when they differ). What pc_probe wrote.
    std::string compare(const std::string& words, const std::vector<std::string>& before = {},
                        const std::string& host_words = "") {
        std::string pc_line = "pc_probe args " + root.file("pc.out") + " " + words;
        std::string sh_line = "pc_probe args " + root.file("sh.out") + " " + (host_words.empty() ? words : host_words);
        std::vector<std::string> batch = before;
        batch.push_back(pc_line);
        root.write("T.BAT", crlf(batch));
        Ran pc = launch({"command", {"/C", "t"}, "", root.path(), env()});
        std::string sh_script;
        for (const std::string& b : before) sh_script += b + " && ";
        Ran sh = launch({"/bin/sh", {"-c", sh_script + sh_line}, "", root.path(), env()});
        EXPECT_EQ(pc.exit_code, sh.exit_code) << "[" << words << "] " << pc.err << sh.err;
        std::string got = read_file_or_missing(root.file("pc.out")), want = read_file_or_missing(root.file("sh.out"));
        EXPECT_EQ(got, want) << "[" << words << "]";
        std::filesystem::remove(root.file("pc.out"));
        std::filesystem::remove(root.file("sh.out"));
        return got;
    }
    testing_pc::TempDir root;
};

TEST_F(PcProgramLines, GetTheShellsWordsAndExitStatus) {
    EXPECT_EQ(compare("eins \"zwei drei\""), std::string("eins\0zwei drei\0PWD=", 19) + root.path());
    for (const char* words : {"", "\"a b\"\tc\t\td", "a\"b c\"d \"e\\\"f\" \"g\\h\"", "a\\ b c\\\\d \\e",
                              "\"*\" *.txt ?.txt \"?\"", "$HOME \"$HOME\"", "~ a~b", "'x", "\"\" ''"})
        compare(words);
    compare("Gr\x94\xE1" "e", {}, "Gr\xc3\xb6\xc3\x9f" "e");
}

// The shell names the directory it runs in (PWD) for what it starts, after
// a DOS cd too.
TEST_F(PcProgramLines, GetTheShellsWorkingDirectory) {
    compare("x");
    compare("x", {"cd sub"});
}

// The interpreter starts the program of a line of plain words itself: no
// shell is run for it. A line with more in it still goes through the shell;
// one with a shell word ($HOME) on the PC screen, a terminal of its own whose
// keeper leads a session.
// Seen in the programs the interpreter's start runs (strace).
TEST_F(PcProgramLines, OfPlainWordsStartNoShell) {
    if (std::system("command -v strace >/dev/null") != 0) GTEST_SKIP() << "not installed: strace (tools/packages.txt; make test installs it when run as root)";
    const struct {
        const char* words;
        int given;  // the words the program gets, its exit status
        int shells;
        int sessions;  // 1: on the PC screen
    } cases[] = {{"eins \"zwei drei\"", 2, 0, 0}, {"*.txt", 2, 1, 0}, {"$HOME", 1, 1, 1}};
    for (const auto& c : cases) {
        root.write("T.BAT", crlf({"pc_probe args " + root.file("pc.out") + " " + c.words}));
        const std::string trace = root.file("trace");
        Ran r = launch({"/usr/bin/strace",
                        {"-f", "-qq", "-e", "trace=execve,setsid", "-o", trace, std::string(MENU_BIN_DIR) + "/command", "/C", "t"},
                        "",
                        root.path(),
                        env()});
        EXPECT_EQ(r.exit_code, c.given) << c.words << r.err;
        std::string execs = read_file_or_missing(trace);
        int shells = 0;
        for (size_t at = 0; (at = execs.find("execve(\"/bin/sh\"", at)) != std::string::npos; ++at) ++shells;
        EXPECT_EQ(shells, c.shells) << c.words << "\n" << execs;
        int sessions = 0;
        for (size_t at = 0; (at = execs.find("setsid()", at)) != std::string::npos; ++at) ++sessions;
        EXPECT_EQ(sessions, c.sessions) << c.words << "\n" << execs;
        std::filesystem::remove(root.file("pc.out"));
    }
}

}  // namespace
