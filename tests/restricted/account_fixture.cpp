/*
 * Prepares an account and its system files in a temporary folder, then runs a program as that
 * account where those files appear at their real paths. SetUp and the file helpers fill a tree on
 * disk; start turns a Launch into a shell script, which bash runs at a pseudo-terminal inside a
 * private mount namespace. The script copies the tree into overlays, so files meant for the
 * session must be written before start. Afterwards output flows from the session into a terminal
 * model that screen and shows read, while log messages arrive at a datagram socket that log_lines
 * drains.
 */
#include "tests/restricted/account_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "launcher/installation_trust.h"

namespace restricted_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Makes one shell word of any string. A single quote inside closes the quoting, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'. Paths, arguments and NAME=value pairs go into
// the script through this, so blanks and $ stay literal.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The overlays of the test's namespace: /etc (for the account's passwd
// line) and the folder that holds the system menu folder.
std::vector<std::string> overlaid(const std::string& system_dir) {
    // A menu folder directly under /etc needs just the one overlay, and a second mount on /etc
    // would hide the first. With /opt/menu the list is /etc and /opt.
    std::string parent = fs::path(system_dir).parent_path().string();
    return parent == "/etc" ? std::vector<std::string>{"/etc"} : std::vector<std::string>{"/etc", parent};
}

}  // namespace

std::string file_text(const std::string& path) {
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> starting_with(const std::vector<LogLine>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const LogLine& l : lines)
        if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
}

