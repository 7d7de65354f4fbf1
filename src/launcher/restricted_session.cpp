/*
 * Runs one restricted session in fixed stages: gather, judge, rebuild the environment, run,
 * report. prepare() collects the account, settings and log into a Start without refusing anything;
 * admit() then goes through the conditions in order, and the first that fails is logged, told to
 * the user and turned into the exit status. Only an admitted session gets the new environment and
 * the supervised start procedure. The log in Start is shared by all stages, so it has to be usable
 * before the first refusal.
 */
#include "launcher/restricted_session.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

#include <optional>

#include "launcher/account.h"
#include "launcher/environment.h"
#include "launcher/inheritance.h"
#include "launcher/installation_trust.h"
#include "launcher/log_relay.h"
#include "launcher/refusal.h"
#include "launcher/restricted_config.h"
#include "launcher/session_log.h"
#include "launcher/supervised_start.h"
#include "launcher/system_menu.h"
#include "language/texts.h"

namespace launcher {
namespace {

std::string joined(const std::vector<std::string>& words, const std::string& between) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : between) + w;
    return s;
}

// The path and a short word for the log; sentence() puts the same problem into words for the user.
LogFields where_it_fails(const TrustProblem& p) { return {{"path", p.path}, {"why", log_word(p.fault)}}; }

std::string sentence(const TrustProblem& p) { return p.path + " " + describe(p.fault); }

// Filled by prepare() and judged by admit(). The optional account and the config may be unusable
// until admit() has passed them, so code that runs earlier has to test them.
struct Start {
    std::string program, bin_dir, system_dir;
    std::optional<Account> account;
    LoadedConfig config;
    SessionLog log;
    LogFields who;
    std::string log_problem;  // the configured log file cannot be opened
};

Start prepare(const std::string& program, const std::string& bin_dir) {
    Start s;
    s.program = program;
    s.bin_dir = bin_dir;
    s.system_dir = system_menu_dir();
    s.account = this_account();
    // The settings come before the log because they name its destination.
    s.config = load_config(s.system_dir);
    // Unusable settings are not asked for a log file, so their refusal goes to syslog.
    if (s.config.usable() && s.config.config.log != "syslog") {
        std::optional<SessionLog> file = SessionLog::to_file(s.config.config.log, s.log_problem);
        if (file) s.log = std::move(*file);
    }
    // Still without a sink when syslog is configured, the settings are unusable or the file did
    // not open. In the last case log_problem is set, and admit() refuses the session with syslog
    // as the witness.
    if (!s.log.writes()) s.log = SessionLog::to_syslog();
    // These fields open each session event, so an account without a name appears by its number
    // instead of stopping the log.
    s.who = {{"user", s.account ? s.account->name : std::to_string(getuid())},
             {"tty", terminal_name()},
             {"from", remote_address()}};
    return s;
}

// Expects folder.problem to be set.
int refuse_untrusted_menu(Start& s, const MenuFolder& folder, const Account& account) {
    // No folder was chosen, and what is missing is not the system folder itself: there is simply
    // no menu for this account. The user is then shown the places where one could be, while the
    // log names the system folder.
    if (folder.path.empty() && folder.problem->fault == Distrust::missing && folder.problem->path != s.system_dir) {
        std::vector<std::string> places = menu_folder_candidates(s.system_dir, account);
        return refuse(s.log, s.program, "untrusted-menu", s.who, {{"path", s.system_dir}, {"why", "missing"}},
                      no_menu_for(account.name, places));
    }
    return refuse(s.log, s.program, "untrusted-menu", s.who, where_it_fails(*folder.problem),
                  language::tr("Das Menü ist nicht vertrauenswürdig: {1}.", {sentence(*folder.problem)}));
}

