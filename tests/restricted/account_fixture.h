// A restricted account of its own for each test: a user that exists only in
// the test's mount namespace (a line of its own in an overlay of /etc), the
// system menu folder built there with the owners and modes the test gives,
// /dev/log a datagram socket the test reads, and the launcher started at a
// pseudo-terminal as that user, the way a login starts it.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/pc_test.h"
#include "tests/terminal/pty_session.h"
#include "tests/terminal/vterm_model.h"

namespace restricted_test {

// One line as the socket over /dev/log received it.
struct LogLine {
    int facility = -1, severity = -1;
    std::string ident;  // "programmmenue[PID]"
    std::string text;   // after "ident: "
};

struct Launch {
    std::string program;                 // default: the build's rmenu
    std::string argv0 = "-rmenu";
    std::vector<std::string> args;
    std::vector<std::string> env;        // NAME=value, the whole login environment
    bool stdin_from_null = false;
    bool open_secret_fd = false;         // fd 7 open on SECRET, as a careless parent leaves one
    std::string cwd;                     // default: the home
    // Instead of the launcher as the account: this command as root, in the
    // namespace (a server that starts the account's sessions itself).
    std::vector<std::string> as_root;
};

// Public, so that the tables of cases can build their folders through it.
class RestrictedAccount : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The folder SYSTEM (the build's MENU_SYSTEM_DIR) as the session sees it
    // is `system_root()` here, made as root with mode 0755.
    std::string system_root() const { return tree_ + system_dir_; }
    std::string system_dir() const { return system_dir_; }
    // Writes SYSTEM/REL (CR LF lines), owned by root, mode `mode`; folders on
    // the way are made 0755.
    void system_file(const std::string& rel, const std::vector<std::string>& lines, mode_t mode = 0644);
    void system_folder(const std::string& rel, mode_t mode = 0755);
    std::string home_file(const std::string& rel) const { return home_ + "/" + rel; }
    // A file of the account's own in its home.
    void own_file(const std::string& rel, const std::string& content);

    void start(Launch launch = {});
    // The account's login shell in the passwd line (default /usr/bin/rmenu);
    // before start.
    void set_login_shell(const std::string& shell);
    // The default environment of a login: TERM, LANG, HOME, USER, LOGNAME, PATH, SHELL.
    std::vector<std::string> login_environment() const;
    // Waits until the screen shows `text`.
    bool shows(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::string screen();
    // A left click on the screen cell.
    void click(int row, int col);
    void type(const std::string& bytes) { session_->type(bytes); }
    int wait_for_end(std::chrono::milliseconds timeout = std::chrono::seconds(15));
    pid_t launcher_pid() const { return session_->pid(); }
    void hang_up();
    // Waits until the account's file is there and not empty.
    bool file_appears(const std::string& path, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Everything the socket over /dev/log has received so far.
    std::vector<LogLine> log_lines();
    std::string output() const { return session_->output(); }
    // The overlay of /etc as the session sees it: ETC/REL here is /etc/REL there.
    std::string etc_root() const { return tree_ + "/etc"; }
    std::string top() const { return top_.path(); }
    std::string home() const { return home_; }

    std::string name_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::string bin_ = MENU_BIN_DIR;
    std::string login_shell_ = "/usr/bin/rmenu";

private:
    void write_etc();
    std::string write_script(const Launch& launch);

    testing_pc::TempDir top_;
    std::string tree_, home_, system_dir_;
    int log_socket_ = -1;
    std::unique_ptr<terminal_test::PtySession> session_;
    std::unique_ptr<terminal_test::VtermModel> vt_;
    size_t shown_ = 0;
    std::vector<LogLine> received_;
};

std::string file_text(const std::string& path);
// The lines of `lines` that start with `prefix`.
std::vector<std::string> starting_with(const std::vector<LogLine>& lines, const std::string& prefix);

}  // namespace restricted_test
