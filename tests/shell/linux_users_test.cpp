// The examples of docs/linux-users.md, run as the page says: each row names
// the page's words for a line and what it does, the test finds them on the
// page, runs the line through the menu in the editions the page names and
// checks what it said. So the page and the lines' behaviour cannot drift
// apart. The menu is typed in the folder above its home, `menu "…/Mein Menü"`,
// with the user's home and the PC's drive beside it.
#include <unistd.h>

#include <filesystem>

#include "tests/shell/menu_start.h"
#include "tests/support/files.h"

using namespace shell_test;
using testing_pc::read_file;
using testing_pc::read_file_or_missing;
using testing_pc::write_file;
namespace fs = std::filesystem;

namespace {

const char* name_of(Way w) {
    // A linear search of the harness's table. The name only goes into SCOPED_TRACE, so that a
    // failed check tells in which edition the example was running.
    for (const NamedWay& n : kWays)
        if (n.way == w) return n.name;
    // A way missing from the table gives an empty trace label; the test itself runs on unchanged.
    return "";
}

// The tables below copy these two lists while they are initialised, so the lists have to stay
// defined above them.
const std::vector<Way> kEveryWay = {Way::restarting, Way::resident, Way::resident_batch_section};
// The two ways whose entry lines go through MENU2.BAT. There an export holds from line to line,
// `exit` ends the menu and a Ctrl-C can ask its question; Way::resident needs an Outcome of its
// own wherever these matter.
const std::vector<Way> kThroughMenu2Bat = {Way::restarting, Way::resident_batch_section};

// A file after the run: "~/" names the user's home, else the menu's home.
struct After {
    std::string file;
    // Compared as a whole, line ends included: a DOS `echo` leaves "\r\n" and a shell line "\n",
    // and the examples rely on telling the two apart.
    std::string content;  // "$MENU" and "$HOME" stand for the two homes' paths
};

// What the ways in `ways` have in common after the run. The tables fill this by position, as in
// `{kEveryWay, {}, {}, {}, false, {...}}`, so a new field belongs at the end; one put in the
// middle would shift the values of the existing rows.
struct Outcome {
    std::vector<Way> ways;
    // Compared from row 0 on, each against the whole row. An "" therefore demands a blank row, as
    // in `{"eins", ""}`, which proves that nothing followed; rows beyond the end of the list are
    // not looked at.
    std::vector<std::string> rows = {};  // the screen's first rows after the entry ran
    std::vector<std::string> shows = {};  // somewhere on that screen
    // Searched in the whole screen text, so a word that is also part of a longer one counts as
    // found.
    std::vector<std::string> hides = {};  // nowhere on it
    // Checked in both directions: true needs the pause on the screen, false needs it absent and
    // the menu's frame in the top row.
    bool pause = true;                    // the pause below them, else the menu back
    std::vector<After> files = {};
    // Upper and lower case count: `ls > liste.txt` must leave LISTE.TXT and no liste.txt, so that
    // example names one in `made` and the other here.
    std::vector<std::string> missing = {};  // below the menu's home, exactly as written
    // When set, the screen dump has to be empty and the fields about the screen, `pause` among
    // them, are ignored. The files are still checked.
    bool menu_ends = false;                 // the menu never comes back
    std::vector<std::string> made = {};     // below the menu's home, exactly as written
};

// One row of the tables: the words on the page, the entry to run and what each edition makes of
// it. Like Outcome it is filled by position, so a row that needs `keys` also writes out `first`
// and `options`, as `{}, ""`.
struct Example {
    // Becomes part of the test's name, so it has to be letters and digits only and unique within
    // its table.
    const char* title;
    // Searched for byte by byte, with backticks, table bars and the `…` sign. Rewording or
    // rewrapping the page inside one of these pieces fails the test until both agree again.
    std::vector<std::string> page;   // the page holds each of these as written
    std::vector<std::string> lines;  // the entry's command section
    std::vector<Outcome> outcomes;
    // They must print nothing because the script clicks the second entry after a fixed wait,
    // without a key to answer a pause in between.
    std::vector<std::string> first = {};  // lines of an entry chosen before, which print nothing
    // Anything but "" also changes how the entry is chosen: by a right click, which opens the
    // dialog, instead of a left one.
    std::string options = "";             // typed in the options dialog
    // Each step needs its own "\n", the last one too, since the script's next step is appended
    // directly behind it.
    std::string keys = "";                // replay steps while the entry runs
    std::string entry = "Lauf";
    // Needed where the section's heading is not the entry's full text: `Ein sehr langer Eintrag`
    // has 23 characters, its heading `Ein sehr langer E` has 17.
    std::string header = "";  // the entry's section, when not the entry itself
};

// GoogleTest finds this overload through the type's namespace and uses it when it prints the
// parameter. Without it a failure would show the raw bytes of the struct.
void PrintTo(const Example& e, std::ostream* os) { *os << e.title; }

// 5 characters of "echo ", 70 sevens and 25 letters. Cut after 80, the line keeps 5 letters, so
// the screen has to show the sevens and "abcde".
const std::string kLong = "echo " + std::string(70, '7') + "abcdefghijklmnopqrstuvwxy";  // 100 characters
// 5 + 74 = 79 characters. A blank and a single character of options would already make 81, one
// more than the 80 that run.
const std::string k79 = "echo " + std::string(74, '9');

// Where the editions differ, a row has one Outcome for kThroughMenu2Bat and one for Way::resident.
// `export FOO=eins` followed by an echo on the next line gives "FOO ist eins" in the first and a
// bare "FOO ist" in the second, while both on one line give the same everywhere. The row about
// `&>` expects OUT.TXT and out.txt side by side, two files whose names differ only in case.
const Example kWhereAndHow[] = {
    {"LinesStartInTheMenusHome", {"`pwd` shows the home", "`ls ~`"}, {"pwd", "ls ~"},
     {{kEveryWay, {"$MENU", "proj"}}}},
    {"ACdHoldsForTheNextEntryInTheResidentEditionOnly", {"after `cd Unter` in an ordinary section the next entry starts there too, its `pwd` shows `…/Unter`"}, {"pwd"},
     {{{Way::restarting}, {"$MENU"}}, {{Way::resident}, {"$MENU/Unter"}}}, {"cd Unter"}},
    {"CdAloneShowsWhereItIs", {"`cd` alone", "`C:\\…`", "`cd ~`"}, {"cd", "cd ~", "pwd"},
     {{kEveryWay, {"C:\\MEINME~1", "$HOME"}}}},
    {"AnExportInAnOwnLine",
     {"after `export FOO=eins`, `echo \"FOO ist $FOO\"` shows `FOO ist `"},
     {"export FOO=eins", "echo \"FOO ist $FOO\""},
     {{kThroughMenu2Bat, {"FOO ist eins"}}, {{Way::resident}, {"FOO ist"}}}},
    {"AnExportOnTheLineOfItsCommand", {"`export FOO=eins; echo \"FOO ist $FOO\"`"},
     {"export FOO=eins; echo \"FOO ist $FOO\""}, {{kEveryWay, {"FOO ist eins"}}}},
    {"AnExportHoldsForTheLaterEntriesThroughMenu2Bat", {"for every later entry until the menu ends"},
     {"echo \"FOO ist $FOO\""}, {{kThroughMenu2Bat, {"FOO ist eins"}}, {{Way::resident}, {"FOO ist"}}},
     {"export FOO=eins"}},
    {"EachLineRunsAlone",
     {"`if [ -d Unter ]; then` says `Syntax error: end of file unexpected (expecting \"fi\")`"},
     {"if [ -d Unter ]; then", "echo drin", "fi"},
     {{kEveryWay, {"sh: 1: Syntax error: end of file unexpected (expecting \"fi\")", "drin",
                   "sh: 1: Syntax error: \"fi\" unexpected"}}}},
    {"ALongerLineIsCutAfterItsEightiethCharacter", {"of a longer line the first 80 run"}, {kLong},
     {{kEveryWay, {std::string(70, '7') + "abcde"}}}},
    {"AnEmptyLineEndsTheSection", {"an empty line ends the section"}, {"echo eins", "", "echo zwei"},
     {{kEveryWay, {"eins", ""}, {}, {"zwei"}}}},
    {"ExitEndsTheMenuThroughMenu2Bat", {"ends the interpreter, and the menu does not come back"},
     {"echo vorher", "exit", "echo nachher"},
     {{kThroughMenu2Bat, {}, {}, {}, true, {}, {}, true}, {{Way::resident}, {"vorher", "nachher"}}}},
    {"DashWithoutAliases", {"`ll` says `sh: 1: ll: not found`"}, {"ll"}, {{kEveryWay, {"sh: 1: ll: not found"}}}},
    {"AnAmpersandBeforeARedirection",
     {"`ls /fehlt &> out.txt` runs `ls` in the background and makes an empty `OUT.TXT`", "`ls /fehlt > out.txt 2>&1`"},
     {"ls /fehlt &> out.txt", "ls /fehlt > out.txt 2>&1", "cls"},
     {{kEveryWay, {}, {}, {}, false,
       {{"OUT.TXT", ""}, {"out.txt", "ls: cannot access '/fehlt': No such file or directory\n"}}}}},
    // A Ctrl-C after a wait reaches the command waiting for input; one right
    // after a key that ended a command is typed between two lines.
    {"CtrlCEndsTheCommandAndTheNextLineAsks",
     {"the entry's next line first asks `Terminate batch job (Y/N)?`", "N goes on and `weiter` shows"},
     {"read x", "echo weiter"}, {{kThroughMenu2Bat, {"^C", "Terminate batch job (Y/N)?n", "weiter", ""}}}, {}, "",
     "wait 1\nkey Ctrl+C\nkey n\n"},
    {"CtrlCEndsTheCommandAndTheResidentEntryGoesOn",
     {"Resident edition: each line is a command of its own, and the entry goes on: `weiter` shows"},
     {"read x", "echo weiter"}, {{{Way::resident}, {}, {"weiter"}, {"Terminate"}}}, {}, "", "wait 1\nkey Ctrl+C\n"},
    {"ABatchFileThatStartsItselfAsksInEveryEdition",
     {"(`runde`, a RUNDE.BAT of `@echo off`, `echo runde`, `read x`, `runde`) asks after each Ctrl-C in every edition, and Y ends it"},
     {"runde", "echo nach der Runde"},
     {{kThroughMenu2Bat, {"runde", "^C", "Terminate batch job (Y/N)?n", "runde", "^C", "Terminate batch job (Y/N)?y", ""},
       {}, {"nach der Runde"}},
      {{Way::resident}, {"runde", "^C", "Terminate batch job (Y/N)?n", "runde", "^C", "Terminate batch job (Y/N)?y",
                         "nach der Runde"}}},
     {}, "", "wait 1\nkey Ctrl+C\nkey n\nwait 1\nkey Ctrl+C\nkey y\n"},
    {"CtrlCEndsALineWhole", {"`read x && echo weiter`"}, {"read x && echo weiter"},
     {{kEveryWay, {"^C"}, {}, {"weiter"}}}, {}, "", "wait 1\nkey Ctrl+C\n"},
    {"CtrlCBetweenLinesAsks", {"typed between two lines of MENU2.BAT it asks too, and Y ends the entry's lines"},
     {"read x", "echo weiter"}, {{kThroughMenu2Bat, {"", "^C", "Terminate batch job (Y/N)?y", ""}, {}, {"weiter"}}}, {},
     "", "wait 1\nkey Enter\nkey Ctrl+C\nkey y\n"},
};

// The options are typed text put behind the entry's line, and each row shows where they end up.
// With `install`, `cd ~/proj && make` still prints "gebaut", the Makefile's default target, but
// `make` on a line after the `cd` prints "installiert". Behind `evince &` the shell takes
// `brief.pdf` for a command and reports it as not found.
const Example kOptions[] = {
    {"OptionsAreAppended", {"| `ls` | `-l` | `ls -l` |"}, {"ls"}, {{kEveryWay, {}, {"total ", "Unter"}}}, {}, "-l"},
    {"ACdLineGetsNone", {"| `cd ~/proj && make` | `install` | `cd ~/proj && make`:"}, {"cd ~/proj && make"},
     {{kEveryWay, {"gebaut"}}}, {}, "install"},
    {"TheLineAfterACdLineGetsThem", {"`cd ~/proj` and `make` on lines of their own: `make install` runs"},
     {"cd ~/proj", "make"}, {{kEveryWay, {"installiert"}}}, {}, "install"},
    {"BehindAnAmpersandTheyAreACommandOfTheirOwn",
     {"| `evince &` | `brief.pdf` |", "`sh: 1: brief.pdf: not found`"}, {"evince &"},
     {{kEveryWay, {"sh: 1: brief.pdf: not found"}}}, {}, "brief.pdf"},
    {"SetsidTakesThem", {"`setsid -f evince`: `evince brief.pdf` runs on its own"}, {"setsid -f evince"},
     {{kEveryWay, {}, {}, {}, false, {{"~/evince.txt", "brief.pdf\n"}}}}, {}, "brief.pdf"},
    {"BehindARemarkTheyVanish", {"| `ls -d Unter # Verzeichnis` | `-l` | `ls -d Unter`"}, {"ls -d Unter # Verzeichnis"},
     {{kEveryWay, {"Unter", ""}}}, {}, "-l"},
    {"ALineOf79CharactersGetsNone", {"a line of 79 or 80 characters | any | the line without them"}, {k79},
     {{kEveryWay, {std::string(74, '9'), ""}}}, {}, "-l"},
};

// The same text can go to DOS or to the host's shell, and the results tell which one ran it: a new
// file is LISTE.TXT from a DOS line and liste.txt from a shell line. `2>nul` likewise leaves no
// file behind `type`, but behind `ls` it makes one called nul that holds the message. Rows whose
// output goes only into files expect no pause, because nothing is left on the screen to read.
const Example kDosAndShellLines[] = {
    {"EchoShowsTheQuotes", {"`echo \"Hallo Welt\"`", "`\"Hallo Welt\"`", "`echo Hallo Welt`"},
     {"echo \"Hallo Welt\"", "echo Hallo Welt"}, {{kEveryWay, {"\"Hallo Welt\"", "Hallo Welt"}}}},
    {"EchoShowsItsTextAsItIs",
     {"`echo`, `echo ~`, `echo *.txt`", "`ECHO is off` (or `on`), `~`, `*.txt`", "`echo.`", "`printf '%s\\n' ~ *.txt`"},
     {"echo", "echo ~", "echo *.txt", "echo.", "printf '%s\\n' ~ *.txt"},
     {{kThroughMenu2Bat, {"ECHO is off", "~", "*.txt", "", "$HOME", "a.txt", "brief.txt", "notizen-2024.txt"}},
      {{Way::resident}, {"ECHO is on", "~", "*.txt", "", "$HOME", "a.txt", "brief.txt", "notizen-2024.txt"}}}},
    {"ANewNameInCapitals", {"`ls > liste.txt`", "`LISTE.TXT`"}, {"ls > liste.txt"},
     {{kEveryWay, {}, {}, {}, false, {}, {"liste.txt"}, false, {"LISTE.TXT"}}}},
    {"ANewNameAsWrittenInAShellLine", {"`ls > \"$PWD/liste.txt\"` (the `$` makes it a shell line)"},
     {"ls > \"$PWD/liste.txt\""}, {{kEveryWay, {}, {}, {}, false, {}, {"LISTE.TXT"}, false, {"liste.txt"}}}},
    {"DosFindsAnExistingFileByItsHostName",
     {"`type notizen-2024.txt`, `echo neu >> notizen-2024.txt` | show, append to the file | the same",
      "as by its 8.3 alias `NOTIZE~1.TXT`", "DOS's `echo` ends its line with CR LF",
      "| `type notizen-2024.txt`, `type NOTIZE~1.TXT` | both show the file"},
     {"type notizen-2024.txt", "echo neu >> notizen-2024.txt", "type NOTIZE~1.TXT"},
     {{kEveryWay, {"alt", "alt", "neu", ""}, {}, {}, true, {{"notizen-2024.txt", "alt\nneu\r\n"}}}}},
    {"ANewFileNeedsANameDosCanHold",
     {"`echo neu > notizen-2025.txt`, no such file yet", "a new file needs a name DOS can hold: `File creation error`",
      "`echo neu > \"$PWD/notizen-2025.txt\"`"},
     {"echo neu > notizen-2025.txt", "echo neu > \"$PWD/notizen-2025.txt\""},
     {{kEveryWay, {"File creation error", ""}, {}, {}, true, {{"notizen-2025.txt", "neu\n"}}}}},
    {"OneSingleQuoteIsAnApostrophe", {"`echo Geht's los`", "`Geht's los`"}, {"echo Geht's los"},
     {{kEveryWay, {"Geht's los", ""}}}},
    {"TwoSingleQuotesMakeAShellLine", {"`echo Tom's und Omas's` | `Toms und Omass`"}, {"echo Tom's und Omas's"},
     {{kEveryWay, {"Toms und Omass", ""}}}},
    {"TheMessagesOfAnInternalCommandToNul", {"`type brief.txt 2>nul`"}, {"type fehlt.txt 2>nul", "type brief.txt 2>nul"},
     {{kEveryWay, {"Brief"}, {}, {"File not found"}, true, {}, {"nul", "NUL"}}}},
    {"NulInAShellLineIsAFile", {"`ls /fehlt 2>nul`", "`ls /fehlt 2>/dev/null`"}, {"ls /fehlt 2>nul", "ls /fehlt 2>/dev/null"},
     {{kEveryWay, {}, {}, {}, false, {{"nul", "ls: cannot access '/fehlt': No such file or directory\n"}}}}},
    {"DosDevices", {"`ls > nul`, `echo x > con`", "nothing is written; `x` on the screen"}, {"ls > nul", "echo x > con"},
     {{kEveryWay, {"x", ""}, {}, {}, true, {}, {"nul", "NUL", "con", "CON"}}}},
    {"AuxIsADeviceWithNothingAttached", {"`echo x > aux.txt`", "`Write fault error writing device AUX`"},
     {"echo x > aux.txt"}, {{kEveryWay, {"Write fault error writing device AUX", ""}, {}, {}, true, {}, {"aux.txt", "AUX.TXT"}}}},
    {"PercentSignsOfDosLines",
     {"`echo 100%% fertig`", "restarting edition and `-b:` sections: `100% fertig`", "resident edition: `100%% fertig`",
      "`echo 100% fertig`: a `%` before neither a digit nor `%` stays everywhere"},
     {"echo 100%% fertig", "echo 100% fertig"},
     {{kThroughMenu2Bat, {"100% fertig", "100% fertig"}}, {{Way::resident}, {"100%% fertig", "100% fertig"}}}},
    {"PercentSignsOfHostLines", {"`printf '%05d\\n' 42`", "`00042`"}, {"printf '%05d\\n' 42"}, {{kEveryWay, {"00042", ""}}}},
};

// In the first row `echo.` only ends the line that `zeigpfad` leaves open, so no blank row is
// expected between the two paths. The five characters of こんにちは become five ■ on the screen, yet
// GRUSS.TXT has to hold the original text. `free -h` alone returns straight to the menu; the same
// command below a heading stops at the pause.
const Example kNamesFileAndScreen[] = {
    {"DosSeesAliasesTheShellHostPaths", {"| `zeigpfad`, `cd` | `…\\MEINME~1` |", "| `pwd` | `…/Mein Menü` |"},
     {"zeigpfad", "echo.", "cd", "pwd"}, {{kEveryWay, {"MEINME~1", "C:\\MEINME~1", "$MENU"}}}},
    {"CdTakesBothNames", {"`cd \"Meine Texte\"`, `cd MEINET~1` | both enter the folder `Meine Texte`"},
     {"cd \"Meine Texte\"", "pwd", "cd ..", "cd MEINET~1", "pwd"}, {{kEveryWay, {"$MENU/Meine Texte", "$MENU/Meine Texte"}}}},
    {"ALongEntryRunsTheSectionOfItsCutText", {"(`Ein sehr langer Eintrag` runs the section `Ein sehr langer E:`)"},
     {"echo lang"}, {{kEveryWay, {"lang"}}}, {}, "", "", "Ein sehr langer Eintrag", "Ein sehr langer E"},
    {"DosEchoShowsTheCodePage437View", {"`echo こんにちは` shows `■■■■■`"}, {"echo こんにちは"},
     {{kEveryWay, {"■■■■■", ""}}}},
    {"DosEchoIntoAFileWritesWhatWasWritten", {"`echo こんにちは > gruss.txt` writes `こんにちは` into `GRUSS.TXT`"},
     {"echo こんにちは > gruss.txt"}, {{kEveryWay, {}, {}, {}, false, {{"GRUSS.TXT", "こんにちは\r\n"}}}}},
    {"OutputWithoutTextInTheCornerPassesBy", {"`free -h` leaves blanks there and is gone at once"}, {"free -h"},
     {{kEveryWay, {}, {}, {}, false}}},
    {"AHeadingKeepsIt", {"print a heading first (`echo Speicher:`)"}, {"echo Speicher:", "free -h"},
     {{kEveryWay, {"Speicher:"}}}},
    {"ClsAtTheEndPassesItBy", {"to pass it by, end with `cls`"}, {"ls", "cls"}, {{kEveryWay, {}, {}, {}, false}}},
};

// Makes the tables independent of the temporary folders: "$MENU/Unter" becomes the real path of
// this run.
std::string with_paths(std::string text, const std::string& menu, const std::string& home) {
    // Each search starts again at the beginning of the text, so a path that itself contained
    // "$MENU" would keep the loop going forever.
    for (size_t at; (at = text.find("$MENU")) != std::string::npos;) text.replace(at, 5, menu);
    for (size_t at; (at = text.find("$HOME")) != std::string::npos;) text.replace(at, 5, home);
    return text;
}

// Builds the MENU.DAT of one run. For an entry `Lauf` with the line `pwd` and nothing chosen
// before, the file reads "hauptmenu:", "Lauf", "", "Lauf:", "pwd"; in a batch section the heading
// is "Lauf-b:" instead.
std::vector<std::string> menu_dat(const Example& e, Way way) {
    const std::string mark = way == Way::resident_batch_section ? "-b:" : ":";
    std::vector<std::string> out = {"hauptmenu:"};
    // `Vorher` goes above the entry, which moves the entry to row 2; script() counts on this
    // order.
    if (!e.first.empty()) out.push_back("Vorher");
    out.push_back(e.entry);
    if (!e.first.empty()) {
        // The empty string ends the section before it, here the main menu's list. Without it the
        // heading would be read as one more entry.
        out.insert(out.end(), {"", "Vorher" + mark});
        out.insert(out.end(), e.first.begin(), e.first.end());
    }
    out.insert(out.end(), {"", (e.header.empty() ? e.entry : e.header) + mark});
    out.insert(out.end(), e.lines.begin(), e.lines.end());
    return out;
}

// Writes the replay steps for one run: choose the entry, play the example's keys, dump the screen,
// then leave the menu. The waits and the row numbers have to fit the menu that menu_dat() lays
// out.
std::string script(const Example& e) {
    std::string s = "wait 10\n";
    int row = 1;
    // The comma keeps both steps under the `if`: only when `Vorher` was listed and clicked does
    // the entry stand in row 2.
    if (!e.first.empty()) s += "move 1 5\nclick left\nwait 40\n", row = 2;
    s += "move " + std::to_string(row) + " 5\n";
    s += e.options.empty() ? "click left\n" : "click right\nwait 10\ntext " + e.options + "\nkey Enter\n";
    // The dump comes before `key x`, so a pause is still on the screen when it is taken. Esc then
    // ends the menu, and the run can finish with exit code 0. If the entry has ended the menu, no
    // dump labelled "ran" is made.
    return s + e.keys + "wait 40\ndump ran\nkey x\nwait 20\nkey Esc\n";
}

// What a file holds, waited for a while: a program left running in the
// background may write it after the menu has ended.
std::string settled(const std::string& path, const std::string& want) {
    std::string got = read_file_or_missing(path);
    // At most 100 further reads, 50 ms apart, so a wrong file costs about five seconds before it
    // is reported, and a right one ends the loop at once. The last content read is returned either
    // way, for the caller to compare and show.
    for (int i = 0; i < 100 && got != want; ++i, usleep(50000)) got = read_file_or_missing(path);
    return got;
}

// Read from the source tree, so that an edit of the page counts in the next run without copying it
// anywhere.
std::string the_page() { return read_file(std::string(MENU_SOURCE_DIR) + "/docs/linux-users.md"); }

// The folder `menu` is typed in, with the menu's home, the user's home and a
// folder of tools first on PATH: the start procedure of the way's edition
// and a stand-in `evince` that notes its arguments.
struct Place {
    // `parent` has to stay above `menu` and `home`: members are initialised in the order of their
    // declaration, and both paths are built from it.
    testing_pc::TempDir parent, runtime, tools;
    std::string menu = parent.file("Mein Menü"), home = parent.file("heim");