void RestrictedAccount::SetUp() {
    if (geteuid() != 0) GTEST_SKIP() << "needs root: a user of its own, mount namespaces";
    // Tries the same kind of namespace that start needs. Root inside a container may lack the
    // right to make one, and then the test is skipped rather than failed.
    if (system("unshare -m --propagation private true 2>/dev/null") != 0)
        GTEST_SKIP() << "cannot make a mount namespace (unshare -m)";
    // The restricted menu refuses programs others could replace, and so the
    // build's own when the tree lies in such a folder (a clone in /tmp).
    if (std::optional<launcher::TrustProblem> p = launcher::untrusted_program(MENU_BIN_DIR))
        GTEST_SKIP() << "the build's programs are not trustworthy for the restricted menu: " << p->path << " "
                     << launcher::describe(p->fault) << "; build in a folder only root can write";
    // The account is neither owner nor group of this folder, yet must pass through it to reach its
    // home, the run folder and the log socket.
    chmod(top_.path().c_str(), 0755);
    // An id no account of the system has, one per test process.
    uid_ = gid_ = uid_t(3000000 + getpid() % 1000000);
    // With process id 12345 the id is 3012345 and the name pmt3012345.
    name_ = "pmt" + std::to_string(uid_);
    system_dir_ = MENU_SYSTEM_DIR;
    tree_ = top_.path() + "/over";
    for (const std::string& dir : overlaid(system_dir_)) fs::create_directories(tree_ + dir);
    // Needs the name, the ids and the tree's folders from the lines above. It runs before home_ is
    // set and so spells the home path out from top_.
    write_etc();
    home_ = top_.path() + "/home";
    fs::create_directories(home_ + "/.config/programmmenue");
    fs::create_directories(top_.path() + "/run");
    fs::create_directories(top_.path() + "/layer");
    // The account's own menu, which the restricted menu never reads.
    own_file("MENU.DAT", "hauptmenu:\r\nEigenes\r\n\r\nEigenes:\r\necho eigen\r\n");
    own_file(".config/programmmenue/MENU.DAT", "hauptmenu:\r\nEigenes\r\n\r\nEigenes:\r\necho eigen\r\n");
    // Everything so far was created by root. own_file hands over the files it writes but not their
    // folders, so the folders change owner here.
    for (const std::string& d : {home_, home_ + "/.config", home_ + "/.config/programmmenue", top_.path() + "/run"}) {
        if (chown(d.c_str(), uid_, gid_) != 0) FAIL() << d;
    }
    chmod((top_.path() + "/run").c_str(), 0700);
    fs::create_directories(system_root());
    chmod(system_root().c_str(), 0755);

    // Non-blocking, so that log_lines stops when the queue is empty instead of hanging;
    // close-on-exec, so that started programs do not inherit the test's end.
    log_socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string at = top_.path() + "/log.sock";
    // The comparison is strict because the copy below also takes the terminating NUL.
    ASSERT_LT(at.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, at.c_str(), at.size() + 1);
    ASSERT_EQ(bind(log_socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    // Sending to a Unix socket needs write permission on its file, and the sender is the
    // unprivileged account.
    chmod(at.c_str(), 0666);
}

// Runs after a skipped or failed SetUp as well, when there may be no session and the socket may
// still be -1; hence the checks.
void RestrictedAccount::TearDown() {
    if (session_ && !session_->ended()) session_->kill_with(SIGKILL);
    session_.reset();
    if (log_socket_ >= 0) close(log_socket_);
}

// Rebuilds both files from the system's own plus one line for the account. Because nothing is
// appended to an earlier result, calling it again after a change of shell leaves a single line.
// The modes are set explicitly, as the umask would otherwise decide them, and the overlay roots
// show theirs at the mount points.
void RestrictedAccount::write_etc() {
    std::string etc = tree_ + "/etc";
    write_text(etc + "/passwd", file_text("/etc/passwd") + name_ + ":x:" + std::to_string(uid_) + ":" +
                                    std::to_string(gid_) + "::" + top_.path() + "/home:" + login_shell_ + "\n");
    write_text(etc + "/group", file_text("/etc/group") + name_ + ":x:" + std::to_string(gid_) + ":\n");
    chmod((etc + "/passwd").c_str(), 0644);
    chmod((etc + "/group").c_str(), 0644);
    for (const std::string& dir : overlaid(system_dir_)) chmod((tree_ + dir).c_str(), 0755);
}

void RestrictedAccount::set_login_shell(const std::string& shell) {
    login_shell_ = shell;
    write_etc();
}

void RestrictedAccount::system_folder(const std::string& rel, mode_t mode) {
    fs::path p = fs::path(system_root()) / rel;
    fs::create_directories(p);
    // Climbs from the folder towards the system root and stops before it. For "a/b" with mode
    // 0700, both get 0755 first and b then gets 0700. A parent given another mode earlier falls
    // back to 0755, so special modes belong after the folders and files below them.
    for (fs::path d = p; d.string().size() > system_root().size(); d = d.parent_path()) chmod(d.c_str(), 0755);
    chmod(p.c_str(), mode);
}

void RestrictedAccount::system_file(const std::string& rel, const std::vector<std::string>& lines, mode_t mode) {
    fs::path p = fs::path(system_root()) / rel;
    // For a file in a subfolder this resets that folder to 0755. A file directly in the system
    // root skips the step and leaves the root's mode alone.
    if (p.parent_path().string() != system_root()) system_folder(fs::relative(p.parent_path(), system_root()).string());
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    write_text(p.string(), text);
    chmod(p.c_str(), mode);
}

// The folder must already exist; only the file itself is created and handed to the account.
void RestrictedAccount::own_file(const std::string& rel, const std::string& content) {
    std::string path = home_ + "/" + rel;
    write_text(path, content);
    if (chown(path.c_str(), uid_, gid_) != 0) ADD_FAILURE() << path;
}

std::vector<std::string> RestrictedAccount::login_environment() const {
    return {"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=" + home_, "USER=" + name_, "LOGNAME=" + name_,
            "PATH=/usr/local/bin:/usr/bin:/bin", "SHELL=/usr/bin/rmenu", "XDG_RUNTIME_DIR=" + top_.path() + "/run"};
}

std::string RestrictedAccount::write_script(const Launch& launch) {
    const std::string t = top_.path();
    std::ostringstream s;
    // With set -e a failed mount ends the script before any program starts on the real /etc. The
    // tmpfs gives the overlays a common filesystem for their upper and work folders, which
    // overlayfs demands, and it goes away with the namespace.
    s << "set -e\n"
      << "mount -t tmpfs -o mode=0755 pmtest " << quoted(t + "/layer") << "\n";
    int n = 0;
    for (const std::string& dir : overlaid(system_dir_)) {
        // Each overlay gets its own numbered pair, up0 and work0 for /etc and then up1 and work1.
        // The copy with cp -a keeps owners and modes, which the tests set on purpose.
        std::string up = t + "/layer/up" + std::to_string(n), work = t + "/layer/work" + std::to_string(n);
        s << "cp -a " << quoted(tree_ + dir) << " " << quoted(up) << "\nmkdir " << quoted(work) << "\n"
          << "mount -t overlay overlay -o " << quoted("lowerdir=" + dir + ",upperdir=" + up + ",workdir=" + work) << " "
          << quoted(dir) << "\n";
        ++n;
    }
    // /dev as an overlay too, for a /dev/log of the test's own; the mounts
    // below /dev come along.
    s << "mkdir " << quoted(t + "/layer/dev-up") << " " << quoted(t + "/layer/dev-work") << "\n"
      << "for m in pts shm; do if mountpoint -q /dev/$m; then mkdir " << quoted(t + "/layer/") << "$m; mount --rbind /dev/$m "
      << quoted(t + "/layer/") << "$m; fi; done\n"
      << "mount -t overlay overlay -o "
      << quoted("lowerdir=/dev,upperdir=" + t + "/layer/dev-up,workdir=" + t + "/layer/dev-work") << " /dev\n"
      << "for m in pts shm; do if [ -d " << quoted(t + "/layer/") << "$m ]; then mount --move " << quoted(t + "/layer/")
      << "$m /dev/$m; fi; done\n"
      << "rm -f /dev/log; ln -s " << quoted(t + "/log.sock") << " /dev/log\n"
      << "cd " << quoted(launch.cwd.empty() ? home_ : launch.cwd) << "\n";
    // Root's shell opens the file before the change of user, and the descriptor stays open across
    // exec into the started program.
    if (launch.open_secret_fd) s << "exec 7<" << quoted(t + "/SECRET") << "\n";
    if (launch.stdin_from_null) s << "exec 0</dev/null\n";
    // This command runs as root with the environment it inherits; the clearing of variables and
    // the change of user below do not apply.
    if (!launch.as_root.empty()) {
        s << "exec";
        for (const std::string& a : launch.as_root) s << " " << quoted(a);
        s << "\n";
        std::string path = t + "/start.sh";
        write_text(path, s.str());
        return path;
    }
    // env -i drops everything inherited, so the program sees just the listed variables; a
    // non-empty launch.env replaces the default list instead of adding to it. Through exec no
    // shell stays between the session and the program.
    s << "exec env -i";
    for (const std::string& e : launch.env.empty() ? login_environment() : launch.env) s << " " << quoted(e);
    s << " " << quoted(BECOME_PROGRAM) << " " << uid_ << " " << gid_ << " " << quoted(launch.argv0) << " "
      << quoted(launch.program.empty() ? bin_ + "/rmenu" : launch.program);
    for (const std::string& a : launch.args) s << " " << quoted(a);
    s << "\n";
    std::string path = t + "/start.sh";
    write_text(path, s.str());
    write_text(t + "/SECRET", "geheim\n");
    return path;
}

// Private propagation keeps the script's mounts from reaching the system's own namespace. The 25
// by 80 size has to agree between the pseudo-terminal, the model and the row loop in screen.
void RestrictedAccount::start(Launch launch) {
    std::string script = write_script(launch);
    session_ = std::make_unique<terminal_test::PtySession>(
        std::vector<std::string>{"unshare", "-m", "--propagation", "private", "bash", script},
        std::vector<std::string>{}, 25, 80);
    vt_ = std::make_unique<terminal_test::VtermModel>(25, 80);
    shown_ = 0;
}

std::string RestrictedAccount::screen() {
    // The model keeps its state between calls, so it gets just the bytes that came since the last
    // one; feeding old output again would replay it.
    vt_->write(session_->output().substr(shown_));
    shown_ = session_->output().size();
    std::string s;
    for (int r = 0; r < 25; ++r) {
        std::string row = vt_->row_text(r);
        // For a blank row the search returns npos, and npos + 1 wraps to 0, so the whole row is
        // erased and an empty line remains.
        row.erase(row.find_last_not_of(' ') + 1);
        s += row + "\n";
    }
    return s;
}

bool RestrictedAccount::shows(const std::string& text, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // The screen is checked before the end of the session, so text printed by a program that
        // has just ended still counts. An ended session stops the wait early.
        session_->read_for(50ms);
        if (screen().find(text) != std::string::npos) return true;
        if (session_->wait(1ms) >= 0) return false;
    }
    return false;
}

void RestrictedAccount::click(int row, int col) {
    // Builds an SGR mouse report, which counts from 1 and names the column first: a press at row
    // 4, column 9 is ESC[<0;10;5M. Code 35 is movement with no button held, 0 the left button, and
    // a final m marks the release.
    auto sgr = [&](int code, bool release) {
        return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) +
               (release ? "m" : "M");
    };
    session_->type(sgr(35, false));
    session_->read_for(100ms);
    session_->type(sgr(0, false));
    session_->read_for(100ms);
    session_->type(sgr(0, true));
}

