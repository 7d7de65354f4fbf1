// One line a text: {German, English}. The German text is the key, exactly as
// the code writes it; the English one says the same to a user who reads
// English. docs/language.md says how to add one.
#include "language/catalogue.h"

namespace language {
namespace {

// The programs of the PC: code page 437 bytes as the programs' code writes
// them ("\x94" is ö, "\x81" ü). A line break is LF CR, and the English text
// has its breaks where the German one has them; each of its lines is at
// most as long as the German line it stands for, so it fits the German
// text's place on the screen (tests/language/catalogue_test.cpp).
constexpr Translation kProgramTexts[] = {
    // The pause after a command's output (the menu's resident edition, halteda).
    {"\n\rWenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du"
     "\n\rnur eine (Maus-)Taste zu dr\x81" "cken, und Dein Men\x81 ist wieder f\x81r Dich da.",
     "\n\rOnce you have read what the program had to tell you, all you need"
     "\n\rto do is press a key or a mouse button, and your menu will be back."},
    {"Kein Maustreiber!", "No mouse driver!"},
    // The notice at the bottom right of the first column's picture.
    {"F1 \x94" "ffnet Hilfe", "F1 opens help"},
    // The help's waiting message after "more".
    {"\n\rIch warte nur auf einen (Maus-)Tastendruck, dann bin ich wieder voll da.",
     "\n\rI'm only waiting for a key or a mouse click, then I'm right back."},
    // The options dialog's prompt: the first, the entry, the second.
    {"Optionen f\x81r ", "Options for "},
    {" eingeben:", ":"},
    // Row 20.
    {"Fehler bei > Suche", "Error: no > found"},
    {"Fehler bei > Suche; ", "Error: no > found; "},
    {"Das war eine Ebene zuviel", "That was a level too many"},
    // The fatal ends.
    {"Verzeichnis-Setz-Fehler\n\r", "Cannot change directory\n\r"},
    {"Die Datei MENU.DAT konnte nicht ge\x94" "ffnet werden bzw. existiert(noch) nicht,\n\r",
     "The file MENU.DAT could not be opened or does not exist (yet),\n\r"},
    {"bzw. nicht im aktuellen Verzeichnis.\n\r", "or is not in the current directory.\n\r"},
    {"Programm beendet.", "Program ended."},
    {"\n\rProgramm beendet.", "\n\rProgram ended."},
    {"In der Datei MENU.DAT stimmt etwas nicht.", "Something is wrong in the file MENU.DAT."},
    {"Die Datei MENU2.BAT konnte nicht ge\x94" "ffnet werden.", "The file MENU2.BAT could not be opened."},
    {"Die Datei MENU2.BAT konnte nicht geschrieben werden.", "The file MENU2.BAT could not be written."},
    {"Die Datei MENU2.BAT konnte nicht geschlossen werden.", "The file MENU2.BAT could not be closed."},
    {"Die Datei MENU_OPT.DAT konnte nicht ge\x94" "ffnet werden.", "The file MENU_OPT.DAT could not be opened."},
    {"Die Datei MENU_OPT.DAT konnte nicht geschrieben werden.", "The file MENU_OPT.DAT could not be written."},
    {"Die Datei MENU_OPT.DAT konnte nicht geschlossen werden.", "The file MENU_OPT.DAT could not be closed."},
};

// The host's commands: UTF-8. {1} to {9} are what the code puts in; the
// English text has the same ones, in any order.
constexpr Translation kHostTexts[] = {
    // menu: its command line and its messages.
    {"Aufruf: menu [VERZEICHNIS] | menu --check [VERZEICHNIS] | menu --init [--demo] [VERZEICHNIS] | menu --help | "
     "menu --version",
     "Usage: menu [DIR] | menu --check [DIR] | menu --init [--demo] [DIR] | menu --help | menu --version"},
    {"unbekannte Option „{1}“", "unknown option “{1}”"},
    {"nur eine Option auf einmal", "only one option at a time"},
    {"nur ein Verzeichnis auf einmal", "only one directory at a time"},
    {"„--help“ und „--version“ nehmen kein Verzeichnis", "“--help” and “--version” take no directory"},
    {"„--demo“ geht nur mit „--init“", "“--demo” goes only with “--init”"},
    {"„--restricted“ geht nur allein oder mit „--check“", "“--restricted” goes only alone or with “--check”"},
    {"Aufruf: menu [VERZEICHNIS]                 das Menü starten\n"
     "        menu --check [VERZEICHNIS]         MENU.DAT prüfen\n"
     "        menu --init [VERZEICHNIS]          ein Startmenü für Linux anlegen\n"
     "        menu --init --demo [VERZEICHNIS]   die Vorführung anlegen\n"
     "        menu --restricted                  das eingeschränkte Menü (wie rmenu) ausprobieren\n"
     "        menu --check --restricted [VERZEICHNIS]\n"
     "                                           einen Ordner für das eingeschränkte Menü prüfen\n"
     "        menu --help | --version\n"
     "\n"
     "VERZEICHNIS ist das Heimatverzeichnis des Menüs, das MENU.DAT hält. Ohne\n"
     "VERZEICHNIS: das aktuelle Verzeichnis, wenn es ein MENU.DAT hat, sonst\n"
     "${XDG_CONFIG_HOME:-~/.config}/programmmenue (dorthin schreibt auch\n"
     "„menu --init“), sonst {1}/default.\n"
     "\n"
     "Sprache: Das Menü, seine Programme, seine Meldungen und dieser Befehl\n"
     "sprechen Englisch, wenn die Sprache der Meldungen Englisch ist, sonst\n"
     "Deutsch. Es zählt LC_ALL, sonst LC_MESSAGES, sonst LANG; außer bei C und\n"
     "POSIX zählt davor der erste Eintrag von LANGUAGE, der Englisch oder\n"
     "Deutsch ist. Englisch etwa mit „LANG=en_US.UTF-8 menu“, Deutsch mit\n"
     "„LANG=de_DE.UTF-8 menu“. Das Startmenü von „menu --init“ und seine Hilfe\n"
     "menu.hlp sind in derselben Sprache.\n"
     "\n"
     "Mehr in menu(1) und menu.dat(5), zum eingeschränkten Menü in rmenu(8).\n",
     "Usage: menu [DIR]                          start the menu\n"
     "       menu --check [DIR]                  check MENU.DAT\n"
     "       menu --init [DIR]                   write a starting menu for Linux\n"
     "       menu --init --demo [DIR]            write the demonstration\n"
     "       menu --restricted                   try the restricted menu (as rmenu)\n"
     "       menu --check --restricted [DIR]\n"
     "                                           check a folder for the restricted menu\n"
     "       menu --help | --version\n"
     "\n"
     "DIR is the menu's home directory, which holds MENU.DAT. Without DIR: the\n"
     "current directory when it has a MENU.DAT, else\n"
     "${XDG_CONFIG_HOME:-~/.config}/programmmenue (where “menu --init” writes\n"
     "too), else {1}/default.\n"
     "\n"
     "Language: the menu, its programs, its messages and this command speak\n"
     "English when the language of messages is English, German otherwise.\n"
     "LC_ALL counts, else LC_MESSAGES, else LANG; unless that is C or POSIX,\n"
     "the first entry of LANGUAGE that is English or German counts before it.\n"
     "English with, say, “LANG=en_US.UTF-8 menu”, German with\n"
     "“LANG=de_DE.UTF-8 menu”. The starting menu of “menu --init” and its help\n"
     "menu.hlp are in the same language.\n"
     "\n"
     "More in menu(1) and menu.dat(5), on the restricted menu in rmenu(8).\n"},
    {"{1} ist kein Verzeichnis.", "{1} is not a directory."},
    {"In {1} gibt es kein MENU.DAT; „menu --init {1}“ legt eins an.",
     "There is no MENU.DAT in {1}; “menu --init {1}” makes one."},
    {"Kein MENU.DAT in {1}, keins in {2} und keins in {3}; „menu --init“ legt eins in {2} an.",
     "No MENU.DAT in {1}, none in {2} and none in {3}; “menu --init” makes one in {2}."},
    {"{1} lässt sich nicht betreten.", "{1} cannot be entered."},
    {"Das Menü endete mit einem Fehler; „menu --check“ findet:", "The menu ended with an error; “menu --check” finds:"},
    {"{1} fehlt; die Installation ist unvollständig.", "{1} is missing; the installation is incomplete."},
    // menu --init.
    {"{1} angelegt", "{1} written"},
    {"gibt es schon; nicht überschrieben", "is there already; not overwritten"},
    {"ließ sich nicht schreiben", "could not be written"},
    {"{1} lässt sich nicht anlegen: {2}", "{1} cannot be made: {2}"},
    // The restricted menu (rmenu) and its check.
    {"Das Menü braucht ein Terminal (mit ssh: ssh -t).", "The menu needs a terminal (with ssh: ssh -t)."},
    {"Die Übergabe in {1} war verändert; die Sitzung ist beendet.",
     "The hand-over in {1} was changed; the session has ended."},
    {"Abgemeldet: zu lange keine Eingabe.", "Logged out: no input for too long."},
    {"Dieses Konto hat nur das Menü; „{1}“ wird nicht ausgeführt.", "This account has only the menu; “{1}” is not run."},
    {"Das Menü ist nicht vertrauenswürdig: {1}.", "The menu is not trustworthy: {1}."},
    {"Die Einstellungen sind nicht vertrauenswürdig: {1}.", "The settings are not trustworthy: {1}."},
    {"Die Installation ist nicht vertrauenswürdig: {1}.", "The installation is not trustworthy: {1}."},
    {"Das Protokoll {1} lässt sich nicht schreiben: {2}.", "The log {1} cannot be written: {2}."},
    {"Die Benutzerkennung {1} hat keinen Namen in der Benutzerdatenbank.", "The user ID {1} has no name in the user database."},
    {"Diese Benutzerkennung hat keinen Namen in der Benutzerdatenbank.", "This user ID has no name in the user database."},
    {"Für {1} gibt es kein Menü: weder {2}.", "There is no menu for {1}: neither {2}."},
    {" noch ", " nor "},
    {"fehlt", "is missing"},
    {"ist ein symbolischer Verweis", "is a symbolic link"},
    {"ist kein Verzeichnis", "is not a directory"},
    {"ist keine gewöhnliche Datei", "is not a regular file"},
    {"gehört nicht root", "is not owned by root"},
    {"ist für Gruppe oder andere beschreibbar", "is writable by group or others"},
    {"lässt sich nicht öffnen", "cannot be opened"},
    {"{1}; das eingeschränkte Menü (rmenu) weist es ab", "{1}; the restricted menu (rmenu) refuses it"},
    {"{1}; der Ordner {2} steht im PATH der Befehle, und was dort abgelegt wird, läuft statt des gemeinten Programms",
     "{1}; the folder {2} is on the commands' PATH, and what is put there runs instead of the program meant"},
    {"keine Zeile der Form „Schlüssel = Wert“", "not a line of the form “key = value”"},
    {"„{1}“ steht schon in Zeile {2}", "“{1}” is already on line {2}"},
    {"unbekannter Schlüssel „{1}“", "unknown key “{1}”"},
    {"lässt sich nicht lesen", "cannot be read"},
    {"ist größer als 64 KiB", "is larger than 64 KiB"},
    {"idle_logout nimmt Minuten (0 bis {1}), Sekunden mit s (1s bis {2}s) oder „off“, nicht „{3}“",
     "idle_logout takes minutes (0 to {1}), seconds with an s (1s to {2}s) or “off”, not “{3}”"},
    {"keep_background nimmt „yes“ oder „no“, nicht „{1}“", "keep_background takes “yes” or “no”, not “{1}”"},
    {"path nimmt absolute Verzeichnisse, durch „:“ getrennt; „{1}“ ist keins (ein leeres oder relatives sucht im "
     "aktuellen Verzeichnis)",
     "path takes absolute directories separated by “:”; “{1}” is not one (an empty or relative one searches the "
     "current directory)"},
    {"env_keep nimmt Namen und Muster wie „LC_*“, nicht „{1}“", "env_keep takes names and patterns like “LC_*”, not “{1}”"},
    {"env_keep kann „{1}“ nicht behalten: das setzt oder verwirft das Menü immer selbst",
     "env_keep cannot keep “{1}”: the menu always sets or drops it itself"},
    {"log nimmt „syslog“ oder den absoluten Namen einer Datei, nicht „{1}“",
     "log takes “syslog” or the absolute name of a file, not “{1}”"},
    // menu --check: the findings and the summary.
    {"keine Fehler", "no errors"},
    {"1 Fehler", "1 error"},
    {"{1} Fehler", "{1} errors"},
    {"keine Warnungen", "no warnings"},
    {"1 Warnung", "1 warning"},
    {"{1} Warnungen", "{1} warnings"},
    {"das Verzeichnis {1} lässt sich nicht betreten", "the directory {1} cannot be entered"},
    {"das Verzeichnis {1} ist für DOS zu tief: sein Weg unter PC_ROOT ({2}) hat {3} Zeichen, DOS fasst 63; das Menü "
     "endet mit „Verzeichnis-Setz-Fehler“",
     "the directory {1} is too deep for DOS: its path below PC_ROOT ({2}) has {3} characters, DOS holds 63; the menu "
     "ends with “Cannot change directory”"},
    {"das Verzeichnis {1} liegt außerhalb von PC_ROOT ({2}); das Menü endet mit „Verzeichnis-Setz-Fehler“",
     "the directory {1} lies outside PC_ROOT ({2}); the menu ends with “Cannot change directory”"},
    {"die Datei gibt es hier nicht", "there is no such file here"},
    {"die Datei lässt sich nicht lesen", "the file cannot be read"},
    {"die Datei ist leer; das Menü findet darin kein „hauptmenu:“", "the file is empty; the menu finds no “hauptmenu:” in it"},
    {"das Menü meldet „Die Datei MENU.DAT konnte nicht geöffnet werden“",
     "the menu says “The file MENU.DAT could not be opened”"},
    {"ist {1}, keine gewöhnliche Datei; {2}", "is {1}, not a regular file; {2}"},
    {"verweist auf {1}, {2}, keine gewöhnliche Datei; {3}", "points to {1}, {2}, not a regular file; {3}"},
    {"ist {1} Bytes groß, mehr als die {2}, die das Menü fasst", "is {1} bytes long, more than the {2} the menu holds"},
    {"ein Verzeichnis", "a directory"},
    {"eine benannte Pipe (FIFO)", "a named pipe (FIFO)"},
    {"ein Gerät", "a device"},
    {"ein Socket", "a socket"},
    {"keine Datei", "not a file"},
    {"F1 zeigt statt der Hilfe nur die Meldung des Befehlsinterpreters",
     "F1 shows the command interpreter's message instead of the help"},
    {"fehlt: {1}", "missing: {1}"},
    {"länger als 80 Zeichen: das Menü liest nur bis „{1}“, der Rest fällt weg",
     "longer than 80 characters: the menu reads only up to “{1}”, the rest is dropped"},
    {"„{1}“ ({2})", "“{1}” ({2})"},
    {"{1} gibt es in Codepage 437 nicht; das Menü zeigt ■", "{1} is not in code page 437; the menu shows ■"},
    {"{1} steht in Codepage 437 auf einem Steuerzeichen; das Menü zeigt ■",
     "{1} stands on a control character in code page 437; the menu shows ■"},
    {"{1} gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■", "{1} is not in code page 437; the DOS command gets ■"},
    {"{1} steht in Codepage 437 auf einem Steuerzeichen; der DOS-Befehl bekommt ■",
     "{1} stands on a control character in code page 437; the DOS command gets ■"},
    {"kein Abschnitt „hauptmenu:“, mit dem das Menü beginnt", "no section “hauptmenu:”, where the menu begins"},
    {"; am nächsten kommt „{1}“", "; nearest is “{1}”"},
    {"; am nächsten kommt Zeile {1} „{2}“", "; nearest is line {1} “{2}”"},
    {"kein Abschnitt „{1}:“ für den Untermenü-Eintrag „{1}“", "no section “{1}:” for the submenu entry “{1}”"},
    {"kein Abschnitt „{1}:“ mit den Befehlen des Eintrags „{1}“", "no section “{1}:” with the commands of the entry “{1}”"},
    {"Leerzeichen nach dem Doppelpunkt", "blanks after the colon"},
    {"steht nicht am Anfang eines Blocks: die Leerzeile davor fehlt",
     "does not start a block: the empty line before it is missing"},
    {"länger als 17 Zeichen: so lang liest das Menü keinen Namen", "longer than 17 characters: the menu reads no name that long"},
    {"Groß- und Kleinschreibung zählen", "letter case counts"},
    {"die Leerzeichen müssen genau stimmen", "the blanks must match exactly"},
    {"„>“ und die Leerzeichen müssen genau stimmen", "“>” and the blanks must match exactly"},
    {"„{1}“ hat {2} Einträge; das Menü zeigt die ersten 22, diesen und die folgenden nicht",
     "“{1}” has {2} entries; the menu shows the first 22, not this one and those after it"},
    {"„{1}“ wird als Menü gezeigt, hält aber Befehlszeilen wie „{2}“ (Zeile {3})",
     "“{1}” is shown as a menu but holds command lines such as “{2}” (line {3})"},
    {"„{1}“ öffnet die 11. Ebene; das Menü hat nur 10 und meldet „Das war eine Ebene zuviel“",
     "“{1}” opens the 11th level; the menu has only 10 and says “That was a level too many”"},
    {"Eintrag länger als 17 Zeichen: das Menü zeigt und sucht nur „{1}“",
     "entry longer than 17 characters: the menu shows and looks up only “{1}”"},
    {"„>“ an Stelle {1} statt 16: „{2}“ ist kein Untermenü-Eintrag", "“>” in place {1} instead of 16: “{2}” is not a submenu entry"},
    {"„{1}“ ist ein Stapel-Abschnitt; die neu startende Ausgabe (menuneu) behandelt ihn wie jeden anderen",
     "“{1}” is a batch section; the restarting edition (menuneu) treats it like any other"},
    {"„{1}“ wird als Befehle ausgeführt (Eintrag in Zeile {2}), sieht aber aus wie ein Menü: „{3}“ ist ein "
     "Untermenü-Eintrag",
     "“{1}” is run as commands (entry on line {2}) but looks like a menu: “{3}” is a submenu entry"},
    {"Block ohne Überschrift: das Menü liest ihn nie", "block without a header: the menu never reads it"},
    {"Block ohne Überschrift (Leerzeichen nach dem Doppelpunkt): das Menü liest ihn nie",
     "block without a header (blanks after the colon): the menu never reads it"},
    {"Name länger als 17 Zeichen: diesen Abschnitt findet das Menü nie",
     "name longer than 17 characters: the menu never finds this section"},
    {"„{1}“ steht schon in Zeile {2}; die Suche findet den, der zuerst nach der Leseposition steht",
     "“{1}” is already on line {2}; the lookup finds the one that comes first after the read position"},
    {"Abschnitt „{1}“ wird von hauptmenu aus nie erreicht", "section “{1}” is never reached from hauptmenu"},
    {"Abschnitt „{1}“ wird von hauptmenu aus nie erreicht: auf ein Leerzeichen endet kein Eintrag",
     "section “{1}” is never reached from hauptmenu: no entry ends in a blank"},
    {"„{1}“ schaltet den sicheren Modus der Anzeigeprogramme ab ({2})", "“{1}” switches the pagers' secure mode off ({2})"},
    {"{1} aufgehoben", "{1} unset"},
    {"„{1}“ startet {2}, das eine Shell geben oder Dateien schreiben kann",
     "“{1}” starts {2}, which can give a shell or write files"},
    {"„{1}“: in einer DOS-Zeile zeigt echo die Anführungszeichen mit", "“{1}”: in a DOS line, echo shows the quotes too"},
    {"„{1}“: als DOS-Umleitung macht „{2}“ eine neue Datei „{3}“ (DOS schreibt neue Namen groß)",
     "“{1}”: as a DOS redirection, “{2}” makes a new file “{3}” (DOS writes new names in capitals)"},
    {"„{1}“: als DOS-Umleitung schreibt „{2}“ nur in eine Datei, die es schon gibt; eine neue dieses Namens legt DOS "
     "nicht an",
     "“{1}”: as a DOS redirection, “{2}” writes only into a file that exists already; DOS makes no new one of this "
     "name"},
    {"„{1}“: {2} Zeichen; Optionen aus dem Dialog hängt das Menü an diese Zeile nicht an",
     "“{1}”: {2} characters; the menu appends no options from the dialog to this line"},
    {"„{1}“: Optionen aus dem Dialog landen hinter dem „&“ und laufen als Befehl für sich",
     "“{1}”: options from the dialog land behind the “&” and run as a command of their own"},
    {"„{1}“: Optionen aus dem Dialog landen hinter dem „#“ und fallen als Kommentar weg",
     "“{1}”: options from the dialog land behind the “#” and are dropped as a comment"},
    {"„{1}“: in einer Shell-Zeile macht „{2}“ eine Datei namens nul; das Nullgerät heißt dort /dev/null",
     "“{1}”: in a shell line, “{2}” makes a file called nul; the null device is /dev/null there"},
    // The terminal front-end.
    {"Der PC-Bildschirm braucht 80 x 25 Zellen; dieses Terminal hat {1} x {2}. Bitte mach es größer.",
     "The PC screen needs 80 x 25 cells; this terminal has {1} x {2}. Please make it larger."},
    {"kein Terminal: Standardeingabe und -ausgabe müssen ein Terminal sein (oder PC_SCRIPT muss ein Wiedergabe-Skript "
     "nennen)",
     "no terminal: standard input and output must be a terminal (or PC_SCRIPT must name a replay script)"},
    {"kein terminfo-Eintrag für dieses Terminal (TERM={1})", "no terminfo entry for this terminal (TERM={1})"},
    {"der terminfo-Eintrag des Terminals lässt sich nicht lesen", "the terminal's terminfo entry cannot be read"},
    {"das Terminal kann seinen Cursor nicht setzen", "the terminal cannot place its cursor"},
    {" Rückblick {1} von {2} Zeilen: Umschalt+Bild↑/↓, Mausrad; andere Taste: zurück",
     " Looking back {1} of {2} rows: Shift+PgUp/PgDn, wheel; any other key returns"},
};

}  // namespace

// Hands out a view of the table itself, not a copy; the array is static, so the span stays valid
// as long as the program runs. The keys are code page 437 bytes: ö is the single byte 94h here but
// two bytes in UTF-8, so a UTF-8 spelling of the same text matches none of these entries. Line
// breaks belong to the key, which is why "Programm beendet." stands here with and without one. The
// option prompt is put together from two entries around the menu entry's name: for an entry called
// Spiele, the English pieces give "Options for Spiele:".
std::span<const Translation> program_catalogue() { return kProgramTexts; }
// The same kind of view, over UTF-8 texts with numbered places. With 12 and 200 put in, the last
// entry reads " Looking back 12 of 200 rows: ..."; a number may occur twice in a text, as {2} does
// where no MENU.DAT was found. Counts of one have entries of their own, because "{1} errors" would
// give "1 errors". Section names such as hauptmenu stay German in the English texts, since they
// are what MENU.DAT has to contain. Some findings quote a message from the program table, such as
// "Cannot change directory", so rewording it there means rewording it here too.
std::span<const Translation> host_catalogue() { return kHostTexts; }

}  // namespace language