    // Lays out everything before the menu starts. The examples depend on these exact names and
    // contents, for instance on the three .txt files that `printf '%s\n' ~ *.txt` lists, so
    // another file here can change what several rows expect.
    Place(const Example& e, Way way) {
        fs::create_directories(menu + "/Unter");
        fs::create_directories(menu + "/Meine Texte");
        fs::create_directories(home + "/proj");
        // The tabs are required by make. The `@` keeps make from showing the command itself, so
        // the first row of the screen is just "gebaut"; `all` stands first and is what a bare
        // `make` runs.
        write_file(home + "/proj/Makefile", "all:\n\t@echo gebaut\ninstall:\n\t@echo installiert\n");
        write_file(menu + "/a.txt", "");
        write_file(menu + "/brief.txt", "Brief\n");
        write_file(menu + "/notizen-2024.txt", "alt\n");
        write_file(menu + "/RUNDE.BAT", "@echo off\necho runde\nread x\nrunde\n");
        std::string menudat;
        for (const std::string& l : menu_dat(e, way)) menudat += l + "\n";
        write_file(menu + "/MENU.DAT", menudat);
        // Both resident ways start the same edition; what sets the batch section apart is only the
        // "-b:" heading in MENU.DAT.
        start_procedure(tools.path(), way == Way::restarting ? "menuneu" : "menures");
        // `$*` joins the arguments with blanks, so `evince brief.pdf` leaves "brief.pdf" and a
        // line end in evince.txt. The `$HOME` here is the one that run() sets.
        write_file(tools.file("evince"), "#!/bin/sh\nprintf '%s\\n' \"$*\" > \"$HOME/evince.txt\"\n");
        // Without the execute permission the shell could not start the script as a command.
        fs::permissions(tools.file("evince"), fs::perms::owner_all);
    }
    Ran run(const Example& e) const {
        Launch l = menu_in(menu, runtime.path(), script(e), tools.path());
        // Replaces the folder that menu_in() set up: the menu is started from one level above its
        // home and gets that home as its argument.
        l.cwd = parent.path();
        l.args = {menu};
        l.env["HOME"] = home;
        // The drive's root is the folder above the menu's home, which is why `cd` shows
        // `C:\MEINME~1` with nothing in between.
        l.env["PC_ROOT"] = parent.path();
        // The tests may run below make, whose settings the entry's make
        // would take up (a sub-make names its directories).
        for (const char* name : {"MAKEFLAGS", "MAKELEVEL", "MFLAGS"}) l.env[name] = "";
        return launch(l);
    }
};

// Compares the dumped screen with the Outcome. The whole screen goes with each message, since a
// single wrong row rarely explains itself.
void expect_screen(const Outcome& o, const std::string& screen, const Place& at) {
    std::vector<std::string> rows = rows_of(screen);
    // An ASSERT, because the loop below indexes the rows unchecked. It leaves only this function,
    // so the caller still goes on to check the files.
    ASSERT_EQ(rows.size(), 25u) << screen;
    for (size_t i = 0; i < o.rows.size(); ++i)
        EXPECT_EQ(rows[i], with_paths(o.rows[i], at.menu, at.home)) << "row " << i << "\n" << screen;
    for (const std::string& s : o.shows) EXPECT_NE(screen.find(s), std::string::npos) << s << "\n" << screen;
    for (const std::string& s : o.hides) EXPECT_EQ(screen.find(s), std::string::npos) << s << "\n" << screen;
    // The pause text has to fill a row of its own; the same words within a longer row do not
    // count.
    bool paused = std::find(rows.begin(), rows.end(), kPause) != rows.end();
    EXPECT_EQ(paused, o.pause) << screen;
    if (!o.pause) {
        // `rfind(…, 0) == 0` tests whether the row begins with ╔, the corner of the menu's frame.
        // A missing pause alone could also mean a program that is still running.
        EXPECT_EQ(rows[0].rfind("\u2554", 0), 0u) << "the menu is back\n" << screen;
    }
}

void expect_files(const Outcome& o, const Place& at) {
    for (const After& a : o.files) {
        // `substr(1)` drops the "~" but keeps the slash: "~/evince.txt" becomes the home's path
        // followed by "/evince.txt".
        std::string path = a.file.rfind("~/", 0) == 0 ? at.home + a.file.substr(1) : at.menu + "/" + a.file;
        std::string want = with_paths(a.content, at.menu, at.home);
        // Only these files are waited for. `missing` and `made` are looked at once, right
        // afterwards, so they suit files that are settled when the menu ends.
        EXPECT_EQ(settled(path, want), want) << a.file;
    }
    for (const std::string& m : o.missing) EXPECT_FALSE(fs::exists(at.menu + "/" + m)) << m;
    for (const std::string& m : o.made) EXPECT_TRUE(fs::exists(at.menu + "/" + m)) << m;
}

class LinuxUsersPage : public ::testing::TestWithParam<Example> {};

TEST_P(LinuxUsersPage, TheExampleDoesWhatThePageSays) {
    const Example& e = GetParam();
    const std::string page = the_page();
    // An EXPECT, so words that are missing from the page do not keep the lines from being run; one
    // run shows both kinds of drift.
    for (const std::string& words : e.page) EXPECT_NE(page.find(words), std::string::npos) << "not on the page: " << words;
    for (const Outcome& o : e.outcomes) {
        for (Way way : o.ways) {
            SCOPED_TRACE(name_of(way));
            // A new Place for each way, so that no file, folder or menu state of one edition's run
            // can reach the next.
            Place at(e, way);
            Ran r = at.run(e);
            EXPECT_EQ(r.exit_code, 0) << r.err;
            std::string screen = screen_labelled(r.dumps, "ran");
            if (o.menu_ends)
                EXPECT_EQ(screen, "") << "the menu came back:\n" << r.dumps;
            else
                expect_screen(o, screen, at);
            // Done even when the menu has ended, and while `at` still exists, as the paths lie in
            // its temporary folders.
            expect_files(o, at);
        }
    }
}

// Gives the tests readable names in place of index numbers, so that a single example can be picked
// with a filter.
std::string title(const ::testing::TestParamInfo<Example>& info) { return info.param.title; }

// One instantiation per table, whose first argument becomes the prefix of the test names. A new
// table runs only once it has a line like this too.
INSTANTIATE_TEST_SUITE_P(WhereAndHow, LinuxUsersPage, ::testing::ValuesIn(kWhereAndHow), title);
INSTANTIATE_TEST_SUITE_P(Options, LinuxUsersPage, ::testing::ValuesIn(kOptions), title);
INSTANTIATE_TEST_SUITE_P(DosAndShellLines, LinuxUsersPage, ::testing::ValuesIn(kDosAndShellLines), title);
INSTANTIATE_TEST_SUITE_P(NamesFileAndScreen, LinuxUsersPage, ::testing::ValuesIn(kNamesFileAndScreen), title);

}  // namespace