int RestrictedAccount::wait_for_end(std::chrono::milliseconds timeout) { return session_->wait(timeout); }

void RestrictedAccount::hang_up() { session_->kill_with(SIGHUP); }

bool RestrictedAccount::file_appears(const std::string& path, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        std::error_code ec;
        // For a missing file file_size returns the largest value, which is above 0, so the error
        // code has to be checked too.
        if (fs::file_size(path, ec) > 0 && !ec) return true;
        // Serves as the pause between tries and also drains the terminal, so that the program
        // cannot block on a full output buffer.
        session_->read_for(50ms);
    }
    return false;
}

std::vector<LogLine> RestrictedAccount::log_lines() {
    static const std::regex form(R"(<(\d+)>\w{3} [ \d]\d \d\d:\d\d:\d\d ([^:]+): (.*))");
    char buf[8192];
    // Takes one datagram per round until recv reports that none is waiting. Results collect in
    // received_, so every call returns the earlier lines as well.
    for (ssize_t n; (n = recv(log_socket_, buf, sizeof buf, 0)) > 0;) {
        std::string d(buf, size_t(n));
        std::smatch m;
        LogLine l;
        if (std::regex_match(d, m, form)) {
            // The priority number packs the facility above three bits of severity: 38 gives
            // facility 4 and severity 6.
            int pri = std::stoi(m[1]);
            l = LogLine{pri >> 3, pri & 7, m[2], m[3]};
        } else {
            // A message of another form is kept whole, with facility and severity left at -1, so a
            // test can still see it.
            l.text = d;
        }
        received_.push_back(l);
    }
    return received_;
}

}  // namespace restricted_test
