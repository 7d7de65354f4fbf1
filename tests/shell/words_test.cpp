// How the interpreter takes a command line apart: wildcards, pipes and
// redirections, batch parameters, and where an internal command's name ends.
#include <gtest/gtest.h>

#include "shell/builtins.h"
#include "shell/command_line.h"
#include "shell/dos_files.h"

namespace {

// A pattern must cover the whole name, so "*.bak" refuses "a.bak.txt", and letter case does not
// count. A question mark stands for exactly one character here: "menu?.dat" takes "menu1.dat" but
// neither "menu10.dat" nor "menu.dat". "*.*" also takes "README", which has no dot, and brackets
// are plain characters, not a set as in a Unix shell.
TEST(DosWildcards, MatchAsDosMatchesNames) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.bak", "a.bak", true},        {"*.bak", "A.BAK", true},       {"*.BAK", "x.bak", true},
        {"*.bak", "a.bak.txt", false},   {"menu?.dat", "menu1.dat", true}, {"menu?.dat", "menu10.dat", false},
        {"menu?.dat", "menu.dat", false}, {"*.*", "README", true},        {"*.*", "a.b", true},
        {"*", "anything.txt", true},
        {"m*t", "menu_opt", true},       {"menu*", "menu_opt.dat", true}, {"menu_opt.dat", "MENU_OPT.DAT", true},
        {"[ab].txt", "a.txt", false},    {"[ab].txt", "[ab].txt", true},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// The drive letter is dropped, and the separator goes with neither part except at the root: "\x"
// gives the directory "\", so that it stays distinct from "*.tmp", whose empty directory means
// that none was named.
TEST(DosPaths, SplitAtTheLastSeparator) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
    } cases[] = {
        {"\\texte\\*.tmp", "\\texte", "*.tmp"}, {"*.tmp", "", "*.tmp"}, {"\\x", "\\", "x"},
        {"c:x.bat", "", "x.bat"},               {"C:\\a\\b", "\\a", "b"}, {"..\\x", "..", "x"},
    };
    for (const Case& c : cases) {
        std::string dir, name;
        shell::split_dos_path(c.path, dir, name);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

// A pipe sign or arrow inside double quotes is text, so the last row stays one stage with its
// quotes kept. Blanks around the operators belong to neither the command text nor the file name.
TEST(CommandLine, PipesAndRedirections) {
    struct Case {
        const char* line;
        std::vector<std::string> texts;
        const char* in;
        const char* out;
        bool append;
    } cases[] = {
        {"type menu.hlp |more", {"type menu.hlp", "more"}, "", "", false},
        {"echo abc > out.txt", {"echo abc"}, "", "out.txt", false},
        {"echo abc>>out.txt", {"echo abc"}, "", "out.txt", true},
        {"more < in.txt", {"more"}, "in.txt", "", false},
        {"sort<in.txt>out.txt", {"sort"}, "in.txt", "out.txt", false},
        {"echo \"a > b | c\"", {"echo \"a > b | c\""}, "", "", false},
    };
    for (const Case& c : cases) {
        std::vector<shell::Stage> stages;
        ASSERT_TRUE(shell::split_pipeline(c.line, stages)) << c.line;
        // An assertion that stops the test, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(stages.size(), c.texts.size()) << c.line;
        for (size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(stages[i].text, c.texts[i]) << c.line;
        // Input is checked on the first stage and output on the last, the two ends of a pipeline.
        // For "type menu.hlp |more" these are different stages, otherwise the same one.
        EXPECT_EQ(stages[0].redirection.in, c.in) << c.line;
        EXPECT_EQ(stages.back().redirection.out, c.out) << c.line;
        EXPECT_EQ(stages.back().redirection.append, c.append) << c.line;
    }
    // An arrow needs a file name after it and a pipe needs a command on both sides; the whole line
    // is refused otherwise.
    for (const char* bad : {"echo >", "type x |", "| more", "echo < "}) {
        std::vector<shell::Stage> stages;
        EXPECT_FALSE(shell::split_pipeline(bad, stages)) << bad;
    }
}

// Where a command's messages go, in the order the redirections stand; a 2
// inside a word is text, and ">&" with anything but 2 is no DOS redirection.
TEST(CommandLine, RedirectionsOfTheMessages) {
    // The flags describe the final state, not each sign seen. In "type x >nul 2>&1" the messages
    // join an output already sent to nul, so err_to_out is set. In "type x 2>&1 >nul" they join
    // the output before it moves, which leaves them where they were, and no flag is set. Likewise
    // a later "> f.txt" cancels an earlier ">&2".
    struct Case {
        const char* line;
        const char* text;
        const char* out;
        const char* err;
        bool err_append, err_to_out, out_to_err;
    } cases[] = {
        {"type x 2>nul", "type x", "", "nul", false, false, false},
        {"type x 2> fehler.txt", "type x", "", "fehler.txt", false, false, false},
        {"del x 2>>log.txt", "del x", "", "log.txt", true, false, false},
        {"type x >nul 2>&1", "type x", "nul", "", false, true, false},
        {"type x 2>&1 >nul", "type x", "nul", "", false, false, false},
        {"echo x >&2", "echo x", "", "", false, false, true},
        {"echo x 2>f.txt >&2", "echo x", "", "f.txt", false, false, true},
        {"echo x >&2 > f.txt", "echo x", "f.txt", "", false, false, false},
        {"echo Seite2>x.txt", "echo Seite2", "x.txt", "", false, false, false},
        {"echo \"2>nul\"", "echo \"2>nul\"", "", "", false, false, false},
    };
    for (const Case& c : cases) {
        std::vector<shell::Stage> stages;
        ASSERT_TRUE(shell::split_pipeline(c.line, stages)) << c.line;
        ASSERT_EQ(stages.size(), 1u) << c.line;
        const shell::Redirection& r = stages[0].redirection;
        EXPECT_EQ(stages[0].text, c.text) << c.line;
        EXPECT_EQ(r.out, c.out) << c.line;
        EXPECT_EQ(r.err, c.err) << c.line;
        EXPECT_EQ(r.err_append, c.err_append) << c.line;
        EXPECT_EQ(r.err_to_out, c.err_to_out) << c.line;
        EXPECT_EQ(r.out_to_err, c.out_to_err) << c.line;
    }
    // The first lacks a file name; the others name a descriptor other than the one allowed in that
    // direction, which is 2 for output and 1 for messages.
    for (const char* bad : {"echo x 2>", "echo x >&1", "echo x 2>&3"}) {
        std::vector<shell::Stage> stages;
        EXPECT_FALSE(shell::split_pipeline(bad, stages)) << bad;
    }
    // A name the shell reads otherwise is none of DOS's.
    for (const char* shells : {"2>nul;", "2>$HOME/f", "2>`x`", "2>&3"})
        EXPECT_FALSE(shell::message_redirection_at(shells, 0)) << shells;
}

// Parameter 0 is the batch's own name, and a number past the end of the list becomes empty text. A
// doubled percent sign yields one, while a percent sign before a letter or at the end of the line
// stays as it is.
TEST(CommandLine, BatchParameters) {
    std::vector<std::string> params{"menu", "option", "zwei"};
    EXPECT_EQ(shell::substitute_parameters("[%0] [%1] [%2] [%3] [%9]", params), "[menu] [option] [zwei] [] []");
    EXPECT_EQ(shell::substitute_parameters("100%% %x %", params), "100% %x %");
    // Comma, semicolon, equals sign and tab separate words just as a blank does, and none of them
    // is kept in a word.
    EXPECT_EQ(shell::split_words("menu option,zwei;drei=vier\tfuenf"),
              (std::vector<std::string>{"menu", "option", "zwei", "drei", "vier", "fuenf"}));
}

// A dot, a backslash, a blank or the end of the text closes the name, but a letter or digit
// carries it on, so "cdx" and "echo1" are not internal. The closing character stays at the front
// of the arguments: "cd.." gives ".." and "CD texte" gives " texte" with its blank.
TEST(InternalCommands, TheNameEndsWhereDosEndsIt) {
    struct Case {
        const char* text;
        bool internal;
        const char* args;
    } cases[] = {
        {"cd..", true, ".."},         {"cd\\texte", true, "\\texte"}, {"CD texte", true, " texte"},
        {"echo.", true, "."},         {"ChDir x", true, " x"},        {"del", true, ""},
        {"menu2", false, ""},         {"cdx", false, ""},             {"echo1", false, ""},
        {"halteda", false, ""},       {"Type MENU.HLP", true, " MENU.HLP"}, {"IF exist a b", true, " exist a b"},
    };
    for (const Case& c : cases) {
        std::string args;
        EXPECT_EQ(shell::find_builtin(c.text, args) != nullptr, c.internal) << c.text;
        // For a name that is not internal the table's empty args is only a filler, and what
        // find_builtin leaves in the string is not checked.
        if (c.internal) {
            EXPECT_EQ(args, c.args) << c.text;
        }
    }
}

}  // namespace
