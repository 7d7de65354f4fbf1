// The restricted menu end to end over a real sshd: a server of the test's
// own on a free port of localhost, in the account's mount namespace, with
// host keys made for the run and the settings rmenu(8) names for such
// accounts. The client logs in with `ssh -t`, runs an entry and logs out;
// `ssh host sh` is refused, and so is every forwarding.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <filesystem>
#include <thread>

#include "tests/restricted/account_fixture.h"
#include "tests/terminal/pty_session.h"

using namespace std::chrono_literals;
using restricted_test::file_text;
using restricted_test::Launch;
using restricted_test::RestrictedAccount;
using restricted_test::starting_with;

namespace {

namespace fs = std::filesystem;
constexpr char kSshd[] = "/usr/sbin/sshd";

// A port nothing listens on now.
int free_port() {
    // The zeroed address leaves the port at 0, so bind lets the kernel choose a free one and
    // getsockname reads it back. If either call fails the result stays -1.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

// True once a TCP connection to the port on localhost is made; it is closed at once and nothing is
// read, so this tells that something listens there, not what it answers.
bool accepts(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// What a command printed (both streams) and its status.
std::pair<int, std::string> run(const std::string& command) {
    // The redirection is put at the very end, so in a pipeline or list it would cover only the
    // last command; each caller passes one command, or one sh -c or bash -c around several.
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    // Read to the end before pclose, or a command with much output would block on a full pipe
    // while pclose waits for it.
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // A command killed by a signal gives -1 as its status, and so does a failed popen: the -1 put
    // in for it does not count as a normal exit.
    int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class OverSsh : public RestrictedAccount {
protected:
    void SetUp() override {
        RestrictedAccount::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here.
        if (IsSkipped() || HasFatalFailure()) return;
        if (access(kSshd, X_OK) != 0) GTEST_SKIP() << "no sshd to log in through (" << kSshd << ", openssh-server)";
        ssh_ = top() + "/ssh";
        fs::create_directories(ssh_);
        chmod(ssh_.c_str(), 0755);
        for (const char* key : {"host", "client"})
            ASSERT_EQ(run("ssh-keygen -q -t ed25519 -N '' -f " + ssh_ + "/" + key).first, 0);
        fs::copy_file(ssh_ + "/client.pub", ssh_ + "/authorized_keys");
        // sshd reads this file with the rights of the account logging in, so the account must be
        // able to read it and pass through the folder above; chmod sets the modes whatever the
        // umask.
        chmod((ssh_ + "/authorized_keys").c_str(), 0644);
        // Chosen before write_config and the first ssh(), which both put port_ into their text.
        port_ = free_port();
        write_config();
        // As it runs below: /run its own, with the folder sshd's privilege separation needs.
        const std::string in_its_run = "mount -t tmpfs -o mode=0755 pmrun /run && mkdir -m 0755 /run/sshd && ";
        // With -t sshd only checks its settings and keys and exits, so a mistake shows here with
        // its message and not as a server that never answers. The private mount namespace keeps
        // the tmpfs on /run from the rest of the host.
        std::pair<int, std::string> test = run("unshare -m --propagation private sh -c '" + in_its_run + kSshd +
                                               " -t -f " + ssh_ + "/sshd_config'");
        ASSERT_EQ(test.first, 0) << "the server's settings: " << test.second;
        set_login_shell(bin_ + "/rmenu");
        system_file("users/" + name_ + "/MENU.DAT",
                    {"hauptmenu:", "Umgebung", "", "Umgebung:", "env > $HOME/env.txt"});
        Launch server;
        // With exec sshd takes the shell's place, -D keeps it in the foreground and -e sends its
        // log to stderr, so the process started here is the server itself.
        server.as_root = {"sh", "-c", in_its_run + "exec " + kSshd + " -D -e -f " + ssh_ + "/sshd_config"};
        start(server);
        // Waiting for the server's end is also the pause between two tries: the loop fails as soon
        // as sshd exits, or after ten seconds.
        for (auto end = std::chrono::steady_clock::now() + 10s; !accepts(port_);)
            ASSERT_TRUE(std::chrono::steady_clock::now() < end && wait_for_end(50ms) < 0) << "sshd: " << output();
    }

    void write_config() {
        std::ofstream c(ssh_ + "/sshd_config");
        // The Match block has to stay last, since each setting after it applies to that user only.
        // StrictModes is off because the keys lie in the test's folder, whose owner and modes sshd
        // would otherwise check.
        c << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey " << ssh_ << "/host\nPidFile none\n"
          << "UsePAM no\nStrictModes no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
          << "PubkeyAuthentication yes\nAuthorizedKeysFile " << ssh_ << "/authorized_keys\nPermitRootLogin no\n"
          << "AllowUsers " << name_ << "\nLogLevel VERBOSE\nPermitUserEnvironment no\n"
          << "Match User " << name_ << "\n    AllowTcpForwarding no\n    X11Forwarding no\n"
          << "    AllowAgentForwarding no\n    PermitTunnel no\n";
    }

    // The destination comes last, so a caller can append a command, as in ssh("") + " sh". The
    // user's own settings, agent keys and known hosts are kept out, and BatchMode makes a login
    // fail where it would ask.
    std::string ssh(const std::string& options) const {
        return "ssh -F /dev/null -p " + std::to_string(port_) + " -i " + ssh_ +
               "/client -o IdentitiesOnly=yes -o BatchMode=yes -o StrictHostKeyChecking=no "
               "-o UserKnownHostsFile=/dev/null -o LogLevel=ERROR " +
               options + " " + name_ + "@127.0.0.1";
    }

    std::vector<std::string> lines(const std::string& prefix) { return starting_with(log_lines(), prefix); }

    std::string ssh_;
    int port_ = -1;
};

TEST_F(OverSsh, ALoginRunsItsEntryAndLogsOutAndNothingElseGetsIn) {
    {
        std::string command = ssh("-t");
        terminal_test::PtySession client({"sh", "-c", command}, {"TERM=xterm-256color"}, 25, 80);
        ASSERT_TRUE(client.read_until([](const std::string& o) { return o.find("Umgebung") != std::string::npos; }, 20s))
            << client.output() << "\nsshd: " << output();
        client.type("\r");
        client.read_for(300ms);
        client.type("\r");
        // read_for is the pause and also keeps emptying the terminal, so the client does not stall
        // on its output.
        for (auto end = std::chrono::steady_clock::now() + 10s;
             !fs::exists(home_file("env.txt")) && std::chrono::steady_clock::now() < end;)
            client.read_for(50ms);
        ASSERT_TRUE(fs::exists(home_file("env.txt"))) << client.output();
        client.read_until([](const std::string& o) { return o.find("Wenn Du gelesen") != std::string::npos; }, 10s);
        client.type("x");
        client.read_for(500ms);
        client.type("\x1b");
        EXPECT_EQ(client.wait(15s), 0) << client.output();
    }
    EXPECT_NE(file_text(home_file("env.txt")).find("SSH_CONNECTION=127.0.0.1 "), std::string::npos);
    std::vector<std::string> started = lines("session-start");
    ASSERT_EQ(started.size(), 1u) << output();
    EXPECT_NE(started[0].find(" from=127.0.0.1 "), std::string::npos) << started[0];
    // The log holds the line as MENU.DAT has it, with $HOME not yet replaced.
    EXPECT_EQ(lines("run"), std::vector<std::string>{"run entry=Umgebung line=\"env > $HOME/env.txt\""});
    EXPECT_EQ(lines("logout"), std::vector<std::string>{"logout reason=esc status=0"});

    // A command instead of the menu: sshd hands it to the shell with -c.
    std::pair<int, std::string> sh = run(ssh("") + " sh");
    // ssh passes on the remote status and uses 255 for its own errors, so 1 means the login worked
    // and the refusal came from the login shell.
    EXPECT_EQ(sh.first, 1) << sh.second;
    EXPECT_NE(sh.second.find("Dieses Konto hat nur das Menü; „-c sh“ wird nicht ausgeführt."), std::string::npos)
        << sh.second;
    EXPECT_EQ(lines("refused"), std::vector<std::string>{"refused reason=argument user=" + name_ + " tty=- from=127.0.0.1 args=\"-c sh\""});

    // No terminal: refused too.
    std::pair<int, std::string> plain = run(ssh("-T") + " </dev/null");
    EXPECT_EQ(plain.first, 1) << plain.second;

    // A session without a shell, for forwarding alone: the server takes none.
    std::pair<int, std::string> remote =
        run("timeout 10 " + ssh("-N -o ExitOnForwardFailure=yes -R 0:127.0.0.1:" + std::to_string(port_)));
    // timeout's 124 is not 0 either, so it is the message checked next that tells a refused
    // forwarding from a hanging one.
    EXPECT_NE(remote.first, 0) << remote.second;
    EXPECT_NE(remote.second.find("forwarding failed"), std::string::npos) << remote.second;
    int local = free_port();
    terminal_test::PtySession forward(
        {"sh", "-c", ssh("-N -L " + std::to_string(local) + ":127.0.0.1:" + std::to_string(port_))}, {}, 25, 80);
    // With -L the client itself listens, so the port accepts even though the server refuses; the
    // refusal comes only when a connection is to be carried through.
    for (auto end = std::chrono::steady_clock::now() + 10s; !accepts(local) && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(50ms);
    // The far end is sshd's own port, and a server there greets first with a line starting "SSH-",
    // so that text would appear if the forwarding worked. The /dev/tcp path is bash's own, hence
    // not sh.
    std::pair<int, std::string> through = run("bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(local) +
                                              " && timeout 5 head -c 100 <&3'");
    forward.read_for(500ms);
    EXPECT_EQ(through.second.find("SSH-"), std::string::npos) << "the forwarding reached the server: " << through.second;
    // With -N the client runs no command and would stay connected, so it is ended here; the short
    // wait lets a late log line arrive before the count.
    forward.kill_with(SIGTERM);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(lines("session-start").size(), 1u) << "only the login with a terminal started the menu";
}

}  // namespace
