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

// What a finding's file is named after: the home, unless it is a folder on
// the way, named by its absolute path.
const std::string& prefix_of(const check::Finding& f, const Home& home) {
    static const std::string none;
    return f.file.rfind('/', 0) == 0 ? none : home.prefix;
}

// Prints findings as they come and then the summary, which counts them.
class PrintedFindings : public check::Findings {
public:
    PrintedFindings(const Home& home, std::FILE* out) : home_(home), out_(out) {}
    void add(const check::Finding& f) override {
        ++(f.severity == check::Severity::error ? errors_ : warnings_);
        check::append_formatted(f, prefix_of(f, home_), written_);
        written_ += '\n';
        if (written_.size() >= kBlock) flush();
    }
    void summary() {
        flush();
        std::fprintf(out_, "%sMENU.DAT: %s\n", home_.prefix.c_str(), check::summary(errors_, warnings_).c_str());
    }
    int errors() const { return errors_; }

private:
    static constexpr size_t kBlock = 64 * 1024;  // findings are written a block at a time
    void flush() {
        std::fwrite(written_.data(), 1, written_.size(), out_);
        written_.clear();
    }
    const Home& home_;
    std::FILE* out_;
    int errors_ = 0, warnings_ = 0;
    std::string written_;
};

int no_home(const Home& home) {
    std::fprintf(stderr, "menu: %s\n", home.problem.c_str());
    return 1;
}

int check_only(const std::optional<std::string>& dir) {
    Home home = launcher::find_home(dir, !dir.has_value());
    if (home.path.empty()) return no_home(home);
    PrintedFindings printed(home, stdout);
    check::check_home(home.path, kEdition, false, printed);
    printed.summary();
    return printed.errors() > 0 ? 1 : 0;
}

int check_restricted(const std::optional<std::string>& dir) {
    launcher::RestrictedCheck c = launcher::check_restricted(dir, bin_dir(), kEdition);
    if (c.home.empty() && c.findings.empty()) return no_home(Home{"", "", c.problem});
    Home home{c.home, c.home.empty() ? "" : c.home + "/", ""};
    PrintedFindings printed(home, stdout);
    for (const check::Finding& f : c.findings) printed.add(f);
    printed.summary();
    return printed.errors() > 0 ? 1 : 0;
}

// After an end with status 1 (a fault of the menu), the errors the check
// finds in the current directory, the menu's home.
int explain_fault(int status, const Home& home) {
    if (status != 1) return status;
    // The errors only, so that the line to fix stands right above the prompt;
    // the summary counts the warnings that `menu --check` shows as well. The
    // errors are kept until the end, when it is known whether there are any.
    struct Errors : check::Findings {
        std::vector<check::Finding> errors;
        int warnings = 0;
        void add(const check::Finding& f) override {
            if (f.severity == check::Severity::error) errors.push_back(f);
            else ++warnings;
        }
    } found;
    check::check_home(".", kEdition, false, found);
    if (found.errors.empty()) return status;
    std::fprintf(stderr, "menu: %s\n", language::tr("Das Menü endete mit einem Fehler; „menu --check“ findet:").c_str());
    for (const check::Finding& f : found.errors)
        std::fprintf(stderr, "%s\n", check::format(f, prefix_of(f, home)).c_str());
    std::fprintf(stderr, "%sMENU.DAT: %s\n", home.prefix.c_str(),
                 check::summary(int(found.errors.size()), found.warnings).c_str());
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
