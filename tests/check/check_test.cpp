// The findings of `menu --check` for small MENU.DAT files, line for line.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "check/check.h"
#include "check/utf8_text.h"
#include "tests/support/dos_text.h"
#include "tests/support/pc_test.h"
#include "tests/support/runaway.h"

namespace {

using Lines = std::vector<std::string>;
using testing_pc::crlf;

// Runs the check on a home directory and keeps the findings' order, so comparing the result with a
// list also tests which finding comes first. The third argument of check_home, for the restricted
// menu, is left to its default; the tests that want it repeat this loop with `true`.
Lines findings_of(const std::string& home, Edition edition = Edition::restarting) {
    Lines out;
    for (const check::Finding& f : check::check_home(home, edition)) out.push_back(check::format(f, ""));
    return out;
}

// One menu file and the whole list it must give. `menudat` is written as it stands, line ends and
// byte order mark included; an empty `expected` means that the check must stay silent. `what`
// names the case in gtest's output.
struct Fixture {
    const char* what;
    std::string menudat;
    Lines expected;  // menu.hlp is there in every case
};

// A command line of 79 characters: the options rule appends no typed options.
const std::string k79 = "rsync -a --delete /home/nutzer/projekte/ /media/sicherung/projekte/ --exclude=x";

// The 80th character is the f of `tiefer`: `/noch` ends at 75 and `/tief` fills 76 to 80. The
// warning quotes the last twelve characters that are read, 69 to 80, which gives `nd/noch/tief`. A
// change to the path before that point changes the quoted text.
const std::string k90 = "rm -rf /tmp/alte/sachen/sehr/tief/unten/im/baum/wo/keiner/hinsieht/und/noch/tiefer/x/*";

// "X-b" is the plain header's name of "X-b:", which is also a second "X".
const std::string kSameLine =
    "hauptmenu:\nEin Eintrag mit \xE2\x82\xAC und viel zu viel Text " + std::string(50, 'y') +
    "\nX-b\nBefehle\n\nX:\na\n\nX-b:\nSpiele         >\n\nBefehle:\nvi /tmp/x >\xE2\x82\xAC" + std::string(67, 'Z') + "\n";
// The last line of kSameLine as the findings quote it: the file holds a euro sign, the finding
// shows the small square in its place. The length counts characters and not bytes: `vi /tmp/x >`
// is 11, the square 1 and the Zs 67, together 79, though the square alone takes three bytes in
// UTF-8.
const std::string kVi79 = "vi /tmp/x >■" + std::string(67, 'Z');

// The number after `MENU.DAT:` counts lines from 1, empty ones included; a finding about the whole
// file has none. Names are compared after the cut at 17 characters, so `Zwanzig Zeichen lang`
// becomes `Zwanzig Zeichen l`. Some literals are split after \x9F because the e that follows would
// be read as one more hex digit. The strings used here must be defined above, since the objects of
// one source file are initialized in the order of their definition. The instantiation below picks
// up a new element without further change.
const Fixture kFixtures[] = {
    {"a sound menu",
     crlf({"hauptmenu:", "Spiele         >", "Texte", "", "Spiele         >:", "Schach", "", "Texte:", "cd \\texte",
           "edit", "", "Schach:", "schach"}),
     {}},
    {"hauptmenu in other letter case",
     crlf({"Hauptmenu:", "Texte", "", "Texte:", "edit"}),
     {"MENU.DAT:1: error: kein Abschnitt „hauptmenu:“, mit dem das Menü beginnt; am nächsten kommt „Hauptmenu:“ "
      "(Groß- und Kleinschreibung zählen)"}},
    {"no hauptmenu and nothing like it",
     crlf({"Texte:", "edit"}),
     {"MENU.DAT: error: kein Abschnitt „hauptmenu:“, mit dem das Menü beginnt"}},
    {"a blank after the colon",
     crlf({"hauptmenu:", "Texte", "", "Texte: ", "edit"}),
     {"MENU.DAT:2: error: kein Abschnitt „Texte:“ mit den Befehlen des Eintrags „Texte“; am nächsten kommt Zeile 4 "
      "„Texte: “ (Leerzeichen nach dem Doppelpunkt)"}},
    // The nearest header is never reached through the entry, nor is what
    // only it opens; what something else opens too is.
    {"a header with a typo: it and the sections only it opens are never reached",
     crlf({"hauptmenu:", "Tool           >", "x", "", "Tools          >:", "x", "y", "", "x:", "echo x", "", "y:",
           "echo y"}),
     {"MENU.DAT:2: error: kein Abschnitt „Tool           >:“ für den Untermenü-Eintrag „Tool           >“; am "
      "nächsten kommt Zeile 5 „Tools          >:“",
      "MENU.DAT:5: warning: Abschnitt „Tools          >“ wird von hauptmenu aus nie erreicht",
      "MENU.DAT:12: warning: Abschnitt „y“ wird von hauptmenu aus nie erreicht"}},
    {"blanks before the marker differ",
     crlf({"hauptmenu:", "Spiele         >", "", "Spiele        >:", "Schach", "", "Schach:", "schach"}),
     {"MENU.DAT:2: error: kein Abschnitt „Spiele         >:“ für den Untermenü-Eintrag „Spiele         >“; am "
      "nächsten kommt Zeile 4 „Spiele        >:“ (die Leerzeichen müssen genau stimmen)",
      "MENU.DAT:4: warning: Abschnitt „Spiele        >“ wird von hauptmenu aus nie erreicht",
      "MENU.DAT:7: warning: Abschnitt „Schach“ wird von hauptmenu aus nie erreicht"}},
    {"a command entry's nearest header is never reached either",
     crlf({"hauptmenu:", "Texte", "", "Texte :", "edit"}),
     {"MENU.DAT:2: error: kein Abschnitt „Texte:“ mit den Befehlen des Eintrags „Texte“; am nächsten kommt Zeile 4 "
      "„Texte :“ (die Leerzeichen müssen genau stimmen)",
      "MENU.DAT:4: warning: Abschnitt „Texte “ wird von hauptmenu aus nie erreicht: auf ein Leerzeichen endet kein "
      "Eintrag"}},
    {"a header without the empty line before it",
     crlf({"hauptmenu:", "Texte", "", "Anderes:", "ls", "Texte:", "edit"}),
     {"MENU.DAT:2: error: kein Abschnitt „Texte:“ mit den Befehlen des Eintrags „Texte“; am nächsten kommt Zeile 6 "
      "„Texte:“ (steht nicht am Anfang eines Blocks: die Leerzeile davor fehlt)",
      "MENU.DAT:4: warning: Abschnitt „Anderes“ wird von hauptmenu aus nie erreicht"}},
    {"an entry with no section at all",
     crlf({"hauptmenu:", "Texte", "Spiele", "", "Texte:", "edit"}),
     {"MENU.DAT:3: error: kein Abschnitt „Spiele:“ mit den Befehlen des Eintrags „Spiele“"}},
    {"a command line of 90 characters",
     crlf({"hauptmenu:", "Aufraeumen", "", "Aufraeumen:", k90}),
     {"MENU.DAT:5: warning: länger als 80 Zeichen: das Menü liest nur bis „nd/noch/tief“, der Rest fällt weg"}},
    {"an entry of 20 characters and its section",
     crlf({"hauptmenu:", "Zwanzig Zeichen lang", "", "Zwanzig Zeichen lang:", "ls"}),
     {"MENU.DAT:2: warning: Eintrag länger als 17 Zeichen: das Menü zeigt und sucht nur „Zwanzig Zeichen l“",
      "MENU.DAT:2: error: kein Abschnitt „Zwanzig Zeichen l:“ mit den Befehlen des Eintrags „Zwanzig Zeichen l“; am "
      "nächsten kommt Zeile 4 „Zwanzig Zeichen lang:“ (länger als 17 Zeichen: so lang liest das Menü keinen Namen)",
      "MENU.DAT:4: warning: Name länger als 17 Zeichen: diesen Abschnitt findet das Menü nie"}},
    {"a header that reappears",
     crlf({"hauptmenu:", "Texte", "", "Texte:", "edit", "", "Texte:", "vi"}),
     {"MENU.DAT:7: warning: „Texte“ steht schon in Zeile 4; die Suche findet den, der zuerst nach der Leseposition "
      "steht"}},
    {"a section split by an empty line too many",
     crlf({"hauptmenu:", "Texte", "", "Texte:", "cd \\texte", "", "edit"}),
     {"MENU.DAT:7: warning: Block ohne Überschrift: das Menü liest ihn nie"}},
    {"command lines under a submenu's header",
     crlf({"hauptmenu:", "Werkzeug       >", "", "Werkzeug       >:", "ls -l", "df -h"}),
     {"MENU.DAT:4: warning: „Werkzeug       >:“ wird als Menü gezeigt, hält aber Befehlszeilen wie „ls -l“ (Zeile 5)",
      "MENU.DAT:5: error: kein Abschnitt „ls -l:“ mit den Befehlen des Eintrags „ls -l“",
      "MENU.DAT:6: error: kein Abschnitt „df -h:“ mit den Befehlen des Eintrags „df -h“"}},
    {"the marker in the 17th place: a leaf whose section reads like a menu",
     crlf({"hauptmenu:", "Uebersicht      >", "", "Uebersicht      >:", "Eins           >", "", "Eins           >:",
           "a", "", "a:", "echo a"}),
     {"MENU.DAT:2: warning: „>“ an Stelle 17 statt 16: „Uebersicht      >“ ist kein Untermenü-Eintrag",
      "MENU.DAT:4: warning: „Uebersicht      >:“ wird als Befehle ausgeführt (Eintrag in Zeile 2), sieht aber aus "
      "wie ein Menü: „Eins           >“ ist ein Untermenü-Eintrag",
      "MENU.DAT:7: warning: Abschnitt „Eins           >“ wird von hauptmenu aus nie erreicht",
      "MENU.DAT:10: warning: Abschnitt „a“ wird von hauptmenu aus nie erreicht"}},
    {"a batch section, with the restarting edition",
     crlf({"hauptmenu:", "Schach", "", "Schach-b:", "schach"}),
     {"MENU.DAT:4: warning: „Schach-b:“ ist ein Stapel-Abschnitt; die neu startende Ausgabe (menuneu) behandelt ihn "
      "wie jeden anderen"}},
    {"an empty batch section, whose count has no sign",
     crlf({"hauptmenu:", "Schach", "", "Schach-b:", "", "Dame:", "dame"}),
     {"MENU.DAT:4: warning: „Schach-b:“ ist ein Stapel-Abschnitt; die neu startende Ausgabe (menuneu) behandelt ihn "
      "wie jeden anderen",
      "MENU.DAT:6: warning: Abschnitt „Dame“ wird von hauptmenu aus nie erreicht"}},
    {"an empty file", "", {"MENU.DAT: error: die Datei ist leer; das Menü findet darin kein „hauptmenu:“"}},
    {"LF line ends count the same lines",
     "hauptmenu:\nTexte\nSpiele\n\nTexte:\nedit\n",
     {"MENU.DAT:3: error: kein Abschnitt „Spiele:“ mit den Befehlen des Eintrags „Spiele“"}},
    {"UTF-8 with a character code page 437 lacks, shown by a DOS echo",
     crlf({"hauptmenu:", "Gr\xC3\xB6\xC3\x9F" "e", "", "Gr\xC3\xB6\xC3\x9F" "e:", "echo 5 \xE2\x82\xAC"}),
     {"MENU.DAT:5: warning: „€“ (U+20AC) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■"}},
    // A shell line and a DOS line's host command get the characters as
    // written; the interpreter's own commands, their conditions and a DOS
    // redirection's file name keep the small square, as an entry does.
    {"characters code page 437 lacks in command lines of every kind",
     crlf({"hauptmenu:", "Preis €", "", "Preis €:", "echo \"5 €\" > preis.txt; cat preis.txt", "ls 日本€", "grep -c – a.txt | sort",
           "rem 5 €", "if exist x.txt ls 日本", "echo ■ | grep –", "printf %s ok > 日本.TXT", "if exist 日本.txt ls",
           "@cd 日本", "ls ■ | echo –"}),
     {"MENU.DAT:2: warning: „€“ (U+20AC) gibt es in Codepage 437 nicht; das Menü zeigt ■",
      "MENU.DAT:4: warning: „€“ (U+20AC) gibt es in Codepage 437 nicht; das Menü zeigt ■",
      "MENU.DAT:11: warning: „printf %s ok > ■■.TXT“: als DOS-Umleitung schreibt „> ■■.TXT“ nur in eine Datei, die es "
      "schon gibt; eine neue dieses Namens legt DOS nicht an",
      "MENU.DAT:11: warning: „日“ (U+65E5) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:12: warning: „日“ (U+65E5) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:13: warning: „日“ (U+65E5) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:14: warning: „–“ (U+2013) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■"}},
    // An echo into a file, the null device or a pipe writes the characters
    // as written; where it reaches the screen (>&2, the console, a more
    // paging the pipe) it shows the small square.
    {"characters code page 437 lacks in an echo's text",
     crlf({"hauptmenu:", "Preis", "", "Preis:", "echo 5 € > PREIS.TXT", "echo 5 € >> PREIS.TXT", "echo – | cat",
           "if exist x.txt echo – > Y.TXT", "echo – >&2", "echo x > €.TXT", "echo € | echo –", "echo. €",
           "echo – > con", "echo – > \\x\\CON.TXT", "echo – > /dev/con", "echo – | more", "echo – >&2 | cat",
           "echo – >&2 2> con", "echo – | more > M.TXT", "echo – | more < x.txt", "echo – | more x.txt",
           "echo – > nul", "echo – >&2 2> E.TXT"}),
     {"MENU.DAT:9: warning: „–“ (U+2013) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:10: warning: „echo x > ■.TXT“: als DOS-Umleitung schreibt „> ■.TXT“ nur in eine Datei, die es schon "
      "gibt; eine neue dieses Namens legt DOS nicht an",
      "MENU.DAT:10: warning: „€“ (U+20AC) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:11: warning: „€“ (U+20AC) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:12: warning: „€“ (U+20AC) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:13: warning: „–“ (U+2013) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:14: warning: „–“ (U+2013) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:15: warning: „–“ (U+2013) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:16: warning: „–“ (U+2013) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:17: warning: „–“ (U+2013) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■",
      "MENU.DAT:18: warning: „–“ (U+2013) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■"}},
    // The menu reads 80 characters of a line: a character after them never
    // reaches the command.
    {"a character code page 437 lacks past what the menu reads of a command line",
     crlf({"hauptmenu:", "Lauf", "", "Lauf:", "echo " + std::string(80, 'a') + " \xE2\x82\xAC"}),
     {"MENU.DAT:5: warning: länger als 80 Zeichen: das Menü liest nur bis „aaaaaaaaaaaa“, der Rest fällt weg"}},
    {"UTF-8 with a byte order mark, which is no character of line 1",
     "\xEF\xBB\xBF" + crlf({"hauptmenu:", "Gr\xC3\xB6\xC3\x9F" "e", "", "Gr\xC3\xB6\xC3\x9F" "e:", "ls"}),
     {}},
    {"UTF-8 with a real black square, which code page 437 has",
     crlf({"hauptmenu:", "Fertig \xE2\x96\xA0", "", "Fertig \xE2\x96\xA0:", "echo \xE2\x96\xA0 fertig"}),
     {}},
    {"UTF-8 with a character code page 437 holds only where a control code stands",
     crlf({"hauptmenu:", "Liste", "", "Liste:", "echo \xE2\x80\xA2 eins \xE2\x96\xA0 zwei"}),
     {"MENU.DAT:5: warning: „•“ (U+2022) steht in Codepage 437 auf einem Steuerzeichen; der DOS-Befehl bekommt ■"}},
    // Readings the rule cannot settle for a Linux user: one warning each,
    // naming the line; near misses of each get none.
    {"lines the menu reads otherwise than a Linux user may expect",
     crlf({"hauptmenu:", "Lauf", "", "Lauf:", "echo \"Hallo\"", "ls -l > liste.txt", "type x 2>Fehler.txt", k79,
           "viewer handbuch.pdf &", "ls -l # die Liste", "ls /x 2>nul; echo weiter", "ls /x >NUL.txt && echo y",
           "echo neu >> notizen-2024.txt"}),
     {"MENU.DAT:5: warning: „echo \"Hallo\"“: in einer DOS-Zeile zeigt echo die Anführungszeichen mit",
      "MENU.DAT:6: warning: „ls -l > liste.txt“: als DOS-Umleitung macht „> liste.txt“ eine neue Datei „LISTE.TXT“ "
      "(DOS schreibt neue Namen groß)",
      "MENU.DAT:7: warning: „type x 2>Fehler.txt“: als DOS-Umleitung macht „2> Fehler.txt“ eine neue Datei "
      "„FEHLER.TXT“ (DOS schreibt neue Namen groß)",
      "MENU.DAT:8: warning: „" + k79 + "“: 79 Zeichen; Optionen aus dem Dialog hängt das Menü an diese Zeile nicht an",
      "MENU.DAT:9: warning: „viewer handbuch.pdf &“: Optionen aus dem Dialog landen hinter dem „&“ und laufen als "
      "Befehl für sich",
      "MENU.DAT:10: warning: „ls -l # die Liste“: Optionen aus dem Dialog landen hinter dem „#“ und fallen als "
      "Kommentar weg",
      "MENU.DAT:11: warning: „ls /x 2>nul; echo weiter“: in einer Shell-Zeile macht „2>nul“ eine Datei namens nul; "
      "das Nullgerät heißt dort /dev/null",
      "MENU.DAT:12: warning: „ls /x >NUL.txt && echo y“: in einer Shell-Zeile macht „>NUL.txt“ eine Datei namens nul; "
      "das Nullgerät heißt dort /dev/null",
      "MENU.DAT:13: warning: „echo neu >> notizen-2024.txt“: als DOS-Umleitung schreibt „>> notizen-2024.txt“ nur in "
      "eine Datei, die es schon gibt; eine neue dieses Namens legt DOS nicht an"}},
    {"three entries without a section, each with its own nearest header",
     crlf({"hauptmenu:", "Texte", "Spiele", "Rechner", "", "spiele:", "x", "", "texte :", "y", "", "Rechnen:", "z"}),
     {"MENU.DAT:2: error: kein Abschnitt „Texte:“ mit den Befehlen des Eintrags „Texte“; am nächsten kommt Zeile 9 "
      "„texte :“ („>“ und die Leerzeichen müssen genau stimmen)",
      "MENU.DAT:3: error: kein Abschnitt „Spiele:“ mit den Befehlen des Eintrags „Spiele“; am nächsten kommt Zeile 6 "
      "„spiele:“ (Groß- und Kleinschreibung zählen)",
      "MENU.DAT:4: error: kein Abschnitt „Rechner:“ mit den Befehlen des Eintrags „Rechner“; am nächsten kommt Zeile 12 "
      "„Rechnen:“",
      "MENU.DAT:6: warning: Abschnitt „spiele“ wird von hauptmenu aus nie erreicht",
      "MENU.DAT:9: warning: Abschnitt „texte “ wird von hauptmenu aus nie erreicht: auf ein Leerzeichen endet kein "
      "Eintrag",
      "MENU.DAT:12: warning: Abschnitt „Rechnen“ wird von hauptmenu aus nie erreicht"}},
    // One line with findings of several kinds: in the order of the line's
    // reading, the entry's walk, the blocks, the characters.
    {"a line's findings in the order they are made",
     kSameLine,
     {"MENU.DAT:2: warning: länger als 80 Zeichen: das Menü liest nur bis „yyyyyyyyyyyy“, der Rest fällt weg",
      "MENU.DAT:2: warning: Eintrag länger als 17 Zeichen: das Menü zeigt und sucht nur „Ein Eintrag mit ■“",
      "MENU.DAT:2: error: kein Abschnitt „Ein Eintrag mit ■:“ mit den Befehlen des Eintrags „Ein Eintrag mit ■“",
      "MENU.DAT:2: warning: „€“ (U+20AC) gibt es in Codepage 437 nicht; das Menü zeigt ■",
      "MENU.DAT:6: warning: Abschnitt „X“ wird von hauptmenu aus nie erreicht",
      "MENU.DAT:9: warning: „X-b:“ wird als Befehle ausgeführt (Eintrag in Zeile 3), sieht aber aus wie ein Menü: "
      "„Spiele         >“ ist ein Untermenü-Eintrag",
      "MENU.DAT:9: warning: „X“ steht schon in Zeile 6; die Suche findet den, der zuerst nach der Leseposition steht",
      "MENU.DAT:13: warning: „" + kVi79 + "“: als DOS-Umleitung schreibt „> ■" + std::string(67, 'Z') +
          "“ nur in eine Datei, die es schon gibt; eine neue dieses Namens legt DOS nicht an",
      "MENU.DAT:13: warning: „" + kVi79 + "“: 79 Zeichen; Optionen aus dem Dialog hängt das Menü an diese Zeile nicht an",
      "MENU.DAT:13: warning: „€“ (U+20AC) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■"}},
    {"their near misses",
     crlf({"hauptmenu:", "Lauf", "", "Lauf:", "echo \"a; b\"", "echo Hallo", "ls -l > LISTE.TXT", "ls > ~/liste.txt",
           "ls > /tmp/l.txt", "ls > nul", "type x 2>nul", k79.substr(1), "cd ~/proj && make # " + k79.substr(30),
           "true && false", "sleep 1 >&2", "echo 'a #b'; true", "ls /x 2>/dev/null; echo weiter", "echo Nr. #5"}),
     {}},
};

// gtest finds this by the argument's type and prints the case's name on a failure; without it the
// struct would appear as raw bytes.
void PrintTo(const Fixture& f, std::ostream* os) { *os << f.what; }

class Fixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(Fixtures, GiveExactlyTheirFindings) {
    testing_pc::TempDir home;
    home.write("MENU.DAT", GetParam().menudat);
    // Without this file the check would add its warning about the missing help text to the
    // findings of each case.
    home.write("menu.hlp", "Hilfe\r\n");
    EXPECT_EQ(findings_of(home.path()), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(MenuDat, Fixtures, ::testing::ValuesIn(kFixtures));

// hauptmenu, then Stufe 1 to Stufe 11 each opening the next.
std::string chain(int levels) {
    Lines lines{"hauptmenu:", "Stufe 1        >", ""};
    for (int i = 1; i <= levels; ++i) {
        std::string name = "Stufe " + std::to_string(i), next = "Stufe " + std::to_string(i + 1);
        // Padding to 15 characters puts the `>` in the 16th place, where the menu takes it for a
        // submenu marker. The subtraction is unsigned, so a name must not be longer than 15
        // characters; `Stufe 10` has 8 and gets 7 blanks.
        lines.push_back(name + std::string(15 - name.size(), ' ') + ">:");
        if (i < levels) lines.push_back(next + std::string(15 - next.size(), ' ') + ">");
        lines.push_back("");
    }
    return crlf(lines);
}

TEST(Levels, TheEntryThatWouldOpenAnEleventhLevelIsWarnedAbout) {
    testing_pc::TempDir home;
    home.write("menu.hlp", "");
    home.write("MENU.DAT", chain(9));
    EXPECT_EQ(findings_of(home.path()), Lines{}) << "levels 0 to 9";
    home.write("MENU.DAT", chain(10));
    EXPECT_EQ(findings_of(home.path()),
              Lines{"MENU.DAT:29: warning: „Stufe 10       >“ öffnet die 11. Ebene; das Menü hat nur 10 und meldet „Das "
                    "war eine Ebene zuviel“"});
}

TEST(Levels, ASectionThatOpensItselfEndsTheWalkAtTheLimit) {
    testing_pc::TempDir home;
    home.write("menu.hlp", "");
    home.write("MENU.DAT", crlf({"hauptmenu:", "Kreis          >", "", "Kreis          >:", "Kreis          >"}));
    EXPECT_EQ(findings_of(home.path()),
              Lines{"MENU.DAT:5: warning: „Kreis          >“ öffnet die 11. Ebene; das Menü hat nur 10 und meldet „Das "
                    "war eine Ebene zuviel“"});
}

// A section shows 22 entries: from the 23rd on none is shown or looked up.
TEST(Entries, FromTheTwentyThirdOnNoneIsShownOrLookedUp) {
    const std::string too_many =
        "MENU.DAT:24: warning: „hauptmenu:“ hat 23 Einträge; das Menü zeigt die ersten 22, diesen und die folgenden nicht";
    struct Case {
        int entries, sections;
        Lines expected;
    } cases[] = {
        {22, 22, {}},
        {23, 22, {too_many}},  // E23 has no section, and is not looked up
        {23, 23, {too_many, "MENU.DAT:92: warning: Abschnitt „E23“ wird von hauptmenu aus nie erreicht"}},
    };
    for (const Case& c : cases) {
        Lines lines{"hauptmenu:"};
        for (int i = 1; i <= c.entries; ++i) lines.push_back("E" + std::to_string(i));
        lines.push_back("");
        // The empty line at the end of each section is needed: a header counts as one only at the
        // start of a block.
        for (int i = 1; i <= c.sections; ++i) lines.insert(lines.end(), {"E" + std::to_string(i) + ":", "ls", ""});
        testing_pc::TempDir home;
        home.write("menu.hlp", "");
        home.write("MENU.DAT", crlf(lines));
        EXPECT_EQ(findings_of(home.path()), c.expected) << c.entries << " entries, " << c.sections << " sections";
    }
}

TEST(Editions, TheResidentEditionHandsBatchSectionsOverAndIsNotWarned) {
    testing_pc::TempDir home;
    home.write("menu.hlp", "");
    home.write("MENU.DAT", crlf({"hauptmenu:", "Schach", "", "Schach-b:", "schach"}));
    EXPECT_EQ(findings_of(home.path(), Edition::resident), Lines{});
}

TEST(Files, AMissingHelpTextIsAWarning) {
    testing_pc::TempDir home;
    home.write("MENU.DAT", crlf({"hauptmenu:", "Texte", "", "Texte:", "edit"}));
    EXPECT_EQ(findings_of(home.path()),
              Lines{"menu.hlp: warning: fehlt: F1 zeigt statt der Hilfe nur die Meldung des Befehlsinterpreters"});
    // An empty file is enough: the finding is about whether there is one, not about its text.
    home.write("MENU.HLP", "");
    EXPECT_EQ(findings_of(home.path()), Lines{}) << "found in any letter case, as the PC finds it";
}

TEST(Files, NoMenuDatOrOneThatCannotBeReadIsAnError) {
    testing_pc::TempDir home;
    home.write("menu.hlp", "");
    EXPECT_EQ(findings_of(home.path()), Lines{"MENU.DAT: error: die Datei gibt es hier nicht"});
    // The same home now gets a directory, under a name in small letters. It is still found as the
    // menu file, and the finding gives the name as it is on the disk, `menu.dat` instead of
    // `MENU.DAT`.
    mkdir(home.file("menu.dat").c_str(), 0755);
    EXPECT_EQ(findings_of(home.path()),
              Lines{"menu.dat: error: ist ein Verzeichnis, keine gewöhnliche Datei; das Menü meldet „Die Datei MENU.DAT "
                    "konnte nicht geöffnet werden“"});
}

// The findings, found in a child process: a check that waits for a FIFO's
// writer, or reads a device without end, ends as a failure.
Lines findings_bounded(const std::string& home) {
    int fds[2];
    if (pipe(fds) != 0) return {"pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        testing_pc::bound_a_runaway(30);
        std::string text;
        for (const std::string& l : findings_of(home)) text += l + "\n";
        // One write must take the whole text. A short or failed one makes the exit code 1, which
        // the parent puts into its result.
        bool written = write(fds[1], text.data(), text.size()) == ssize_t(text.size());
        // Leaves without running exit handlers or the destructors of static objects, and without
        // flushing stdio: the child is a copy of the test program, and buffered output it
        // inherited could otherwise appear twice.
        std::_Exit(written ? 0 : 1);
    }
    // The parent's copy of the writing end has to go first: read reports the end of the text only
    // when no one holds that end open any more.
    close(fds[1]);
    std::string text;
    char buf[4096];
    // The pipe is emptied before waitpid. The other way round, a child with more text than the
    // pipe holds would wait for a reader while the parent waited for the child.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Lines lines;
    // A child ended by a signal or with an exit code other than 0 becomes a line of the result,
    // ahead of any findings, so the caller's comparison fails and shows the raw wait status. On
    // Linux an exit with code 1 reads 256 there.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) lines.push_back("the check ended with status " + std::to_string(status));
    // Takes each piece up to its line feed. Text after the last one, a finding cut short, is
    // dropped.
    for (size_t at = 0, lf; (lf = text.find('\n', at)) != std::string::npos; at = lf + 1) lines.push_back(text.substr(at, lf - at));
    return lines;
}

// `make` puts something other than a usable menu or help file at the path it is given. The table's
// lambdas capture nothing, so they convert to this function pointer. `expected` is one finding,
// the only one the case may give.
struct NotAFile {
    const char* what;
    const char* name;  // MENU.DAT or menu.hlp; the other one is a sound file
    void (*make)(const std::string& path);
    std::string expected;
};

// 64 bits wide so that adding 1 below gives 2147483648; in a 32-bit int the sum would overflow.
constexpr int64_t kMaxMenuDatBytes = INT32_MAX;
const char kMenuDatRefused[] = ", keine gewöhnliche Datei; das Menü meldet „Die Datei MENU.DAT konnte nicht geöffnet werden“";
const char kHelpRefused[] = ", keine gewöhnliche Datei; F1 zeigt statt der Hilfe nur die Meldung des Befehlsinterpreters";

// Opening a FIFO for reading waits until there is a writer, and /dev/zero never comes to an end,
// so these cases finish in time only if the kind of file is looked at before it is read. A link is
// reported by its target, here the device.
const NotAFile kNotAFile[] = {
    {"a link to /dev/zero", "MENU.DAT", [](const std::string& p) { symlink("/dev/zero", p.c_str()); },
     std::string("MENU.DAT: error: verweist auf /dev/zero, ein Gerät") + kMenuDatRefused},
    {"a link to /dev/urandom", "MENU.DAT", [](const std::string& p) { symlink("/dev/urandom", p.c_str()); },
     std::string("MENU.DAT: error: verweist auf /dev/urandom, ein Gerät") + kMenuDatRefused},
    {"a FIFO without a writer", "MENU.DAT", [](const std::string& p) { mkfifo(p.c_str(), 0600); },
     std::string("MENU.DAT: error: ist eine benannte Pipe (FIFO)") + kMenuDatRefused},
    {"a directory", "MENU.DAT", [](const std::string& p) { mkdir(p.c_str(), 0755); },
     std::string("MENU.DAT: error: ist ein Verzeichnis") + kMenuDatRefused},
    {"larger than the menu's signed 32-bit length", "MENU.DAT",
     [](const std::string& p) {
         int fd = open(p.c_str(), O_WRONLY | O_CREAT, 0644);  // sparse: it takes no room on the disk
         // Grows the empty file to one byte past the limit, 2147483648 bytes. If that failed, the
         // case would test a smaller file, hence the check here.
         EXPECT_EQ(ftruncate(fd, off_t(kMaxMenuDatBytes) + 1), 0);
         close(fd);
     },
     "MENU.DAT: error: ist 2147483648 Bytes groß, mehr als die 2147483647, die das Menü fasst"},
    {"the help text a FIFO", "menu.hlp", [](const std::string& p) { mkfifo(p.c_str(), 0600); },
     std::string("menu.hlp: error: ist eine benannte Pipe (FIFO)") + kHelpRefused},
    {"the help text a link to /dev/zero", "menu.hlp", [](const std::string& p) { symlink("/dev/zero", p.c_str()); },
     std::string("menu.hlp: error: verweist auf /dev/zero, ein Gerät") + kHelpRefused},
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.what; }

class NotRegular : public ::testing::TestWithParam<NotAFile> {};

// Nothing of it is read: the check ends at once with an error naming it.
TEST_P(NotRegular, IsRefusedUnread) {
    const NotAFile& c = GetParam();
    testing_pc::TempDir home;
    home.write("MENU.DAT", crlf({"hauptmenu:", "Texte", "", "Texte:", "edit"}));
    home.write("menu.hlp", "Hilfe\r\n");
    // Both files are written sound first, and the one under test is then removed: symlink, mkfifo
    // and mkdir fail when the name is already taken. The other file stays sound, so that a single
    // finding is left.
    std::remove(home.file(c.name).c_str());
    c.make(home.file(c.name));
    // Run in a child, since a check that did read such a file could hold up the whole test
    // program.
    EXPECT_EQ(findings_bounded(home.path()), Lines{c.expected}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Files, NotRegular, ::testing::ValuesIn(kNotAFile));

TEST(Files, ALinkToARegularFileIsReadAsThatFile) {
    testing_pc::TempDir home, elsewhere;
    elsewhere.write("echt.dat", crlf({"hauptmenu:", "Texte", "Spiele", "", "Texte:", "edit"}));
    home.write("menu.hlp", "");
    ASSERT_EQ(symlink(elsewhere.file("echt.dat").c_str(), home.file("MENU.DAT").c_str()), 0);
    EXPECT_EQ(findings_bounded(home.path()),
              Lines{"MENU.DAT:3: error: kein Abschnitt „Spiele:“ mit den Befehlen des Eintrags „Spiele“"});
}

TEST(Files, AHomeOutsideTheDrivesRootIsAnError) {
    testing_pc::TempDir root, home;
    home.write("menu.hlp", "");
    home.write("MENU.DAT", crlf({"hauptmenu:", "a", "", "a:", "ls"}));
    // The menu's own directory is not below the other temporary one, which PC_ROOT now names. The
    // variable belongs to the whole process, so it is taken away again before the comparison and
    // later tests do not meet it.
    setenv("PC_ROOT", root.path().c_str(), 1);
    Lines found = findings_of(home.path());
    unsetenv("PC_ROOT");
    EXPECT_EQ(found, Lines{"MENU.DAT: error: das Verzeichnis " + home.path() + " liegt außerhalb von PC_ROOT (" +
                           root.path() + "); das Menü endet mit „Verzeichnis-Setz-Fehler“"});
}

TEST(Demo, TheDemosMenuDatHasNoErrorsAndItsDeliberateWarnings) {
    std::string demo = std::string(MENU_SOURCE_DIR) + "/demo";
    // 71 and 233 in the expected texts are line numbers in the demo's MENU.DAT, so lines added or
    // removed above them there have to be followed here.
    Lines restarting = findings_of(demo, Edition::restarting);
    // The extra parentheses keep the list's commas from being taken as separators of the macro's
    // arguments; braces do not protect them.
    EXPECT_EQ(restarting,
              (Lines{"MENU.DAT:71: warning: „Stufe 10       >“ öffnet die 11. Ebene; das Menü hat nur 10 und meldet „Das "
                     "war eine Ebene zuviel“",
                     "MENU.DAT:233: warning: „Batch-Eintrag-b:“ ist ein Stapel-Abschnitt; die neu startende Ausgabe "
                     "(menuneu) behandelt ihn wie jeden anderen"}));
    // The batch warning belongs to the restarting edition, so only the first of the two findings
    // is left.
    EXPECT_EQ(findings_of(demo, Edition::resident), Lines{restarting[0]});
}

// A file of 4 200 units, each with a header no entry reaches, a line too
// long (more of them than the check keeps, so that it reads the rest
// again), a character code page 437 lacks, a header that repeats the unit's
// and a block without one; hauptmenu's entry without a section finds its
// nearest header at the very end. The findings are those of each unit, in
// the order of the lines, with the first and the last around them.
TEST(LargeFile, EveryUnitGivesItsFindingsInTheOrderOfTheLines) {
    constexpr int kUnits = 4200;
    // Six digits for each unit, so that the long line is cut at the same place: `echo ` has 5
    // characters, the x 63, `Zeile ` 6 and the number 6, together 80. The menu's reading thus
    // stops right behind the number, and the twelve characters quoted are `Zeile 000001` in the
    // first unit.
    auto number = [](int u) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%06d", u);
        return std::string(digits);
    };
    Lines lines{"hauptmenu:", "Eins", "Fehlt", "", "Eins:", "vi /etc/passwd", ""};
    for (int u = 1; u <= kUnits; ++u) {
        std::string name = "U" + std::to_string(u);
        lines.insert(lines.end(), {name + ":", "echo " + std::string(63, 'x') + "Zeile " + number(u) + " und mehr",
                                   "echo 5 \xE2\x82\xAC", "", name + ":", "x", "", "kein Kopf " + std::to_string(u), ""});
    }
    lines.insert(lines.end(), {"Fehlt :", "echo fehlt"});
    const std::string last = std::to_string(lines.size() - 1);
    Lines expected{"MENU.DAT:3: error: kein Abschnitt „Fehlt:“ mit den Befehlen des Eintrags „Fehlt“; am nächsten kommt Zeile " +
                   last + " „Fehlt :“ (die Leerzeichen müssen genau stimmen)"};
    for (int u = 1; u <= kUnits; ++u) {
        std::string name = "U" + std::to_string(u), at = std::to_string(8 + 9 * (u - 1));
        auto line = [&](int plus) { return "MENU.DAT:" + std::to_string(8 + 9 * (u - 1) + plus) + ": warning: "; };
        expected.insert(expected.end(),
                        {line(0) + "Abschnitt „" + name + "“ wird von hauptmenu aus nie erreicht",
                         line(1) + "länger als 80 Zeichen: das Menü liest nur bis „Zeile " + number(u) + "“, der Rest fällt weg",
                         line(2) + "„€“ (U+20AC) gibt es in Codepage 437 nicht; das Menü zeigt ■",
                         line(4) + "„" + name + "“ steht schon in Zeile " + at +
                             "; die Suche findet den, der zuerst nach der Leseposition steht",
                         line(7) + "Block ohne Überschrift: das Menü liest ihn nie"});
    }
    expected.push_back("MENU.DAT:" + last +
                       ": warning: Abschnitt „Fehlt “ wird von hauptmenu aus nie erreicht: auf ein Leerzeichen endet kein "
                       "Eintrag");
    testing_pc::TempDir home;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    home.write("MENU.DAT", text);
    home.write("menu.hlp", "Hilfe\n");
    Lines found = findings_of(home.path());
    // The sizes are compared first so that the loop stays within both lists. ASSERT ends the test
    // at the first difference instead of printing thousands.
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) ASSERT_EQ(found[i], expected[i]) << "finding " << i;

    // The restricted menu's warning stands on its line among the others.
    expected.insert(expected.begin() + 1,
                    "MENU.DAT:6: warning: „vi /etc/passwd“ startet vi, das eine Shell geben oder Dateien schreiben kann");
    found.clear();
    for (const check::Finding& f : check::check_home(home.path(), Edition::restarting, true))
        found.push_back(check::format(f, ""));
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) ASSERT_EQ(found[i], expected[i]) << "restricted, finding " << i;
}

// The restricted menu's warning about a command line stands after the
// line's other warnings of the walk, before its characters'.
TEST(Restricted, ARiskyLinesWarningStandsBetweenTheWalksAndTheCharacters) {
    testing_pc::TempDir home;
    home.write("MENU.DAT", kSameLine);
    home.write("menu.hlp", "Hilfe\n");
    Lines found;
    for (const check::Finding& f : check::check_home(home.path(), Edition::restarting, true))
        if (f.line == 13) found.push_back(check::format(f, ""));
    EXPECT_EQ(found, (Lines{"MENU.DAT:13: warning: „" + kVi79 + "“: als DOS-Umleitung schreibt „> ■" +
                                std::string(67, 'Z') +
                                "“ nur in eine Datei, die es schon gibt; eine neue dieses Namens legt DOS nicht an",
                            "MENU.DAT:13: warning: „" + kVi79 +
                                "“: 79 Zeichen; Optionen aus dem Dialog hängt das Menü an diese Zeile nicht an",
                            "MENU.DAT:13: warning: „" + kVi79 +
                                "“ startet vi, das eine Shell geben oder Dateien schreiben kann",
                            "MENU.DAT:13: warning: „€“ (U+20AC) gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■"}));
}

// The file is read a piece at a time: a character whose bytes two pieces
// hold is found, and so is every one after it.
TEST(LackingCharacters, ACharacterAcrossTwoPiecesIsFoundAndTheOnesAfterItWithTheirPlaces) {
    testing_pc::TempDir dir;
    // Line 6: a real black square, which code page 437 has, then one it lacks.
    std::string bytes = std::string(65534, 'x') + "\n" + "\xE2\x82\xAC a\n" + "b\nb\nb\n" + "b \xE2\x96\xA0 \xE6\x97\xA5 \xE6\x97\xA5\n";
    ASSERT_EQ(bytes.find("\xE2\x82\xAC"), 65535u) << "the euro sign's bytes on both sides of 64 KB";
    dir.write("MENU.DAT", bytes);
    check::LackingCharacters lacking(dir.file("MENU.DAT"), true);
    std::vector<std::pair<int, char32_t>> found;
    std::vector<std::vector<size_t>> places;
    // The places are asked for while the walk is still going, so the question must not disturb
    // what next gives afterwards. `l` is filled anew in each round, hence the copies.
    for (check::Lacking l; lacking.next(l);) {
        found.emplace_back(l.line, l.c);
        places.push_back(lacking.places_in_line(l, 6));
    }
    EXPECT_EQ(found, (std::vector<std::pair<int, char32_t>>{{2, 0x20AC}, {6, 0x65E5}}));
    // The places among the characters the menu reads of the line (here 6).
    EXPECT_EQ(places, (std::vector<std::vector<size_t>>{{0}, {4}}));
}

TEST(Summary, CountsErrorsAndWarnings) {
    using check::Finding;
    using check::Severity;
    EXPECT_EQ(check::summary({}), "keine Fehler, keine Warnungen");
    EXPECT_EQ(check::summary({Finding{Severity::warning, "MENU.DAT", 1, ""}}), "keine Fehler, 1 Warnung");
    EXPECT_EQ(check::summary({Finding{Severity::error, "MENU.DAT", 1, ""}, Finding{Severity::warning, "MENU.DAT", 2, ""},
                              Finding{Severity::warning, "menu.hlp", 0, ""}}),
              "1 Fehler, 2 Warnungen");
}

}  // namespace
