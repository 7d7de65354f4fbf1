// The command interpreter as programs and users meet it: "command /C line"
// (and the prompt) in a directory that is the PC's drive, screens taken from
// the replay front-end.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "pc/dos/directories.h"
#include "shell/dos_files.h"
#include "tests/shell/shell_runner.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"

using namespace shell_test;
using testing_pc::crlf;
using testing_pc::numbered;
using testing_pc::read_file_or_missing;

namespace {

// One file of the drive, used in two directions: create() writes it before the run, and an `after`
// entry compares it with what the run left. The name is taken exactly as written, so {"OUT.TXT",
// ...} in `after` asks for the upper-case name and not merely for some file of that name.
struct File {
    std::string name;  // host name below the drive's root, '/' between folders
    // Holds the raw bytes, line ends included, since files are written in binary mode; nothing
    // turns a \n into CR LF here. "$ROOT" in it is replaced in both directions, in the name it is
    // not.
    std::string content;
};

// One run of the interpreter and what must be true afterwards. The tables fill it with designated
// initializers, which C++ accepts only in the order of declaration, so a new field has to stand
// where the tables will name it. A field left out has its default, which for the lists means that
// nothing of that kind is checked; exit_code is the exception and is compared in each run.
struct Case {
    // Becomes the last part of the test's name through title() below. GoogleTest accepts only
    // letters, digits and underscores there, and two cases of one table may not share a title; the
    // same title in two tables is fine, as with NamesRegardlessOfCase.
    const char* title = "";
    // Written in this order before the start. Folders come into being with the files in them,
    // which is why many cases have an empty "Sub/x": it is there for the folder Sub.
    std::vector<File> files = {};
    // Mostly slash_c(line). Left empty, the interpreter starts at its prompt and takes its lines
    // from the script's keys, which then have to type "exit" themselves.
    std::vector<std::string> args = {};  // of `command`
    // Steps for the replay front-end, one to a line, such as "key y", "text echo hi", "wait 1" or
    // "dump waiting". An empty script means that no input is left from the start, a state some
    // cases test on purpose: "del *.*" without an answer deletes nothing. "$ROOT" is not replaced
    // here.
    std::string script = "";
    // Only as many rows as given are compared, so a last "" is an assertion of its own: the row
    // after the expected output is empty, nothing more was written there. There may be at most 25,
    // the height of the screen that Runs indexes with them.
    std::vector<std::string> rows = {};  // the final screen's first rows, exactly
    // Plain substrings, case and blanks included. Meant for output whose row is not fixed, such as
    // that of two commands running side by side.
    std::vector<std::string> shows = {};  // somewhere on the final screen
    // Plain substrings as well. An empty string is found in any text, so it would make the case
    // fail.
    std::vector<std::string> hides = {};  // nowhere on it
    // The whole content has to match, so an expected "abc\r\n" tells both that the line ended in
    // CR LF and that nothing else was written.
    std::vector<File> after = {};        // files and their contents afterwards
    std::vector<std::string> gone = {};  // names that no file has afterwards, in any case
    // The status of the interpreter itself, which is often that of the last host command: a DOS
    // `echo` after "exit 3" leaves the 3 standing. Values above 128 follow the shell's convention
    // of 128 plus the signal, so 130 is 128 + 2 for Ctrl-C's interrupt.
    int exit_code = 0;
    // Laid over the environment that Runs sets up, so an entry here wins over one of the same name
    // there.
    std::map<std::string, std::string> env = {};  // "$ROOT" stands for the drive's root here, in args, files and screens
    // Compared with the screen the script saved by "dump waiting", so a case that fills this needs
    // that step in its script. It shows what stood there while the program waited for a key, which
    // the final screen may no longer hold. "$ROOT" is not replaced here.
    std::vector<std::string> at_wait = {};  // first rows of the screen dumped as "waiting"
};

// The line stays one argument, blanks, quotes and redirections included, so that it is the
// interpreter under test that takes it apart and nothing before it.
std::vector<std::string> slash_c(const std::string& line) { return {"/C", line}; }

// X.BAT replaces itself by NEU.TXT; the next line is read at the same offset
// in the new text, behind filler of the length of the lines already run.
const std::string kSelfRewriting = crlf({"@echo off", "type neu.txt > x.bat", "echo alt"});
// The filler has to be as long as the line that does the rewriting: "@echo off" takes 9 + 2 bytes
// and "type neu.txt > x.bat" 20 + 2, so the third line starts at offset 33 in both texts. Read
// there, the new file gives "echo neu"; the old text would have given "echo alt". Whoever changes
// one of the first two lines of either text must keep the lengths equal.
const std::string kRewritten = crlf({"@echo off", "rem ----------------", "echo neu"});
// The same with a file last changed long ago: the text kept from the line
// before must not stand for the file once it is rewritten.
const std::string kOldSelfRewriting =
    crlf({"@echo off", "touch -d 2000-01-01 X.BAT", "type neu.txt > x.bat", "echo alt"});
// One line more than above: 11 bytes for "@echo off", 27 for the touch line and 22 for the type
// line, so "echo neu" starts at offset 60, where "echo alt" stood. The two remarks are 25 and 20
// characters long to match.
const std::string kOldRewritten = crlf({"@echo off", "rem ---------------------", "rem ----------------", "echo neu"});

// Puts the temporary drive's real path in for each "$ROOT", so that tables written before the run
// can name a directory that exists only during it. Works on its own copy; the tables stay as they
// are.
std::string replace_root(std::string s, const std::string& root) {
    // Searches from the start again after each replacement until none is left, so the root's path
    // must not contain "$ROOT" itself, or the loop would not end. The 5 is the length of "$ROOT":
    // with the root /tmp/a, "$ROOT/Sub" becomes "/tmp/a/Sub". What follows is not looked at, so a
    // longer name that begins with $ROOT would be cut into as well.
    for (size_t at; (at = s.find("$ROOT")) != std::string::npos;) s.replace(at, 5, root);
    return s;
}

// Makes one file below the root along with the folders in its name. An existing file of the same
// name is replaced.
void create(const std::string& root, const File& f) {
    std::filesystem::path p = std::filesystem::path(root) / f.name;
    // For a name without a folder the parent is the root itself, which is already there; that is
    // no error for create_directories.
    std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps CR, Ctrl-Z and bytes of any code page as given. The stream is a temporary,
    // so the file is written out and closed by the end of this statement, before the interpreter
    // can read it.
    std::ofstream(p, std::ios::binary) << f.content;
}

// Tells whether the drive holds an entry of this name however its letters are written, so that
// "nul" in `gone` also catches a file NUL. Only the last part of the name is compared that way; a
// folder before it, as in "Sub/nul", has to be spelled as it is on the host.
bool exists_in_any_case(const std::string& root, const std::string& name) {
    std::filesystem::path p(name);
    // For a name without a folder the parent is empty and this is the root with a slash behind it.
    std::string dir = root + "/" + p.parent_path().string();
    return !pc::find_entry_nocase(dir, p.filename().string()).empty();
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as the raw bytes of the struct instead of its title.
void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

// Carries no state: what a run needs is built inside the test body, so that cases cannot influence
// each other. The tables are attached to it at the end of the file, one suite instance for each.
class Interpreter : public ::testing::TestWithParam<Case> {};

// Runs one case from start to end: fill a fresh drive, start `command` on it with the script as
// its keyboard, then compare status, final screen, files and, where asked for, the screen saved on
// the way. The checks come after launch() has returned its dumps, status and error text, so the
// files are those the finished run left. Most checks are EXPECTs, so one failing run reports
// everything that is wrong with it.
TEST_P(Interpreter, Runs) {
    const Case& c = GetParam();
    // A new directory for each case. It has to live to the end of the test, because the checks of
    // `after` and `gone` still look into it.
    testing_pc::TempDir root;
    // Done before the start, because the interpreter may look for its batch file at once. The
    // contents get the real root, since batch files with lines such as "cd $ROOT/Sub" need a path
    // that exists on the host.
    for (const File& f : c.files) create(root.path(), {f.name, replace_root(f.content, root.path())});
    std::vector<std::string> args;
    // The interpreter must see the real path; left alone, "$ROOT" would be a shell variable to it.
    for (const std::string& a : c.args) args.push_back(replace_root(a, root.path()));
    // The run starts in the drive's root, and PC_ROOT names the same directory as drive C:, so the
    // current directory at the start is C:\.
    Launch l{"command", args, c.script, root.path(), {{"PC_ROOT", root.path()}}};
    // Assigned after the default above, through operator[], which adds a name or replaces its
    // value. That is how a case gives its own PATH or HOME, with "$ROOT/Werkzeug" turned into a
    // real folder.
    for (const auto& [name, value] : c.env) l.env[name] = replace_root(value, root.path());
    Ran r = launch(l);
    // Shows the program's error output on failure, often the one place that says why a run ended
    // early. An EXPECT, so the screen below is still compared.
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    // A script with "dump waiting" leaves more than one screen in the dumps; the rows, shows and
    // hides of a case speak of the last one.
    std::string screen = testing_pc::last_screen(r.dumps);
    std::vector<std::string> rows = rows_of(screen);
    // Has to be an ASSERT: the loop below indexes these rows without looking at their number, and
    // without a complete screen there is nothing to compare. The dumps and the error text are
    // printed so that a run that left no screen can be understood.
    ASSERT_EQ(rows.size(), 25u) << r.dumps << r.err;
    // The tables write "$ROOT" where the screen shows the temporary directory's path, whose name
    // differs from run to run.
    auto here = [&](const std::string& text) { return replace_root(text, root.path()); };
    // Walks the expected rows, not the screen's, so rows beyond those listed go unchecked. The
    // whole screen is printed with a mismatch, as one line too many shifts all rows below it.
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(rows[i], here(c.rows[i])) << "row " << i << "\n" << screen;
    // Searched in the screen's text as a whole, not row by row.
    for (const std::string& s : c.shows) EXPECT_NE(screen.find(here(s)), std::string::npos) << s << "\n" << screen;
    for (const std::string& s : c.hides) EXPECT_EQ(screen.find(here(s)), std::string::npos) << s << "\n" << screen;
    // The name is not matched regardless of case here, in contrast to `gone`: a redirection that
    // made out.txt where OUT.TXT is expected has to fail.
    for (const File& f : c.after)
        EXPECT_EQ(read_file_or_missing(root.file(f.name)), replace_root(f.content, root.path())) << f.name;
    // Looked for in any case because a file made by mistake could have the name as written or the
    // upper-case name that DOS redirections make.
    for (const std::string& g : c.gone) EXPECT_FALSE(exists_in_any_case(root.path(), g)) << g;
    // Left out for cases without such rows, as their scripts save no screen under that label.
    if (!c.at_wait.empty()) {
        // "waiting" is the label that the script's "dump waiting" gave to this screen.
        std::vector<std::string> waiting = rows_of(screen_labelled(r.dumps, "waiting"));
        // Guards the index in the loop below: a dump that is absent or too short ends the test
        // here with the dumps printed.
        ASSERT_GE(waiting.size(), c.at_wait.size()) << r.dumps;
        // Compared as written, without here(), so an expected row of the waiting screen cannot
        // hold "$ROOT".
        for (size_t i = 0; i < c.at_wait.size(); ++i) EXPECT_EQ(waiting[i], c.at_wait[i]) << "row " << i;
    }
}

// The interpreter's own commands, the lines they print and the files they touch. In IfConditions
// "if exist sub" prints no 6, because a folder alone does not count as existing, while "sub\nul"
// does. In TypeShowsTextAsDosDoes the tab after "A" runs to column 8, hence seven blanks, and the
// byte 1Ah ends the text. With PC_NOUTF8 the UTF-8 bytes C3 B6 C3 9F of "öß" are shown as four
// characters of code page 437. IfErrorlevel means "at least": after a 3, the test for 3 holds and
// the one for 4 does not.
const Case kInternalCommands[] = {
    {.title = "EchoWritesOnThePcScreen", .args = slash_c("echo Hallo Welt"), .rows = {"Hallo Welt", ""}},
    {.title = "NamesRegardlessOfCase", .args = slash_c("EcHo Gross und klein"), .rows = {"Gross und klein"}},
    {.title = "EchoForms",
     .files = {{"T.BAT", crlf({"@echo off", "echo", "echo.", "echo on", "echo", "@echo off", "echo,Komma"})}},
     .args = slash_c("t"),
     .rows = {"ECHO is off", "", "C:\\>echo", "ECHO is on", "Komma", ""}},
    {.title = "AtSignHidesOneLine",
     .files = {{"T.BAT", crlf({"@echo eins", "echo zwei"})}},
     .args = slash_c("t"),
     .rows = {"eins", "C:\\>echo zwei", "zwei", ""}},
    {.title = "RemDoesNothingNotEvenRedirect", .args = slash_c("rem nichts > made.txt"), .rows = {""}, .gone = {"made.txt"}},
    {.title = "ClsClearsTheScreen",
     .files = {{"T.BAT", crlf({"@echo off", "echo vorher", "cls", "echo nachher"})}},
     .args = slash_c("t"),
     .rows = {"nachher", ""}},
    {.title = "CdForms",
     .files = {{"Texte/Briefe/a.txt", ""},
               {"T.BAT", crlf({"@echo off", "cd\\texte", "cd", "cd..", "cd", "CD TEXTE\\BRIEFE", "cd", "chdir \\",
                              "cd", "cd ..\\texte", "cd", "cd nirgends", "cd"})}},
     .args = slash_c("t"),
     .rows = {"C:\\Texte", "C:\\", "C:\\Texte\\Briefe", "C:\\", "C:\\Texte", "Invalid directory", "C:\\Texte", ""}},
    // (A line that writes such a name itself, "cd x;touch${IFS}pwned", is a
    // shell line like any other with ';': CdLines below.)
    {.title = "DirectoryNamesNeverReachTheHostShell",
     .files = {{"x;touch${IFS}pwned/a.txt", "inhalt"},
               {"T.BAT", crlf({"@echo off", "cd x_touc~1", "cd", "type a.txt", "echo.",
                              "if exist ..\\X_TOUC~1\\a.txt echo da"})}},
     .args = slash_c("t"),
     .rows = {"C:\\X_TOUC~1", "inhalt", "da", ""},
     .gone = {"pwned", "x;touch${IFS}pwned/pwned"}},
    {.title = "HiddenFilesPassUnderWildcards",
     .files = {{".hidden", "bleibt"}, {"a.txt", ""}},
     .args = slash_c("del *.*"),
     .script = "key y\n",
     .after = {{".hidden", "bleibt"}},
     .gone = {"a.txt"}},
    {.title = "DelWildcardsAndCase",
     .files = {{"a.bak", ""}, {"B.BAK", ""}, {"c.txt", ""}, {"menu1.dat", ""}, {"menu2.dat", ""},
               {"menu10.dat", "bleibt"}, {"menu_opt.dat", ""},
               {"T.BAT", crlf({"@echo off", "del *.bak", "del MENU?.DAT", "DEL Menu_Opt.Dat", "erase c.TXT"})}},
     .args = slash_c("t"),
     .rows = {""},
     .after = {{"menu10.dat", "bleibt"}},
     .gone = {"a.bak", "b.bak", "menu1.dat", "menu2.dat", "menu_opt.dat", "c.txt"}},
    {.title = "DelInADosPath",
     .files = {{"Sub/x.tmp", ""}, {"Sub/y.tmp", ""}, {"Sub/z.txt", "z"}},
     .args = slash_c("del \\sub\\*.tmp"),
     .after = {{"Sub/z.txt", "z"}},
     .gone = {"Sub/x.tmp", "Sub/y.tmp"}},
    {.title = "DelOfAMissingFile", .args = slash_c("del fehlt.txt"), .rows = {"File not found", ""}},
    {.title = "DelAllAsksAndYesDeletes",
     .files = {{"a.txt", ""}, {"b.txt", ""}},
     .args = slash_c("del *.*"),
     .script = "key y\n",
     .rows = {"All files in directory will be deleted!", "Are you sure (Y/N)?y", ""},
     .gone = {"a.txt", "b.txt"}},
    {.title = "DelAllAsksAndNoKeeps",
     .files = {{"a.txt", "a"}, {"b.txt", "b"}},
     .args = slash_c("del *.*"),
     .script = "key n\n",
     .after = {{"a.txt", "a"}, {"b.txt", "b"}}},
    {.title = "DelAllWithoutAnAnswerKeeps",
     .files = {{"a.txt", "a"}},
     .args = slash_c("del *.*"),
     .rows = {"All files in directory will be deleted!", "Are you sure (Y/N)?", ""},
     .after = {{"a.txt", "a"}}},
    {.title = "DelOfADirectoryMeansItsFiles",
     .files = {{"Sub/a.txt", ""}, {"Sub/b.txt", ""}},
     .args = slash_c("del sub"),
     .script = "key Y\n",
     .gone = {"Sub/a.txt", "Sub/b.txt"}},
    {.title = "TypeShowsTextAsDosDoes",
     .files = {{"HALLO.TXT", "Zeile 1\r\nZeile 2\nA\tB\r\nvorher\x1Anachher"}},
     .args = slash_c("type hallo.txt"),
     .rows = {"Zeile 1", "Zeile 2", "A       B", "vorher"},
     .hides = {"nachher"}},
    {.title = "TypeShowsAUtf8FileAsItsCodePage437Text",
     .files = {{"HILFE.TXT", "\xEF\xBB\xBF\u00dcber das Men\u00fc \u2013 kurz\r\n"}},
     .args = slash_c("type hilfe.txt"),
     .rows = {"\u00dcber das Men\u00fc \u25a0 kurz", ""}},
    {.title = "WithPcNoUtf8EveryFileReadsByteForByte",
     .files = {{"HILFE.TXT", "\u00dcber\r\n"}, {"T.BAT", "@echo off\r\necho Gr\u00f6\u00dfe\r\n"}},
     .args = slash_c("t"),
     .script = "",
     .rows = {"Gr\u251c\u2562\u251c\u0192e", ""},
     .env = {{"PC_NOUTF8", "1"}}},
    {.title = "TypeOfAMissingFile", .args = slash_c("type fehlt.txt"), .rows = {"File not found - fehlt.txt", ""}},
    {.title = "PauseWaitsForAKey",
     .files = {{"T.BAT", crlf({"@echo off", "pause", "echo weiter"})}},
     .args = slash_c("t"),
     .script = "dump waiting\nkey x\n",
     .rows = {"Press any key to continue . . .", "weiter", ""},
     .at_wait = {"Press any key to continue . . .", ""}},
    {.title = "PauseWithoutInputLeftGoesOn",
     .files = {{"T.BAT", crlf({"@echo off", "pause", "echo weiter"})}},
     .args = slash_c("t"),
     .rows = {"Press any key to continue . . .", "weiter", ""}},
    {.title = "IfConditions",
     .files = {{"da.txt", ""}, {"Sub/x", ""},
               {"T.BAT", crlf({"@echo off", "if exist DA.TXT echo 1", "if exist fehlt.txt echo 2",
                              "if not exist fehlt.txt echo 3", "if exist *.txt echo 4", "if exist sub\\nul echo 5",
                              "if exist sub echo 6", "if \"%1\"==\"\" echo 7", "if a==b echo 8",
                              "IF NOT a==b echo 9"})}},
     .args = slash_c("t"),
     .rows = {"1", "3", "4", "5", "7", "9", ""}},
    {.title = "IfErrorlevel",
     .files = {{"T.BAT", crlf({"@echo off", "sh -c \"exit 3\"", "if errorlevel 3 echo mindestens 3",
                              "if errorlevel 4 echo mindestens 4", "if not errorlevel 4 echo unter 4"})}},
     .args = slash_c("t"),
     .rows = {"mindestens 3", "unter 4", ""},
     .exit_code = 3},
    {.title = "SyntaxError", .args = slash_c("echo >"), .rows = {"Syntax error", ""}},
    {.title = "ThePromptReadsLinesAtTheKeyboard",
     .script = "text echo hi\nkey Enter\ntext cd\\nirgends\nkey Enter\ntext exit\nkey Enter\n",
     .rows = {"C:\\>echo hi", "hi", "C:\\>cd\\nirgends", "Invalid directory", "C:\\>exit", ""}},
};

// Where the output goes and in which form. A new file gets an upper-case name, while an existing
// log.txt is appended to under the name it has. The interpreter's own text ends in CR LF, even
// through a pipe: "klein" comes out of tr as "KLEIN\r\n". A host command's bytes are left alone,
// so `pwd` writes a bare \n into WHERE.TXT. In MessagesStayOnTheScreen the target is made although
// `type` fails, which leaves OUT.TXT empty and the message visible.
const Case kRedirection[] = {
    {.title = "NewFileGetsTheUpperCaseNameAndCrLf",
     .args = slash_c("echo abc > out.txt"),
     .rows = {""},
     .after = {{"OUT.TXT", "abc\r\n"}}},
    {.title = "AppendToAFileOfAnyCase",
     .files = {{"log.txt", "eins\r\n"}},
     .args = slash_c("echo zwei >> LOG.TXT"),
     .after = {{"log.txt", "eins\r\nzwei\r\n"}}},
    {.title = "TypeCopiesTheBytesAsTheyAre",
     .files = {{"a.txt", "x\ny\r\n\tz"}},
     .args = slash_c("type a.txt > b.txt"),
     .after = {{"B.TXT", "x\ny\r\n\tz"}}},
    {.title = "NulSwallows", .args = slash_c("echo weg > nul"), .rows = {""}, .gone = {"nul"}},
    {.title = "OutputIntoAMissingFolder", .args = slash_c("echo x > \\fehlt\\a.txt"), .rows = {"File creation error", ""}},
    {.title = "InputFromAMissingFile", .args = slash_c("more < fehlt.txt"), .rows = {"File not found - fehlt.txt", ""}},
    {.title = "MessagesStayOnTheScreen",
     .args = slash_c("type fehlt.txt > out.txt"),
     .rows = {"File not found - fehlt.txt", ""},
     .after = {{"OUT.TXT", ""}}},
    {.title = "MoreWithoutInputLeftDoesNotWait",
     .files = {{"lang.txt", numbered(30)}},
     .args = slash_c("more < lang.txt"),
     .shows = {"Zeile 30"},
     .hides = {"-- More --"}},
    {.title = "EchoIntoAHostCommand",
     .args = slash_c("echo klein | tr a-z A-Z > gross.txt"),
     .after = {{"GROSS.TXT", "KLEIN\r\n"}}},
    {.title = "HostOutputIntoMore", .args = slash_c("printf \"a\\nb\\n\" |more"), .rows = {"a", "b", ""}},
    // UTF-8 as its code page 437 view, a lacking character as FEh; a byte that
    // is no UTF-8 is the code page 437 character it always was (81h: ü).
    {.title = "MoreShowsAUtf8FileInCodePage437",
     .files = {{"u.txt", "Gr\u00fc\u00dfe \u20ac \u65e5 \x81x\r\n"}},
     .args = slash_c("more u.txt"),
     .rows = {"Gr\u00fc\u00dfe \u25a0 \u25a0 \u00fcx", ""}},
    {.title = "MoreShowsUtf8FromAPipeInCodePage437",
     .args = slash_c("printf \"Gr\\303\\274\\303\\237e \\342\\202\\254\\n\" | more"),
     .rows = {"Gr\u00fc\u00dfe \u25a0", ""}},
    {.title = "HostCommandsRunInTheCurrentDirectory",
     .files = {{"Sub/x", ""}, {"T.BAT", crlf({"@echo off", "cd sub", "pwd > where.txt"})}},
     .args = slash_c("t"),
     .after = {{"Sub/WHERE.TXT", "$ROOT/Sub\n"}}},
    {.title = "TheProgramsAreOnThePath", .args = slash_c("pc_probe write vom Programm"), .rows = {"vom Programm", ""}},
    {.title = "ExitCodeOfAHostCommand", .args = slash_c("false"), .exit_code = 1},
    {.title = "UnknownCommand", .args = slash_c("gibtsnicht"), .exit_code = 127},
};

// How batch files are found, given parameters, chained, called and read while they change. A batch
// named without `call` takes the caller's place, so "echo A2" runs in CallReturns but not in
// ChainingReplacesTheBatch. Touching Werkzeug back to the year 2000 makes the folder look long
// unchanged, which is the state in which its listing is remembered. A literal such as "\x94\xE1"
// "e" is in two pieces because a hex escape takes in all hex digits after it; joined, the e would
// belong to the escape.
const Case kBatchFiles[] = {
    {.title = "Parameters",
     .files = {{"T.BAT", crlf({"@echo off", "echo [%0] [%1] [%2] [%3] 100%%"})}},
     .args = slash_c("t eins zwei"),
     .rows = {"[t] [eins] [zwei] [] 100%", ""}},
    {.title = "NamesRegardlessOfCase",
     .files = {{"Go.Bat", crlf({"@echo gefunden"})}, {"T.BAT", crlf({"@echo off", "call GO", "call go.bat", "call gO"})}},
     .args = slash_c("t"),
     .rows = {"gefunden", "gefunden", "gefunden", ""}},
    {.title = "BatchBeforeHostCommand", .files = {{"ls.bat", crlf({"@echo kein host-ls"})}}, .args = slash_c("ls"),
     .rows = {"kein host-ls", ""}},
    {.title = "FoundOnThePath",
     .files = {{"Werkzeug/TOOL.BAT", crlf({"@echo vom PATH"})}},
     .args = slash_c("tool"),
     .rows = {"vom PATH", ""},
     .env = {{"PATH", "$ROOT/Werkzeug:/usr/bin:/bin"}}},
    // A folder on PATH unchanged for long is listed once and remembered by
    // the PC's programs; a batch file made or deleted there since is seen at
    // the next lookup, by this interpreter and by a new one.
    {.title = "MadeOrDeletedOnThePathIsSeenAtOnce",
     .files = {{"Werkzeug/anderes", ""},
               {"T.BAT", crlf({"@echo off", "touch -d 2000-01-01 Werkzeug", "call tool", "echo @echo gefunden> werkzeug\\tool.bat",
                              "pc_probe system tool", "touch -d 2000-01-01 Werkzeug", "call tool", "del werkzeug\\tool.bat",
                              "pc_probe system tool"})}},
     .args = slash_c("t"),
     .rows = {"sh: 1: tool: not found", "gefunden", "system=0 dir=\\", "gefunden", "sh: 1: tool: not found",
              "system=127 dir=\\", ""},
     .env = {{"PATH", "$ROOT/Werkzeug:/usr/bin:/bin"}}},
    {.title = "InADosPath", .files = {{"Sub/B.BAT", crlf({"@echo im Unterverzeichnis"})}}, .args = slash_c("sub\\b"),
     .rows = {"im Unterverzeichnis", ""}},
    {.title = "ChainingReplacesTheBatch",
     .files = {{"A.BAT", crlf({"@echo off", "echo A1", "b", "echo A2"})}, {"B.BAT", crlf({"@echo B"})}},
     .args = slash_c("a"),
     .rows = {"A1", "B", ""}},
    {.title = "CallReturns",
     .files = {{"A.BAT", crlf({"@echo off", "echo A1", "call b eins", "echo A2"})}, {"B.BAT", crlf({"@echo B %1"})}},
     .args = slash_c("a"),
     .rows = {"A1", "B eins", "A2", ""}},
    {.title = "AUtf8BatchFileReadsAsCodePage437",
     .files = {{"T.BAT", "\xEF\xBB\xBF@echo off\r\necho Gr\u00f6\u00dfe\r\nif exist \u00fcber.txt echo gefunden\r\n"},
               {"\u00fcber.txt", ""}},
     .args = slash_c("t"),
     .rows = {"Gr\u00f6\u00dfe", "gefunden", ""}},
    {.title = "AHostLineIsTheUnicodeTextOfItsCharacters",
     .files = {{"T.BAT", crlf({"@echo off", "sh -c \"echo Gr\x94\xE1" "e \x15 1 > out.txt\""})}},
     .args = slash_c("t"),
     .after = {{"out.txt", "Gr\u00f6\u00dfe \u00a7 1\n"}}},
    {.title = "RewrittenWhileItRuns",
     .files = {{"X.BAT", kSelfRewriting}, {"NEU.TXT", kRewritten}},
     .args = slash_c("x"),
     .rows = {"neu", ""}},
    {.title = "AnOldFileRewrittenWhileItRuns",
     .files = {{"X.BAT", kOldSelfRewriting}, {"NEU.TXT", kOldRewritten}},
     .args = slash_c("x"),
     .rows = {"neu", ""}},
    {.title = "ChainedFileIsReadFromItsStart",
     .files = {{"menu2.bat", crlf({"@echo off", "echo ALT"})},
               {"next.txt", crlf({"@echo off", "echo NEU ERSTE", "echo NEU ZWEITE"})},
               {"A.BAT", crlf({"@echo off", "type next.txt > menu2.bat", "menu2"})}},
     .args = slash_c("a"),
     .rows = {"NEU ERSTE", "NEU ZWEITE", ""}},
    {.title = "ExitEndsEverything",
     .files = {{"A.BAT", crlf({"@echo off", "echo eins", "call b", "echo nie"})}, {"B.BAT", crlf({"@echo off", "exit 3", "echo nie"})}},
     .args = slash_c("a"),
     .rows = {"eins", ""},
     .exit_code = 3},
    {.title = "ABatchThatDeletesItself",
     .files = {{"A.BAT", crlf({"@echo off", "del a.bat", "echo nie"})}},
     .args = slash_c("a"),
     .rows = {"Batch file missing", ""}},
    {.title = "FromThePromptTheEchoStateEndsWithTheBatch",
     .files = {{"T.BAT", crlf({"@echo off", "echo im Batch"})}},
     .script = "text t\nkey Enter\ntext t\nkey Enter\ntext exit\nkey Enter\n",
     .rows = {"C:\\>t", "im Batch", "C:\\>t", "im Batch", "C:\\>exit", ""}},
    {.title = "RunawayCallsStop", .files = {{"A.BAT", crlf({"@call a"})}}, .args = slash_c("a"),
     .shows = {"Batch files nested too deeply"}},
};

// Lines a Linux user writes: they reach /bin/sh as they stand.
const Case kShellLines[] = {
    {.title = "OrList", .args = slash_c("false || echo OR-OK"), .rows = {"OR-OK", ""}},
    {.title = "StandardErrorToTheNullDevice", .args = slash_c("ls /nonexist 2>/dev/null; echo after"),
     .rows = {"after", ""}},
    {.title = "Variable", .args = slash_c("echo $HOME"), .rows = {"/heim/nutzer", ""}, .env = {{"HOME", "/heim/nutzer"}}},
    {.title = "QuotesAndArithmetic", .args = slash_c("echo 'a  b' \"$((6*7))\""), .rows = {"a  b 42", ""}},
    {.title = "IfThenFi", .args = slash_c("if [ -d /tmp ]; then echo D; fi"), .rows = {"D", ""}},
    {.title = "ItsPipeIsTheShells", .args = slash_c("printf 'x\\n' | tr x y"), .rows = {"y", ""}},
    {.title = "ItsRedirectionIsTheShells",
     .args = slash_c("printf 'x\\n' 2>/dev/null > klein.txt"),
     .after = {{"klein.txt", "x\n"}}},
    {.title = "BatchParametersAndAtSignFirst",
     .files = {{"T.BAT", crlf({"@test \"%1\" = eins && echo gleich %%1"})}},
     .args = slash_c("t eins"),
     .rows = {"gleich %1", ""}},
    {.title = "AnInternalCommandWithShellSyntax", .args = slash_c("echo a;echo b"), .rows = {"a", "b", ""}},
    // The rest of a line that starts with a PC program still writes on the PC screen.
    {.title = "APcProgramFirst", .args = slash_c("zeigpfad && echo danach"), .shows = {"danach"}},
    {.title = "ACommandSubstitutionIsRunByTheShell",
     .args = slash_c("del $(touch pwned)"),
     .shows = {"del: not found"},
     .after = {{"pwned", ""}},
     .exit_code = 127},
};

// Lines that a shell could read too, read the DOS way (docs/shell.md).
const Case kDosReadings[] = {
    {.title = "ALoneQuote", .args = slash_c("echo Geht's los"), .rows = {"Geht's los", ""}},
    {.title = "ADollarBeforeAnythingElse", .args = slash_c("echo 5 $ und $? und $$"), .rows = {"5 $ und $? und $$", ""}},
    {.title = "AnAmpersandInsideAWord", .args = slash_c("echo Tom&Jerry"), .rows = {"Tom&Jerry", ""}},
    {.title = "ANameGluedTheDosWay", .args = slash_c("echo.$HOME; ok"), .rows = {"$HOME; ok", ""}},
    {.title = "OneAsAFileDescriptor", .args = slash_c("echo 1>eins.txt"), .after = {{"EINS.TXT", "1\r\n"}}},
    {.title = "ARemark", .args = slash_c("rem a; b && c > rem.txt"), .rows = {""}, .gone = {"rem.txt"}},
    {.title = "ACdWithShellSyntaxRunsWholeInTheShell",
     .files = {{"Sub/x", ""}, {"T.BAT", crlf({"@echo off", "cd Sub && echo drin", "cd"})}},
     .args = slash_c("t"),
     .rows = {"drin", "C:\\Sub", ""}},
    {.title = "TheCommandOfADosIfIsALineOfItsOwn",
     .files = {{"da.txt", ""}},
     .args = slash_c("if exist da.txt false || echo oder"),
     .rows = {"oder", ""}},
    {.title = "ADosIfWhoseConditionFailsRunsNothing",
     .args = slash_c("if exist fehlt.txt echo x > made.txt"),
     .rows = {""},
     .gone = {"made.txt"}},
    {.title = "AnIfWithThenIsTheShells", .args = slash_c("if true; then echo S; fi"), .rows = {"S", ""}},
};

// The rule that tells DOS lines from shell lines (docs/shell.md), row by row
// in its order, each row beside the near misses that stay DOS lines; more of
// both are in the two tables above. What ran tells the readings apart: a DOS
// `echo` shows the text as written, a DOS redirection makes the upper-case
// name with CR LF where the shell's makes the name as written with LF, and a
// DOS line finds batch files (EDIT.BAT) that the shell does not.
const File kListe = {"liste.txt", "b\r\na\r\n"};

const Case kLineKinds[] = {
    // A label and a remark run nothing.
    // In a batch file with echo on, a label is not even shown.
    {.title = "ALabel", .files = {{"T.BAT", crlf({":marke; touch pwned", "@echo eins"})}}, .args = slash_c("t"),
     .rows = {"eins", ""}, .gone = {"pwned"}},
    {.title = "ALabelAsTheCommandOfAnIf", .args = slash_c("if a==a :marke; touch pwned"), .rows = {""},
     .gone = {"pwned"}},
    {.title = "ARemarkWithASubstitution", .args = slash_c("rem $(touch pwned) > rem.txt"), .rows = {""},
     .gone = {"pwned", "rem.txt"}},
    // A cd line with shell syntax is the shell's, chdir too; the directory
    // its shell ended in is the current one afterwards.
    {.title = "ChdirWithASemicolon",
     .files = {{"Sub/x", ""}, {"T.BAT", crlf({"@echo off", "chdir Sub; touch neu", "cd"})}},
     .args = slash_c("t"),
     .rows = {"C:\\Sub", ""},
     .after = {{"Sub/neu", ""}},
     .gone = {"neu"}},
    // A DOS if: exist, errorlevel, or no "then"; its command is read afresh.
    {.title = "AnIfWithoutThenRunsItsCommandAsAShellLine",
     .args = slash_c("if a==a echo ja; touch neu.txt"),
     .rows = {"ja", ""},
     .after = {{"neu.txt", ""}}},
    {.title = "ExistBeforeThen", .args = slash_c("if not exist fehlt.txt echo then > k.txt"), .rows = {""},
     .after = {{"k.txt", "then\n"}}},
    {.title = "ErrorlevelBeforeThen", .args = slash_c("if not errorlevel 1 echo then > k.txt"), .rows = {""},
     .after = {{"k.txt", "then\n"}}},
    {.title = "AnIfWithThenIsTheShellsSyntaxError", .args = slash_c("if a==a echo then"), .shows = {"Syntax error"},
     .hides = {"\nthen"}, .exit_code = 2},
    // An internal command glued to a character that ends its name.
    {.title = "GluedByACommaHidesASubstitution", .args = slash_c("echo,$(touch pwned)"), .rows = {"$(touch pwned)", ""},
     .gone = {"pwned"}},
    {.title = "GluedByADotBeforeASemicolon", .args = slash_c("echo.;x"), .rows = {";x", ""}},
    {.title = "GluedByABackslash", .files = {kListe}, .args = slash_c("type\\liste.txt"), .rows = {"b", "a", ""}},
    {.title = "ASemicolonGluesNothing", .args = slash_c("echo;echo b"), .rows = {"", "b", ""}},
    // && and ||; a lone | is a DOS pipe.
    {.title = "AndList", .args = slash_c("echo a&&echo b"), .rows = {"a", "b", ""}},
    {.title = "OrListWithoutBlanks", .args = slash_c("echo a||echo b"), .rows = {"a", ""}},
    {.title = "APipeIsDos", .args = slash_c("echo a | tr a b > k.txt"), .rows = {""}, .after = {{"K.TXT", "b\r\n"}}},
    // ;
    {.title = "Semicolon", .args = slash_c("echo eins; echo zwei > k.txt"), .rows = {"eins", ""},
     .after = {{"k.txt", "zwei\n"}}},
    // <<; a lone < is a DOS redirection.
    {.title = "HereDocument", .args = slash_c("cat <<EOF > k.txt"), .rows = {""}, .after = {{"k.txt", ""}}},
    {.title = "AnInputRedirectionIsDos", .files = {kListe}, .args = slash_c("sort < liste.txt > k.txt"), .rows = {""},
     .after = {{"K.TXT", "a\r\nb\r\n"}}},
    // 2> at the start of a word, >&.
    {.title = "StandardErrorRedirected", .args = slash_c("ls /nirgends 2> k.txt"), .rows = {""},
     .after = {{"k.txt", "ls: cannot access '/nirgends': No such file or directory\n"}}, .exit_code = 2},
    {.title = "ATwoInsideAWordIsText", .args = slash_c("echo Seite2>liste.txt"), .rows = {""},
     .after = {{"LISTE.TXT", "Seite2\r\n"}}},
    {.title = "OutputOntoStandardError", .args = slash_c("echo fehler >&2"), .rows = {"fehler", ""}},
    // The redirections of the messages behind an internal command are the
    // interpreter's: the line stays DOS's, and nul is the null device.
    {.title = "StandardErrorToNulBehindAnInternalCommand", .args = slash_c("del fehlt.txt 2>nul"), .rows = {""},
     .gone = {"nul"}},
    // Behind a host command, or with other shell syntax, it is the shell's
    // again, which makes a file nul.
    {.title = "StandardErrorToNulBehindAHostCommand", .args = slash_c("ls /nirgends 2>nul"), .rows = {""},
     .after = {{"nul", "ls: cannot access '/nirgends': No such file or directory\n"}}, .exit_code = 2},
    {.title = "StandardErrorToNulWithASemicolon", .args = slash_c("type fehlt.txt 2>nul; echo x"),
     .rows = {"fehlt.txt: not found", "x", ""}, .after = {{"nul", ""}}},
    // An & of its own, before a blank or at the end; one glued to a word is text.
    {.title = "ALoneAmpersandRunsBothCommands", .args = slash_c("echo eins & echo zwei & wait"),
     .shows = {"eins", "zwei"}, .hides = {"&"}},
    {.title = "AnAmpersandAtTheEnd", .args = slash_c("echo Ende&"), .hides = {"Ende&"}},
    {.title = "AnAmpersandBeforeAWordIsText", .args = slash_c("echo Seite &2"), .rows = {"Seite &2", ""}},
    // $ before a name, a digit, { or (; a backquote; two single quotes.
    {.title = "AVariableInBraces", .args = slash_c("echo ${HOME}"), .rows = {"/heim/nutzer", ""},
     .env = {{"HOME", "/heim/nutzer"}}},
    {.title = "APositionalParameter", .args = slash_c("echo $1 eins"), .rows = {"eins", ""}},
    {.title = "ACommandSubstitution", .args = slash_c("echo $(echo innen) > k.txt"), .rows = {""},
     .after = {{"k.txt", "innen\n"}}},
    {.title = "ABackquote", .args = slash_c("echo `echo innen` > k.txt"), .rows = {""}, .after = {{"k.txt", "innen\n"}}},
    {.title = "TwoSingleQuotes", .args = slash_c("echo 'a  b' > k.txt"), .rows = {""}, .after = {{"k.txt", "a  b\n"}}},
    // The words [, [[, then, do, fi, done; words that only begin alike, or
    // hold brackets, are text.
    {.title = "TheTestBracket", .files = {kListe}, .args = slash_c("[ -e liste.txt ] > k.txt"), .rows = {""},
     .after = {{"k.txt", ""}}},
    {.title = "DoubleBrackets", .args = slash_c("echo [[ > k.txt"), .rows = {""}, .after = {{"k.txt", "[[\n"}}},
    {.title = "Then", .args = slash_c("echo then > k.txt"), .rows = {""}, .after = {{"k.txt", "then\n"}}},
    {.title = "Do", .args = slash_c("echo do > k.txt"), .rows = {""}, .after = {{"k.txt", "do\n"}}},
    {.title = "Fi", .args = slash_c("echo fi > k.txt"), .rows = {""}, .after = {{"k.txt", "fi\n"}}},
    {.title = "Done", .args = slash_c("echo done > k.txt"), .rows = {""}, .after = {{"k.txt", "done\n"}}},
    {.title = "BracketsInsideAWord", .args = slash_c("echo [x] > k.txt"), .rows = {""}, .after = {{"K.TXT", "[x]\r\n"}}},
    {.title = "WordsThatBeginLikeShellWords", .args = slash_c("echo dort fibel undone thenx > k.txt"), .rows = {""},
     .after = {{"K.TXT", "dort fibel undone thenx\r\n"}}},
    {.title = "TypeOfADocument", .files = {{"DOKUMENT.TXT", "Hallo Dokument\r\n"}}, .args = slash_c("type dokument.txt"),
     .rows = {"Hallo Dokument", ""}},
    {.title = "EditOfAPrimer", .files = {{"EDIT.BAT", crlf({"@echo Editor: %1"})}}, .args = slash_c("edit fibel.txt"),
     .rows = {"Editor: fibel.txt", ""}},
    {.title = "DirOfAPattern", .files = {{"DIR.BAT", crlf({"@echo Verzeichnis: %1"})}}, .args = slash_c("dir fi*"),
     .rows = {"Verzeichnis: fi*", ""}},
};

const Case kCdPaths[] = {
    {.title = "AbsoluteHostPath",
     .files = {{"Sub/Tief/x", ""}, {"T.BAT", crlf({"@echo off", "cd $ROOT/Sub/Tief", "cd"})}},
     .args = slash_c("t"),
     .rows = {"C:\\Sub\\Tief", ""}},
    {.title = "HomeAndBelowIt",
     .files = {{"Sub/Tief/x", ""}, {"T.BAT", crlf({"@echo off", "cd ~", "cd", "cd ~/Tief", "cd"})}},
     .args = slash_c("t"),
     .rows = {"C:\\Sub", "C:\\Sub\\Tief", ""},
     .env = {{"HOME", "$ROOT/Sub"}}},
    {.title = "Variables",
     .files = {{"Sub/Tief/x", ""}, {"T.BAT", crlf({"@echo off", "cd $ZIEL/Tief", "cd", "cd ${ZIEL}", "cd"})}},
     .args = slash_c("t"),
     .rows = {"C:\\Sub\\Tief", "C:\\Sub", ""},
     .env = {{"ZIEL", "$ROOT/Sub"}}},
    {.title = "QuotedWithBlanksAndWordsAfterIt",
     .files = {{"Meine Texte/x", ""}, {"T.BAT", crlf({"@echo off", "cd \"meine texte\" weitere Worte", "cd"})}},
     .args = slash_c("t"),
     .rows = {"C:\\MEINET~1", ""}},  // DOS shows the name under its alias
    {.title = "SlashBetweenNames",
     .files = {{"Sub/Tief/x", ""}, {"T.BAT", crlf({"@echo off", "cd sub/tief", "cd"})}},
     .args = slash_c("t"),
     .rows = {"C:\\Sub\\Tief", ""}},
    {.title = "ANameDosCannotHold",
     .files = {{"Men\xC3\xBC/x", ""}, {"T.BAT", crlf({"@echo off", "cd Men\x81", "pwd > wo.txt"})}},
     .args = slash_c("t"),
     .after = {{"Men\xC3\xBC/WO.TXT", "$ROOT/Men\xC3\xBC\n"}}},
    {.title = "TheNextLineRunsThere",
     .files = {{"Sub/x", ""}, {"T.BAT", crlf({"@echo off", "cd $ROOT/Sub", "echo hier > da.txt", "ls > liste.txt"})}},
     .args = slash_c("t"),
     .after = {{"Sub/DA.TXT", "hier\r\n"}, {"Sub/LISTE.TXT", "DA.TXT\nLISTE.TXT\nx\n"}}},
    {.title = "PathsThatNameNoDirectory",
     .files = {{"T.BAT", crlf({"@echo off", "cd /nirgends/da", "cd \"\""})}},
     .args = slash_c("t"),
     .rows = {"Invalid directory", "Invalid directory", ""}},
    {.title = "OutsideTheDrive",
     .files = {{"T.BAT", crlf({"@echo off", "cd /", "cd"})}},
     .args = slash_c("t"),
     .rows = {"Current directory is outside drive C:", ""}},
};

// Eight folders of nine letters: their DOS path is too long for DOS.
const std::string kDeep = "verzeich1/verzeich2/verzeich3/verzeich4/verzeich5/verzeich6/verzeich7/verzeich8";

// A host line leaves what it would in a shell script: the directory its
// shell ended in, the variables it exported or unset, for the lines after it
// in the same interpreter (here one batch file). What it does not change:
// the line's $0, its status, its own EXIT trap, the machine's names.
const Case kCdAndExports[] = {
    {.title = "ACdInASemicolonList",
     .files = {{"Sub/x", ""}, {"T.BAT", crlf({"@echo off", "cd Sub; ls > liste.txt", "cd"})}},
     .args = slash_c("t"),
     .rows = {"C:\\Sub", ""},
     .after = {{"Sub/liste.txt", "liste.txt\nx\n"}}},
    {.title = "AFailedCdInAShellLineKeepsTheDirectory",
     .files = {{"T.BAT", crlf({"@echo off", "cd Fehlt || echo nicht da", "cd"})}},
     .args = slash_c("t"),
     .rows = {"sh: 1: cd: can't cd to Fehlt", "nicht da", "C:\\", ""}},
    {.title = "AQuotedPathWithABlankOrExit",
     .files = {{"a b/x", ""},
               {"T.BAT", crlf({"@echo off", "cd \"$HOME/fehlt\" || exit", "if errorlevel 2 echo zwei", "cd",
                              "cd \"$HOME/a b\" || exit", "cd"})}},
     .args = slash_c("t"),
     .rows = {"sh: 1: cd: can't cd to $ROOT/fehlt", "zwei", "C:\\", "C:\\AB~1", ""},
     .env = {{"HOME", "$ROOT"}}},
    // An exported variable stays exported: a new value is handed on too. A
    // variable the line does not export lasts for the line.
    {.title = "ExportThenALineUsingIt",
     .files = {{"T.BAT", crlf({"@echo off", "export FOO=eins", "echo \"FOO ist $FOO\"", "FOO=zwei; BAR=drei",
                              "echo \"FOO ist $FOO, BAR ist [$BAR]\""})}},
     .args = slash_c("t"),
     .rows = {"FOO ist eins", "FOO ist zwei, BAR ist []", ""}},
    {.title = "UnsetRemovesAVariableForTheLinesAfter",
     .files = {{"T.BAT", crlf({"@echo off", "echo \"[${WEG-weg}]\"", "unset WEG", "echo \"[${WEG-weg}]\""})}},
     .args = slash_c("t"),
     .rows = {"[da]", "[weg]", ""},
     .env = {{"WEG", "da"}}},
    {.title = "ThePcProgramsAfterItGetTheExports",
     .files = {{"T.BAT", crlf({"@echo off", "export EIGEN=ja", "unset WEG", "pc_probe env EIGEN WEG"})}},
     .args = slash_c("t"),
     .rows = {"EIGEN=ja", "WEG unset", ""},
     .env = {{"WEG", "da"}}},
    {.title = "TheMachinesNamesAreNeverTakenOver",
     .files = {{"T.BAT", crlf({"@echo off",
                              "export COMSPEC=/bin/false PC_ROOT=/ PC_EIGEN=1 TERM=dumb COLUMNS=10 EIGEN=ja",
                              "pc_probe env COMSPEC PC_ROOT PC_EIGEN TERM COLUMNS EIGEN"})}},
     .args = slash_c("t"),
     .shows = {"PC_ROOT=$ROOT", "PC_EIGEN unset", "TERM=vt220", "COLUMNS unset", "EIGEN=ja"},
     .hides = {"COMSPEC=/bin/false", "COMSPEC unset"},
     .env = {{"TERM", "vt220"}}},
    {.title = "TheLineKeepsItsZeroAndItsStatus",
     .files = {{"Sub/x", ""},
               {"T.BAT", crlf({"@echo off", "echo \"$0\" $#", "cd Sub; exit 3", "if errorlevel 3 echo drei", "cd"})}},
     .args = slash_c("t"),
     .rows = {"sh 0", "drei", "C:\\Sub", ""},
     .exit_code = 3},
    // Its own EXIT trap runs as written, with the line's status; a line that
    // names `trap` is given no report, so it hands nothing back.
    {.title = "TheLinesOwnExitTrapRunsAsWritten",
     .files = {{"Sub/x", ""},
               {"T.BAT", crlf({"@echo off", "trap; echo keine", "trap 'echo Ende $?' EXIT; cd Sub; false", "cd"})}},
     .args = slash_c("t"),
     .rows = {"keine", "Ende 1", "C:\\", ""},
     .exit_code = 1},
    // Without a directory to end in the report is not complete: nothing of
    // it is taken over, and the failed report changes no status, under -e
    // neither.
    {.title = "ALineEndingInADirectoryGoneLeavesNothing",
     .files = {{"T.BAT", crlf({"@echo off", "set -e; export X=1; mkdir weg; cd weg; rmdir ../weg; exit 4",
                              "if errorlevel 4 echo vier", "echo \"[$X]\"", "cd"})}},
     .args = slash_c("t"),
     .rows = {"vier", "[]", "C:\\", ""}},
    {.title = "ALineEndedByExecOrASignalLeavesNothing",
     .files = {{"Sub/x", ""},
               {"T.BAT", crlf({"@echo off", "export EINS=1; cd Sub; exec true", "export ZWEI=2; cd Sub; kill -TERM $$",
                              "if errorlevel 143 echo beendet", "echo \"[$EINS][$ZWEI]\"", "cd"})}},
     .args = slash_c("t"),
     .rows = {"beendet", "[][]", "C:\\", ""}},
    // set -e ends the shell normally: what it did up to there is handed on.
    // Nothing of the report shows in the trace of -x, and the line's own
    // functions, aliases, -C and PATH do not stand in for its programs.
    {.title = "TheLinesOptionsFunctionsAndAliasesDoNotDisturbTheReport",
     .files = {{"Sub/x", ""},
               {"T.BAT", crlf({"@echo off", "set -ex; cd Sub; false; echo nie", "if errorlevel 1 echo eins", "cd",
                              "pwd() { echo falsch; }; alias set=false env=false; set -C; PATH=/fehlt; cd ..; export A=1",
                              "echo \"[$A]\"", "cd"})}},
     .args = slash_c("t"),
     .rows = {"+ cd Sub", "+ false", "eins", "C:\\Sub", "[1]", "C:\\", ""},
     .hides = {"nie", "env", "pwd"}},
    {.title = "ADirectoryTooDeepForDosKeepsTheOldOne",
     .files = {{kDeep + "/x", ""},
               {"T.BAT", crlf({"@echo off", "cd " + kDeep + " && pwd > wo.txt", "cd", "cd " + kDeep, "cd"})}},
     .args = slash_c("t"),
     .rows = {"Invalid directory", "C:\\", "Invalid directory", "C:\\", ""},
     .after = {{kDeep + "/wo.txt", "$ROOT/" + kDeep + "\n"}}},
    {.title = "ADirectoryOutsideTheDriveIsEntered",
     .files = {{"T.BAT", crlf({"@echo off", "cd / && true", "cd", "pwd"})}},
     .args = slash_c("t"),
     .rows = {"Current directory is outside drive C:", "/", ""}},
};

// A file in UTF-8 with a byte order mark, characters code page 437 has and
// lacks, and text behind a Ctrl-Z.
const std::string kUtf8Text = "\xEF\xBB\xBF" "Gr\xC3\xB6\xC3\x9F" "e 5 \xE2\x82\xAC \xE2\x80\x9Eja\xE2\x80\x9C\r\nZeile 2\r\n";

// Lines that mix DOS's world and the shell's.
const Case kMixedLines[] = {
    // MENU2.BAT's lines for the host keep their '%'; its DOS lines do not.
    {.title = "PercentSignsOfMenu2BatsHostLines",
     .files = {{"MENU2.BAT", crlf({"@echo off", "printf '%05d|%%\\n' 42", "seq -f \"%03g\" 1 2", "echo 100%% %0"})}},
     .args = slash_c("menu2"),
     .rows = {"00042|%", "001", "002", "100% menu2", ""}},
    {.title = "PercentSignsOfAUsersBatchFile",
     .files = {{"T.BAT", crlf({"@echo off", "printf '[%1] 100%%%%\\n'", "seq -f \"%1%%03g\" 1 1"})}},
     .args = slash_c("t x"),
     .rows = {"[x] 100%", "x001", ""}},
    {.title = "AnInternalCommandsMessagesRedirected",
     .files = {{"Sub/x", ""}, {"da.txt", "da\r\n"},
               {"T.BAT", crlf({"@echo off", "type fehlt.txt 2>nul", "del *.tmp 2>nul", "type fehlt.txt >nul 2>&1",
                              "type fehlt.txt 2>NUL.TXT", "type fehlt.txt 2>sub\\nul", "type fehlt.txt 2>fehler.txt",
                              "del fehlt.txt 2>>fehler.txt", "echo auf den Schirm >&2", "type da.txt 2>&1 >nul",
                              "type da.txt >drin.txt 2>&1", "echo als Meldung 2>meldung.txt >&2"})}},
     .args = slash_c("t"),
     .rows = {"auf den Schirm", ""},
     .after = {{"FEHLER.TXT", "File not found - fehlt.txt\r\nFile not found\r\n"}, {"DRIN.TXT", "da\r\n"},
               {"MELDUNG.TXT", "als Meldung\r\n"}},
     .gone = {"nul", "nul.txt", "Sub/nul"}},
    {.title = "AQuestionStaysOnTheScreen",
     .files = {{"a.txt", ""}},
     .args = slash_c("del *.* 2>nul"),
     .script = "key y\n",
     .rows = {"All files in directory will be deleted!", "Are you sure (Y/N)?y", ""},
     .gone = {"a.txt", "nul"}},
    {.title = "APcProgramBeforeAShellBuiltinOfItsName",
     .files = {{"liste.txt", "b\r\na\r\n"},
               {"T.BAT", crlf({"@echo off", "command /C echo x > vc.txt", "command /C sort < liste.txt > s.txt",
                              "command -v ls && echo da"})}},
     .args = slash_c("t"),
     .rows = {"/usr/bin/ls", "da", ""},
     .after = {{"VC.TXT", "x\r\n"}, {"S.TXT", "a\r\nb\r\n"}}},
    {.title = "TypeGivesFilesPipesAndProgramsTheBytes",
     .files = {{"u.txt", kUtf8Text + "\x1A" "danach"}},
     .args = slash_c("type u.txt > kopie.txt"),
     .after = {{"KOPIE.TXT", kUtf8Text}}},
    {.title = "TypeIntoAHostProgram",
     .files = {{"u.txt", kUtf8Text}},
     .args = slash_c("type u.txt | grep -c Gr\x94\xE1" "e"),
     .rows = {"1", ""}},
    // Through "more" too, and a code page 437 file there as it is.
    {.title = "TheScreenShowsTheCodePage437View",
     .files = {{"u.txt", kUtf8Text}, {"c.txt", "Men\x81 \xC4\xC4\r\n"},
               {"T.BAT", crlf({"@echo off", "type u.txt", "type u.txt |more", "type c.txt |more"})}},
     .args = slash_c("t"),
     .rows = {"Gr\u00f6\u00dfe 5 \u25a0 \u25a0ja\u25a0", "Zeile 2", "Gr\u00f6\u00dfe 5 \u25a0 \u25a0ja\u25a0", "Zeile 2",
              "Men\u00fc \u2500\u2500", ""}},
    {.title = "EchoOfAUtf8BatchFilesLineWritesItsUtf8",
     .files = {{"U.BAT", "@echo off\r\necho Gr\u00f6\u00dfe 5 \u20ac > u.txt\r\necho Gr\u00f6\u00dfe | cat > p.txt\r\n"},
               {"C.BAT", "@echo off\r\necho Gr\x94\xE1" "e > c.txt\r\n"}, {"T.BAT", crlf({"@call u", "@call c"})}},
     .args = slash_c("t"),
     .after = {{"U.TXT", "Gr\u00f6\u00dfe 5 \u20ac\r\n"}, {"P.TXT", "Gr\u00f6\u00dfe\r\n"}, {"C.TXT", "Gr\x94\xE1" "e\r\n"}}},
};

// Device names win over files: NUL.TXT and sub\nul are the null device, and "sort < con" reads the
// keyboard although a file con exists. There the first two rows are the typed lines and the next
// two those of sort, with Ctrl+D ending the input. A path written the host's way is taken
// literally instead, so ~/nul outside /dev becomes a file; its name stays in lower case, but the
// text is still written by the DOS `echo` and ends in CR LF.
const Case kDevicesAndNewNames[] = {
    {.title = "TheHostsNullDeviceAnyCase", .args = slash_c("echo weg > /DEV/Null"), .rows = {""}},
    {.title = "NulWithAnExtensionAndInAFolder",
     .files = {{"Sub/x", ""}, {"T.BAT", crlf({"@echo off", "echo weg > NUL.TXT", "echo weg >> sub\\nul", "more < nul"})}},
     .args = slash_c("t"),
     .rows = {""},
     .gone = {"nul.txt", "Sub/nul"}},
    {.title = "ConIsTheScreen", .args = slash_c("echo hier > con"), .rows = {"hier", ""}, .gone = {"con"}},
    // The typed lines, then sort's; a file of that name is no matter.
    {.title = "ConAsInputIsTheKeyboard",
     .files = {{"con", "aus der Datei\r\n"}},
     .args = slash_c("sort < con"),
     .script = "text zwei\nkey Enter\ntext eins\nkey Enter\nkey Ctrl+D\n",
     .rows = {"zwei", "eins", "eins", "zwei", ""}},
    {.title = "NothingIsAttachedToPrnAndAux",
     .files = {{"T.BAT", crlf({"@echo off", "echo x > prn", "more < Aux.txt", "echo x > lpt1"})}},
     .args = slash_c("t"),
     .rows = {"Write fault error writing device PRN", "Read fault error reading device AUX",
              "Write fault error writing device LPT1", ""},
     .gone = {"prn", "aux.txt", "lpt1"}},
    {.title = "ANewNameDosCouldNotHold",
     .args = slash_c("echo x > a+b.txt"),
     .rows = {"File creation error", ""},
     .gone = {"a+b.txt"}},
    {.title = "AHostPathKeepsItsNameAsWritten",
     .files = {{"Sub/x", ""}},
     .args = slash_c("echo x > ~/neu.txt"),
     .after = {{"Sub/neu.txt", "x\r\n"}},
     .env = {{"HOME", "$ROOT/Sub"}}},
    {.title = "AHostPathsNulOutsideDevIsAFile",
     .files = {{"Sub/x", ""}},
     .args = slash_c("echo x > ~/nul"),
     .after = {{"Sub/nul", "x\r\n"}},
     .env = {{"HOME", "$ROOT/Sub"}}},
};

// A name DOS cannot hold finds an existing file by its host name, in any
// case, in a folder named by its alias too, with characters code page 437
// lacks as written in a UTF-8 batch file; a new file still needs a name DOS
// can hold.
const Case kHostNames[] = {
    {.title = "InternalCommandsAndRedirectionsFindAnExistingFile",
     .files = {{"notizen-2024.txt", "alt\r\n"},
               {"Meine Texte/brief-an-oma.txt", "Liebe Oma\r\n"},
               {"größe-2024.txt", "groß\r\n"},
               {"日本.txt", "ja\r\n"},
               {"T.BAT", crlf({"@echo off", "type notizen-2024.txt", "echo neu >> NOTIZEN-2024.txt", "sort < notizen-2024.txt",
                               "if exist notizen-2024.txt echo da", "type meinet~1\\brief-an-oma.txt",
                               "type größe-2024.txt", "more größe-2024.txt", "type 日本.txt", "echo ersetzt > Notizen-2024.txt"})}},
     .args = slash_c("t"),
     .rows = {"alt", "alt", "neu", "da", "Liebe Oma", "gro\u00df", "gro\u00df", "ja", ""},
     .after = {{"notizen-2024.txt", "ersetzt\r\n"}}},
    {.title = "DelDeletesAnExistingFile",
     .files = {{"notizen-2024.txt", "alt\r\n"}, {"notizen-2025.txt", "bleibt\r\n"}},
     .args = slash_c("del NOTIZEN-2024.TXT"),
     .rows = {""},
     .after = {{"notizen-2025.txt", "bleibt\r\n"}},
     .gone = {"notizen-2024.txt"}},
    {.title = "ANewFileStillNeedsANameDosCanHold",
     .files = {{"T.BAT", crlf({"@echo off", "echo x > notizen-2025.txt", "echo x >> notizen-2025.txt",
                               "type notizen-2025.txt", "del notizen-2025.txt"})}},
     .args = slash_c("t"),
     .rows = {"File creation error", "File creation error", "File not found - notizen-2025.txt", "File not found", ""},
     .gone = {"notizen-2025.txt"}},
};

// DOS's devices written the host's way, in /dev: the devices, and no file is
// made there. /dev changes on a busy machine, so only the names these lines
// could make are compared; what a failing run made there is removed again.
std::set<std::string> dos_device_names_in_dev() {
    // Holds the names as they are spelled on the host, so that NUL and nul count as two entries
    // and "/dev/" plus the name leads back to the file.
    std::set<std::string> names;
    // Reads the directory itself instead of testing four fixed paths, since a failing run could
    // have made the name in any mixture of cases.
    for (const auto& e : std::filesystem::directory_iterator("/dev")) {
        std::string name = e.path().filename().string();
        std::string lower;
        // The cast matters: std::tolower is defined only for values of unsigned char and EOF, and
        // a byte above 7Fh can be negative as a plain char.
        for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
        // A new line in the test below that could make another name in /dev needs that name here
        // too; otherwise neither the comparison nor the cleaning up would notice it.
        if (lower == "nul" || lower == "nul.txt" || lower == "con" || lower == "prn") names.insert(name);
    }
    return names;
}

// Stands apart from the tables because it has to look at the real /dev before and after each line,
// and Case can check only files below the temporary root. It goes through its lines in one test
// and uses EXPECTs, so a failing line does not keep the others from running.
TEST(DosDevicesInDev, AreTheDevicesAndNothingIsMadeThere) {
    // What differs from line to line; the rest of a Case would be the same for all of them.
    struct Line {
        // Given to the interpreter through slash_c, just as in the tables.
        std::string line;
        // First rows of the final screen. A last "" again means that nothing follows the message.
        std::vector<std::string> rows;
    };
    // The spellings vary in case and extension because the device has to be recognised in any of
    // them. Writing to the null device and reading from it leave the screen empty, con writes on
    // it, and prn has nothing attached and reports a write fault.
    const Line kLines[] = {
        {"echo weg > /dev/nul", {""}},
        {"echo weg > /DEV/NUL", {""}},
        {"echo weg >> /Dev/Nul.txt", {""}},
        {"more < /dev/nul", {""}},
        {"echo hier > /dev/con", {"hier", ""}},
        {"echo weg > /dev/prn", {"Write fault error writing device PRN", ""}},
    };
    // Shared by all lines, as they write to devices and not to the drive; the interpreter only
    // needs a root to start in.
    testing_pc::TempDir root;
    for (const Line& l : kLines) {
        // Taken anew for each line, so that a name which was in /dev beforehand is not held
        // against the line.
        std::set<std::string> before = dos_device_names_in_dev();
        // No script: none of the lines waits for a key, and the read from nul is at its end at
        // once.
        Ran r = launch({"command", slash_c(l.line), "", root.path(), {{"PC_ROOT", root.path()}}});
        // Taken as soon as the run is over and kept as a snapshot, so that the removal below
        // cannot hide from the comparison what the run made.
        std::set<std::string> after = dos_device_names_in_dev();
        // Cleans up only what appeared during this run and is a regular file, so device nodes and
        // names that were there before are left alone. Without it, a file made by one failing line
        // would be in the next line's `before` and could change what that line does.
        for (const std::string& name : after)
            if (!before.count(name) && std::filesystem::is_regular_file("/dev/" + name)) std::filesystem::remove("/dev/" + name);
        // Compares the sets in both directions: a name that vanished from /dev fails just as one
        // that was added.
        EXPECT_EQ(after, before) << l.line << ": made in /dev";
        // Holds for the prn line too: the write fault is a message on the screen and leaves the
        // status at 0.
        EXPECT_EQ(r.exit_code, 0) << l.line << r.err;
        std::vector<std::string> rows = rows_of(testing_pc::last_screen(r.dumps));
        // Cuts the screen down to the number of expected rows, so that the two vectors can be
        // compared whole.
        rows.resize(l.rows.size());
        EXPECT_EQ(rows, l.rows) << l.line;
    }
}

// Gives n copies of the text, each ended by CR LF, the last one too, so `wc -l` counts exactly n;
// zero gives an empty string. The one use asks for 20000 lines of 16 + 2 bytes, 360000 in all.
// That is far more than the 64 KiB a Linux pipe holds by default, so the writer can finish only if
// the reader is running at the same time.
std::string lines(int n, const char* text) {
    std::vector<std::string> rows;
    // Makes a std::string of the text each time, so the pointer has to lead to a text ended by a
    // zero byte.
    for (int i = 0; i < n; ++i) rows.push_back(text);
    std::string s;
    // The line end goes behind each row, not between rows.
    for (const std::string& r : rows) s += r + "\r\n";
    return s;
}

// A DOS pipe's commands run together: an endless producer ends with its reader.
const Case kDosPipes[] = {
    {.title = "EndlessProducerIntoHead", .args = slash_c("yes | head -n 1"), .rows = {"y", ""}},
    {.title = "EndlessProducerIntoMoreEndedByCtrlC",
     .args = slash_c("yes | more"),
     .script = "dump waiting\nkey Ctrl+C\n",
     .rows = {"y", "y"},
     .hides = {"-- More --"},
     .at_wait = {"y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y", "y",
                 "y", "y", "y", "y", "-- More --"}},
    {.title = "EndlessProducerIntoMoreEndedByQ",
     .args = slash_c("yes n | more"),
     .script = "key Space\nkey q\n",
     .rows = {"n", "n"},
     .hides = {"-- More --"}},
    {.title = "TypeIntoMorePagesAndGoesOn",
     .files = {{"lang.txt", numbered(30)}},
     .args = slash_c("type lang.txt |more"),
     .script = "dump waiting\nkey Space\n",
     .shows = {"Zeile 30"},
     .at_wait = {"Zeile 1"}},
    {.title = "ThreeCommands", .args = slash_c("seq 1 5 | sort -r | head -n 2"), .rows = {"5", "4", ""}},
    {.title = "MessagesOfTheCommandsBefore",
     .files = {{"T.BAT", crlf({"@echo off", "type fehlt.txt | more", "ls /nirgends | more", "ls /nirgends | cat"})}},
     .args = slash_c("t"),
     .rows = {"File not found - fehlt.txt", "ls: cannot access '/nirgends': No such file or directory",
              "ls: cannot access '/nirgends': No such file or directory", ""}},
    {.title = "AnInternalCommandBeforeAPipeChangesNothingHere",
     .files = {{"Sub/x", ""}, {"T.BAT", crlf({"@echo off", "cd sub | more", "cd"})}},
     .args = slash_c("t"),
     .rows = {"C:\\", ""}},
    {.title = "BigOutputThroughAPipe",
     .files = {{"viel.txt", lines(20000, "0123456789abcdef")}},
     .args = slash_c("type viel.txt | wc -l"),
     .rows = {"20000", ""}},
};

// Ctrl-C and Ctrl-Z reach the host command only; a batch file asks after
// a command Ctrl-C ended (below).
const Case kControlKeys[] = {
    {.title = "CtrlCEndsTheCommandAndNGoesOnWithTheBatch",
     .files = {{"T.BAT", crlf({"@echo off", "sh -c \"read x\"", "if errorlevel 130 echo unterbrochen", "echo weiter"})}},
     .args = slash_c("t"),
     .script = "wait 1\nkey Ctrl+C\nkey n\n",  // a Ctrl-C that comes first interrupts the batch file
     .rows = {"^C", "Terminate batch job (Y/N)?n", "unterbrochen", "weiter", ""},
     .exit_code = 130},
    {.title = "CtrlZIsAKeyThatStopsNothing",
     .args = slash_c("read -r x; echo \"[$x]\""),
     .script = "key Ctrl+Z\ntext ab\nkey Enter\n",
     .shows = {"ab]"}},
};

// Ctrl-C and Ctrl-Break between batch lines. LOOP.BAT chains to itself and
// reads a key each round, so the script's keys come round by round; a Ctrl-C
// that is the script's next step is typed while the loop runs.
const std::string kLoop = crlf({"@echo off", "pc_probe key", "loop"});
// A loop whose every round waits in a host command.
const std::string kHostLoop = crlf({"@echo off", "echo runde", "sh -c \"read x\"", "runde"});
// The menu's hand-over: the entry's lines, then the way home, halteda and
// the restart, which chains to MENU.BAT.
std::string menu2(std::initializer_list<const char*> entry) {
    // Echo is off from the first line, so the screens hold only what the entry's commands print
    // and none of the batch file's own lines.
    std::string s = "@echo off\r\n";
    // Each line of the entry gets the same CR LF that crlf() gives the closing ones, so the parts
    // join into one regular batch file.
    for (const char* l : entry) s += std::string(l) + "\r\n";
    // The order is that of a return to the menu: first back to the root, then halteda waiting for
    // a key, then the chain to MENU.BAT with "option" as its %1. These three lines are also what a
    // Y at the break question leaves to run. The last case of kBatchBreak has a MENU2.BAT without
    // them, and there a Y ends everything.
    return s + crlf({"cd\\", "halteda", "menu option"});
}
// Clears the screen before it writes, so the final screen of a case that came back to the menu is
// just "zurueck option", the parameter of the chaining line. What happened before has to be read
// from the screen saved as "waiting". Like the other strings above, it must be defined ahead of
// the table that copies it, because objects of one file are initialised from top to bottom.
const File kMenuBat{"MENU.BAT", crlf({"@echo off", "cls", "echo zurueck %1"})};
// The screen while halteda waits, after a loop was ended by Y: the key a as its code 97, the break
// and its answer, an empty row, then the first row of halteda's own text. Only first rows are
// compared, so more may stand below.
const std::vector<std::string> kHaltedaPauses = {"key=97", "^C", "Terminate batch job (Y/N)?y", "",
                                                  "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du"};

// In the first case a is read as key=97, Ctrl+C brings the question, x and Enter are passed over,
// n starts another round that reads b as 98, and after the second Ctrl+C a Y ends the loop. The
// waits before a Ctrl+C give the host command time to start, since a break that comes earlier hits
// the batch file instead. Ended in a host command, the run leaves 130; ended between lines it
// leaves 0. The MENU2 cases leave 0 too, after the closing lines have run.
const Case kBatchBreak[] = {
    {.title = "NGoesOnOnlyYOrNAnswerAndYEndsALoop",
     .files = {{"LOOP.BAT", kLoop}},
     .args = slash_c("loop"),
     .script = "key a\nkey Ctrl+C\nkey x Enter n\nkey b\nkey Ctrl+C\nkey Y\n",
     .rows = {"key=97", "^C", "Terminate batch job (Y/N)?n", "key=98", "^C", "Terminate batch job (Y/N)?Y", ""}},
    {.title = "CtrlBreakAsksAsCtrlC",
     .files = {{"LOOP.BAT", kLoop}},
     .args = slash_c("loop"),
     .script = "key a\nkey CtrlBreak\nkey y\n",
     .rows = {"key=97", "^C", "Terminate batch job (Y/N)?y", ""}},
    {.title = "YEndsTheCallersToo",
     .files = {{"LOOP.BAT", kLoop}, {"T.BAT", crlf({"@echo off", "call loop", "echo danach"})}},
     .args = slash_c("t"),
     .script = "key a\nkey Ctrl+C\nkey y\n",
     .rows = {"key=97", "^C", "Terminate batch job (Y/N)?y", ""}},
    {.title = "WithNoInputLeftTheBatchFilesEnd",
     .files = {{"LOOP.BAT", kLoop}},
     .args = slash_c("loop"),
     .script = "key a\nkey Ctrl+C\n",
     .rows = {"key=97", "^C", "Terminate batch job (Y/N)?", ""}},
    {.title = "InMenu2YEndsTheLoopTheEntryCalledAndTheClosingLinesRun",
     .files = {{"LOOP.BAT", kLoop}, {"MENU2.BAT", menu2({"call loop", "echo Rest des Eintrags"})}, kMenuBat},
     .args = slash_c("menu2"),
     .script = "key a\nkey Ctrl+C\nkey y\nwait 20\ndump waiting\nkey x\n",
     .rows = {"zurueck option", ""},
     .at_wait = kHaltedaPauses},
    {.title = "InMenu2YEndsALoopChainedInItsPlace",
     .files = {{"LOOP.BAT", kLoop}, {"MENU2.BAT", menu2({"loop"})}, kMenuBat},
     .args = slash_c("menu2"),
     .script = "key a\nkey Ctrl+C\nkey y\nwait 20\ndump waiting\nkey x\n",
     .rows = {"zurueck option", ""},
     .at_wait = kHaltedaPauses},
    {.title = "AYAgainBeforeTheClosingLinesLeavesThemToRun",
     .files = {{"LOOP.BAT", kLoop}, {"MENU2.BAT", menu2({"loop"})}, kMenuBat},
     .args = slash_c("menu2"),
     .script = "key a\nkey Ctrl+C\nkey y\nkey Ctrl+C\nkey y\nkey Ctrl+C\nkey y\nkey Ctrl+C\nkey y\nwait 20\nkey x\n",
     .rows = {"zurueck option", ""}},
    {.title = "AfterTheRestartYEndsEverything",
     .files = {{"LOOP.BAT", kLoop},
               {"MENU2.BAT", menu2({"loop"})},
               {"MENU.BAT", crlf({"@echo off", "pc_probe key", "echo zurueck %1"})}},
     .args = slash_c("menu2"),
     .script = "key a\nkey Ctrl+C\nkey y\nwait 20\nkey x\nkey m\nkey Ctrl+C\nkey y\n",
     .shows = {"key=109"},
     .hides = {"zurueck"}},
    {.title = "ACommandCtrlCEndedAsksAndYEndsALoop",
     .files = {{"RUNDE.BAT", kHostLoop}},
     .args = slash_c("runde"),
     .script = "wait 1\nkey Ctrl+C\nkey y\n",
     .rows = {"runde", "^C", "Terminate batch job (Y/N)?y", ""},
     .exit_code = 130},
    {.title = "AnotherBreakKeyDoesNotAnswer",
     .files = {{"RUNDE.BAT", kHostLoop}},
     .args = slash_c("runde"),
     .script = "wait 1\nkey Ctrl+C\nkey Ctrl+C\nkey CtrlBreak\nkey n\nwait 1\nkey Ctrl+C\nkey Y\n",
     .rows = {"runde", "^C", "Terminate batch job (Y/N)?n", "runde", "^C", "Terminate batch job (Y/N)?Y", ""},
     .exit_code = 130},
    {.title = "InMenu2YAfterACommandCtrlCEndedLeavesTheClosingLinesToRun",
     .files = {{"RUNDE.BAT", kHostLoop}, {"MENU2.BAT", menu2({"runde"})}, kMenuBat},
     .args = slash_c("menu2"),
     .script = "wait 1\nkey Ctrl+C\nkey y\nwait 20\ndump waiting\nkey x\n",
     .rows = {"zurueck option", ""},
     .at_wait = {"runde", "^C", "Terminate batch job (Y/N)?y", "",
                 "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du"}},
    {.title = "InMenu2TheEntrysLastCommandCtrlCEndedGoesOnToThePause",
     .files = {{"MENU2.BAT", menu2({"echo los", "sh -c \"read x\""})}, kMenuBat},
     .args = slash_c("menu2"),
     .script = "wait 1\nkey Ctrl+C\nwait 20\ndump waiting\nkey x\n",
     .rows = {"zurueck option", ""},
     .at_wait = {"los", "^C", "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du"}},
    {.title = "InMenu2TheLastCommandOfABatchFileChainedInItsPlaceAsksSoYBringsTheMenuBack",
     .files = {{"T.BAT", crlf({"@echo off", "echo los", "sh -c \"read x\""})}, {"MENU2.BAT", menu2({"t"})}, kMenuBat},
     .args = slash_c("menu2"),
     .script = "wait 1\nkey Ctrl+C\nkey y\nwait 20\ndump waiting\nkey x\n",
     .rows = {"zurueck option", ""},
     .at_wait = {"los", "^C", "Terminate batch job (Y/N)?y", "",
                 "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du"}},
    {.title = "AnInterpreterOfItsOwnEndedByItsCommandsCtrlCAsksNothing",
     .files = {{"T.BAT", crlf({"@echo off", "command /C read x", "if errorlevel 130 echo unterbrochen", "echo weiter"})}},
     .args = slash_c("t"),
     .script = "wait 1\nkey Ctrl+C\n",
     .shows = {"unterbrochen", "weiter"},
     .hides = {"Terminate"},
     .exit_code = 130},
    {.title = "AMenu2WithoutTheMenusClosingLinesEndsWhole",
     .files = {{"LOOP.BAT", kLoop}, {"MENU2.BAT", crlf({"@echo off", "call loop", "cd\\", "echo danach"})}},
     .args = slash_c("menu2"),
     .script = "key a\nkey Ctrl+C\nkey y\n",
     .rows = {"key=97", "^C", "Terminate batch job (Y/N)?y", ""}},
};

// Names a test after its case instead of its index, so a case can be picked by name and keeps it
// when the table grows, for example InternalCommands/Interpreter.Runs/EchoForms.
std::string title(const ::testing::TestParamInfo<Case>& info) { return info.param.title; }

// A table is run only through a line like this one, so a new table needs its own. The first
// argument is the prefix of the test names and must differ from the others, as they all belong to
// the same fixture.
INSTANTIATE_TEST_SUITE_P(InternalCommands, Interpreter, ::testing::ValuesIn(kInternalCommands), title);
INSTANTIATE_TEST_SUITE_P(Redirection, Interpreter, ::testing::ValuesIn(kRedirection), title);
// Has a case NamesRegardlessOfCase, just as InternalCommands does; the prefix keeps the two tests
// apart.
INSTANTIATE_TEST_SUITE_P(BatchFiles, Interpreter, ::testing::ValuesIn(kBatchFiles), title);
INSTANTIATE_TEST_SUITE_P(ShellLines, Interpreter, ::testing::ValuesIn(kShellLines), title);
INSTANTIATE_TEST_SUITE_P(DosReadings, Interpreter, ::testing::ValuesIn(kDosReadings), title);
// The expected texts and the status 2 for /nirgends are those of the host's `ls`, so these cases
// depend on its wording and on the language its messages are in.
INSTANTIATE_TEST_SUITE_P(LineKinds, Interpreter, ::testing::ValuesIn(kLineKinds), title);
INSTANTIATE_TEST_SUITE_P(CdPaths, Interpreter, ::testing::ValuesIn(kCdPaths), title);
// Rows such as "sh: 1: cd: can't cd to Fehlt" are the words of the shell behind the host's sh;
// another shell there words them differently, and the cases fail without a change in the
// interpreter.
INSTANTIATE_TEST_SUITE_P(CdAndExports, Interpreter, ::testing::ValuesIn(kCdAndExports), title);
// One of these cases expects `command -v ls` to answer /usr/bin/ls, so it relies on where the host
// keeps that program and on the order of its PATH.
INSTANTIATE_TEST_SUITE_P(MixedLines, Interpreter, ::testing::ValuesIn(kMixedLines), title);
INSTANTIATE_TEST_SUITE_P(DevicesAndNewNames, Interpreter, ::testing::ValuesIn(kDevicesAndNewNames), title);
// These cases have characters such as ö and 日 directly in their literals, for file names as well
// as contents, so the source has to be saved and compiled as UTF-8.
INSTANTIATE_TEST_SUITE_P(HostNames, Interpreter, ::testing::ValuesIn(kHostNames), title);
// `yes` writes until its reader is gone, so when a pipe does not end its producer these cases tend
// to hang rather than show a wrong row. The waiting screen of the first `more` case is full: 24
// rows of "y" and the "-- More --" in row 25.
INSTANTIATE_TEST_SUITE_P(DosPipes, Interpreter, ::testing::ValuesIn(kDosPipes), title);
// The batch case ends with 130 although two `echo` lines run after the broken command, because an
// `echo` does not touch the status. The question is asked before "if errorlevel 130" is reached.
INSTANTIATE_TEST_SUITE_P(ControlKeys, Interpreter, ::testing::ValuesIn(kControlKeys), title);
// These scripts depend on when a key arrives, before, during or after a command, so their waits
// and the order of their steps belong to what is tested.
INSTANTIATE_TEST_SUITE_P(BatchBreak, Interpreter, ::testing::ValuesIn(kBatchBreak), title);

}  // namespace