// Refuses what cannot start; the open, trusted menu folder otherwise.
std::optional<MenuFolder> admit(Start& s, const std::vector<std::string>& args, int& status) {
    // Each refusal sets `status` and returns nullopt, so the caller may read `status` only when no
    // folder comes back. Arguments are tested first: a command given to the login is refused by
    // name even when the settings are broken too.
    if (!args.empty()) {
        status = refuse(s.log, s.program, "argument", s.who, {{"args", joined(args, " ")}},
                        language::tr("Dieses Konto hat nur das Menü; „{1}“ wird nicht ausgeführt.", {joined(args, " ")}));
        return std::nullopt;
    }
    // Both ends count; with input or output redirected the session is refused.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        status = refuse(s.log, s.program, "no-terminal", s.who, {},
                        language::tr("Das Menü braucht ein Terminal (mit ssh: ssh -t)."));
        return std::nullopt;
    }
    const std::string conf = s.system_dir + "/" + kConfigName;
    if (s.config.distrust) {
        status = refuse(s.log, s.program, "untrusted-menu", s.who, where_it_fails(*s.config.distrust),
                        language::tr("Die Einstellungen sind nicht vertrauenswürdig: {1}.", {sentence(*s.config.distrust)}));
        return std::nullopt;
    }
    if (!s.config.error.empty()) {
        // The line is logged as 0 when the error concerns the whole file, such as one that is too
        // large.
        status = refuse(s.log, s.program, "config", s.who, {{"path", conf}, {"line", std::to_string(s.config.error_line)}},
                        config_error_text(s.config, conf) + ".");
        return std::nullopt;
    }
    if (!s.log_problem.empty()) {
        status = refuse(s.log, s.program, "config", s.who, {{"path", s.config.config.log}, {"why", s.log_problem}},
                        language::tr("Das Protokoll {1} lässt sich nicht schreiben: {2}.", {s.config.config.log, s.log_problem}));
        return std::nullopt;
    }
    // Tested before the menu folder is chosen, since that step and run_restricted_session
    // dereference the account.
    if (!s.account) {
        status = refuse(s.log, s.program, "unknown-user", s.who, {},
                        language::tr("Die Benutzerkennung {1} hat keinen Namen in der Benutzerdatenbank.",
                                     {std::to_string(getuid())}));
        return std::nullopt;
    }
    if (std::optional<TrustProblem> p = untrusted_program(s.bin_dir)) {
        status = refuse(s.log, s.program, "untrusted-programs", s.who, where_it_fails(*p),
                        language::tr("Die Installation ist nicht vertrauenswürdig: {1}.", {sentence(*p)}));
        return std::nullopt;
    }
    MenuFolder folder = choose_menu_folder(s.system_dir, *s.account);
    if (folder.problem) {
        status = refuse_untrusted_menu(s, folder, *s.account);
        return std::nullopt;
    }
    // Enters the folder through the descriptor that was opened for it, not through its path, so a
    // rename in between cannot lead elsewhere.
    if (fchdir(folder.dir.get()) != 0) {
        status = refuse(s.log, s.program, "untrusted-menu", s.who, {{"path", folder.path}, {"why", "unopenable"}},
                        language::tr("{1} lässt sich nicht betreten.", {folder.path}));
        return std::nullopt;
    }
    return folder;
}

}  // namespace

RestrictedStart run_restricted_session(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& bin_dir) {
    // Comes before anything is read or opened, so the later steps do not work with what the login
    // left behind.
    drop_inherited_state();
    // No process of the account reaches into the launcher (ptrace, /proc/PID/mem).
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    Start s = prepare(program, bin_dir);
    int status = 0;
    std::optional<MenuFolder> folder = admit(s, args, status);
    if (!folder) return RestrictedStart{status, false};

    LogRelay relay;
    relay.open();  // without it the session runs, the machine's lines unlogged
    // The relay is opened before this because its far end goes into the environment. From here on
    // the account is known to be present, as admit() has tested it.
    RebuiltEnvironment env = rebuild_environment(current_environment(), s.config.config, *s.account,
                                                 MachineSettings{bin_dir, relay.far_end()});
    // The interpreter is started with execl, which passes on this process's environment, so the
    // new one has to be in place before the start.
    install_environment(env);
    // Names only, without their values, joined as in "FOO,BAR".
    if (!env.dropped.empty()) s.log.event(Importance::notice, "env-dropped", {{"names", joined(env.dropped, ",")}});
    LogFields start = s.who;
    start.emplace_back("menu", folder->path);
    start.emplace_back("mode", "restricted");
    s.log.event(Importance::notice, "session-start", start);

    // Returns after the interpreter has ended and its leftovers are dealt with, so the logout line
    // follows the lines relayed from the session.
    SessionEnd end = run_supervised_start(bin_dir, s.config.config.keep_background, relay, s.log);
    s.log.event(Importance::notice, "logout", {{"reason", end.reason}, {"status", std::to_string(end.status)}});
    // The terminal is the login's again: why the session ended, where the
    // user could not tell it.
    if (!relay.forged_file().empty())
        std::fprintf(stderr, "%s: %s\n", program.c_str(),
                     language::tr("Die Übergabe in {1} war verändert; die Sitzung ist beendet.", {relay.forged_file()})
                         .c_str());
    else if (end.reason == "idle")
        std::fprintf(stderr, "%s: %s\n", program.c_str(), language::tr("Abgemeldet: zu lange keine Eingabe.").c_str());
    // `started` is true here even when the start procedure failed; the status tells that, for
    // example 72 for an incomplete installation.
    return RestrictedStart{end.status, true};
}

}  // namespace launcher
