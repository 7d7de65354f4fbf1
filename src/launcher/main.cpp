// `menu`, the command a user types. It starts the menu in its home directory
// through the PC's start procedure. It checks MENU.DAT (`--check`) and writes
// a starter home (`--init`: a starting menu for Linux in the user's language;
// `--init --demo`: the demonstration). After a start that ended with exit
// status 1 it checks MENU.DAT. When that finds an error, it shows the
// findings on standard error, now that the terminal is the user's again.
// Built a second time as `rmenu`, which is always the restricted menu
// (restricted_session.h).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check/check.h"
#include "launcher/command_line.h"
#include "launcher/home.h"
#include "launcher/init.h"
#include "launcher/invocation.h"
#include "launcher/login_log.h"
#include "launcher/restricted_check.h"
#include "launcher/restricted_session.h"
#include "launcher/start.h"
#include "launcher/templates.h"
#include "language/texts.h"
#include "pc/session/session.h"

namespace {

using launcher::Home;
using launcher::Mode;

constexpr Edition kEdition = MENU_EDITION_RESIDENT ? Edition::resident : Edition::restarting;

// The help: the German text with the system menu folder put in, in the
// user's language.
std::string help_text() {
    return language::tr(
        "Aufruf: menu [VERZEICHNIS]                 das Menü starten\n"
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
        {MENU_SYSTEM_DIR});
}

std::string bin_dir() {
    std::string dir = pc::program_dir();
    return dir.empty() ? "." : dir;
}

int usage(const std::string& error) {
    std::fprintf(stderr, "menu: %s\n%s\n", error.c_str(), launcher::usage_line().c_str());
    return 2;
}

// Prints the findings (or only the errors among them) and the summary, which
// counts them all. A finding about a folder on the way is named by its
// absolute path.
void print_findings(const std::vector<check::Finding>& findings, const Home& home, std::FILE* out, bool errors_only) {
    for (const check::Finding& f : findings)
        if (!errors_only || f.severity == check::Severity::error)
            std::fprintf(out, "%s\n", check::format(f, f.file.rfind('/', 0) == 0 ? "" : home.prefix).c_str());
    std::fprintf(out, "%sMENU.DAT: %s\n", home.prefix.c_str(), check::summary(findings).c_str());
}

int no_home(const Home& home) {
    std::fprintf(stderr, "menu: %s\n", home.problem.c_str());
    return 1;
}

int check_only(const std::optional<std::string>& dir) {
    Home home = launcher::find_home(dir, !dir.has_value());
    if (home.path.empty()) return no_home(home);
    std::vector<check::Finding> findings = check::check_home(home.path, kEdition);
    print_findings(findings, home, stdout, false);
    return check::count(findings, check::Severity::error) > 0 ? 1 : 0;
}

int check_restricted(const std::optional<std::string>& dir) {
    launcher::RestrictedCheck c = launcher::check_restricted(dir, bin_dir(), kEdition);
    if (c.home.empty() && c.findings.empty()) return no_home(Home{"", "", c.problem});
    Home home{c.home, c.home.empty() ? "" : c.home + "/", ""};
    print_findings(c.findings, home, stdout, false);
    return check::count(c.findings, check::Severity::error) > 0 ? 1 : 0;
}

// After an end with status 1 (a fault of the menu), the errors the check
// finds in the current directory, the menu's home.
int explain_fault(int status, const Home& home) {
    if (status != 1) return status;
    // The errors only, so that the line to fix stands right above the prompt;
    // the summary counts the warnings that `menu --check` shows as well.
    std::vector<check::Finding> findings = check::check_home(".", kEdition);
    if (check::count(findings, check::Severity::error) == 0) return status;
    std::fprintf(stderr, "menu: %s\n", language::tr("Das Menü endete mit einem Fehler; „menu --check“ findet:").c_str());
    print_findings(findings, home, stderr, true);
    return status;
}

int start(const std::optional<std::string>& dir, bool login) {
    Home home = launcher::find_home(dir, true);
    if (home.path.empty()) return no_home(home);
    if (chdir(home.path.c_str()) != 0) return no_home(Home{"", "", language::tr("{1} lässt sich nicht betreten.", {home.path})});
    launcher::SessionLog log = login ? launcher::login_log() : launcher::SessionLog();
    char here[4096];
    launcher::log_login_start(log, getcwd(here, sizeof here) ? here : home.path);
    int status = launcher::run_start_procedure(bin_dir());
    launcher::log_login_end(log, status);
    return explain_fault(status, home);
}

int start_restricted(const std::vector<std::string>& args) {
    launcher::RestrictedStart s = launcher::run_restricted_session("rmenu", args, pc::program_dir());
    if (!s.started) return s.status;
    char here[4096];
    std::string folder = getcwd(here, sizeof here) ? here : ".";
    return explain_fault(s.status, Home{".", folder + "/", ""});
}

}  // namespace

int main(int argc, char** argv) {
    launcher::Invocation inv = launcher::invocation_of(argc > 0 ? argv[0] : nullptr, MENU_ALWAYS_RESTRICTED);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (inv.restricted) return start_restricted(args);
    launcher::Request r = launcher::parse_command_line(args);
    if (!r.error.empty()) return usage(r.error);
    if (r.restricted && r.mode == Mode::start) return start_restricted(r.refused);
    if (r.restricted && r.mode != Mode::check) return usage(language::tr("„--restricted“ geht nur allein oder mit „--check“"));
    switch (r.mode) {
        case Mode::help: std::fputs(help_text().c_str(), stdout); return 0;
        case Mode::version: std::printf("menu (Programmmenü) %s\n", MENU_VERSION); return 0;
        case Mode::check: return r.restricted ? check_restricted(r.dir) : check_only(r.dir);
        case Mode::init:
            return launcher::init_home(r.dir ? *r.dir : launcher::config_home(),
                                       r.demo ? launcher::demo_template()
                                              : launcher::starter_template(language::message_language()));
        case Mode::start: return start(r.dir, inv.login);
    }
    return 1;
}
