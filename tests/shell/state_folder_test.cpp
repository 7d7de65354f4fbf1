// The state folder against another local user: it goes only into a runtime
// directory no one else can write, and a PC keeps to the folder it made when
// the folder is renamed and another put in its place while the PC runs.
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "tests/shell/scratch_fs.h"
#include "tests/shell/shell_runner.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"

using namespace shell_test;
using testing_pc::crlf;
using testing_pc::write_file;
namespace fs = std::filesystem;

namespace {

// A user id of this test run alone, which no process or file has.
uid_t spare_user() { return uid_t(2000000000 + getpid() % 1000000); }

// Runs `act` in a child process as user `uid` (with no groups), or as this
// one's for `uid` 0; false when the child could not become that user. What
// `act` cannot do, as that user, it leaves undone.
bool as_user(uid_t uid, const std::function<void()>& act) {
    pid_t pid = fork();
    if (pid == 0) {
        if (uid != 0 && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)) std::_Exit(3);
        act();
        std::_Exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string folder_named_in(const std::string& probe_out) {
    std::istringstream in(testing_pc::read_file(probe_out));
    std::string folder;
    std::getline(in, folder);
    return folder;
}

// The XDG rule: a runtime directory is the user's own and no one else may
// write it. Any other (after `su` without `-`, one made by hand) is passed
// over for /tmp, where only an entry's owner may rename it.
TEST(StateFolder, GoesIntoARuntimeDirectoryOnlyWhenNoOneElseCanWriteIt) {
    struct Case {
        const char* title;
        mode_t mode;
        bool another_users;
        bool used;
    } cases[] = {
        {"closed to others", 0700, false, true},
        {"readable by all", 0755, false, true},
        {"writable by the group", 0770, false, false},
        {"writable by all", 0777, false, false},
        {"writable by all, only owners remove (the sticky bit)", 01777, false, false},
        {"another user's", 0700, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.another_users && geteuid() != 0) continue;  // only root gives a directory away
        testing_pc::TempDir dir, runtime;
        ASSERT_EQ(chmod(runtime.path().c_str(), c.mode), 0);
        if (c.another_users) {
            ASSERT_EQ(chown(runtime.path().c_str(), spare_user(), spare_user()), 0);
        }
        Ran r = launch({"pc_probe", {"state", dir.file("out")}, "", dir.path(), {{"XDG_RUNTIME_DIR", runtime.path()}}});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::string folder = folder_named_in(dir.file("out"));
        EXPECT_EQ(fs::path(folder).parent_path().string(), c.used ? runtime.path() : "/tmp") << folder;
        EXPECT_FALSE(fs::exists(folder)) << "left behind";
    }
}

// Without a runtime directory of its own, the folder goes into /tmp, where
// only an entry's owner may rename it: a /tmp without the sticky bit, which
// anyone may change, starts no PC. (A /tmp of the test's own, mounted in a
// mount namespace of the test process.)
TEST(StateFolder, ATmpAnyoneCanChangeStartsNoPc) {
    if (std::string(MENU_BIN_DIR).rfind("/tmp/", 0) == 0)
        GTEST_SKIP() << "the build lies in /tmp, which the test mounts a /tmp of its own over";
    std::string why;
    if (!enter_scratch_namespace(why)) GTEST_SKIP() << why;
    struct Case {
        const char* title;
        const char* mode;
        bool starts;
    } cases[] = {{"only owners rename (the sticky bit)", "1777", true}, {"anyone renames", "0777", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(mount("tmpfs", "/tmp", "tmpfs", 0, (std::string("mode=") + c.mode).c_str()), 0) << std::strerror(errno);
        {
            testing_pc::TempDir dir;
            Ran r = launch({"pc_probe", {"state", dir.file("out")}, "", dir.path(), {}});
            if (c.starts) {
                EXPECT_EQ(r.exit_code, 0) << r.err;
                EXPECT_EQ(fs::path(folder_named_in(dir.file("out"))).parent_path(), "/tmp");
            } else {
                EXPECT_EQ(r.exit_code, 71) << r.err;
                EXPECT_NE(r.err.find("there is no safe directory for the machine state: /tmp can be changed by others"),
                          std::string::npos)
                    << r.err;
                EXPECT_FALSE(fs::exists(dir.file("out"))) << "the program ran";
            }
        }
        umount2("/tmp", MNT_DETACH);
    }
}

// A program ends while its state folder stands renamed, an empty folder in
// its place: the end empties the folder the program made, wherever it is
// now, and removes nothing by its old name.
TEST(StateFolder, ItsRemovalFollowsTheFolderNotItsName) {
    testing_pc::TempDir dir, runtime;
    chmod(runtime.path().c_str(), 0700);
    Started pc = start({"pc_probe", {"state", dir.file("out"), "wait"}, "wait 2000000000\n", dir.path(),
                        {{"XDG_RUNTIME_DIR", runtime.path()}}});
    for (int i = 0; i < 500 && folder_named_in(dir.file("out")).empty(); ++i) usleep(10000);
    const std::string folder = folder_named_in(dir.file("out"));
    ASSERT_FALSE(folder.empty());
    const std::string moved = runtime.file("moved");
    ASSERT_EQ(rename(folder.c_str(), moved.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    kill(pc.pid, SIGTERM);
    Ran r = finish(pc);
    EXPECT_EQ(r.exit_code, 128 + SIGTERM) << r.err;
    EXPECT_TRUE(fs::is_directory(folder)) << "the folder put in its place was removed";
    EXPECT_TRUE(fs::is_empty(moved)) << "the folder it made was not emptied";
}

// The swap: while the entry's command runs, the state folder is renamed and
// a folder laid out alike put in its place, with a MENU2.BAT of its own.
// Root's interpreter, which reads MENU2.BAT again for every line, must go on
// with its own and never run a line of the planted one.
TEST(StateFolder, AFolderPutInItsPlaceNeverHasALineRun) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's attack on root needs root";
    struct Case {
        const char* who;
        mode_t runtime_mode;
        uid_t attacker;
        bool runtime_used;  // the folder is made there
    } cases[] = {
        {"another user, in a runtime directory anyone can write", 0777, spare_user(), false},
        {"a process of the same user, in a runtime directory closed to others", 0700, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        testing_pc::TempDir home, runtime;
        ASSERT_EQ(chmod(runtime.path().c_str(), c.runtime_mode), 0);
        // The entry's commands run in the home.
        const std::string out = home.file("state.txt"), go = home.file("go"), after = home.file("after"),
                          ran = home.file("ran");
        write_file(home.file("MENU.DAT"),
                   crlf({"hauptmenu:", "Lauf", "", "Lauf:", "pc_probe state state.txt",
                         "sh -c 'for i in $(seq 500); do [ -e go ] && break; sleep 0.02; done'", "touch after"}));
        struct stat st;
        ASSERT_EQ(stat(home.path().c_str(), &st), 0);
        char own_folder[64];
        std::snprintf(own_folder, sizeof own_folder, "%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino));
        std::vector<std::string> planted(200, "touch ran");
        Started pc = start({"menu", {}, "wait 10\nkey Down Enter\nwait 40\ndump halteda\nkey x\nwait 20\nkey Esc\n",
                            home.path(),
                            {{"PATH", std::string(MENU_BIN_DIR) + ":/usr/bin:/bin"}, {"XDG_RUNTIME_DIR", runtime.path()}}});
        for (int i = 0; i < 500 && folder_named_in(out).empty(); ++i) usleep(10000);
        const std::string folder = folder_named_in(out);
        if (folder.empty()) {
            ADD_FAILURE() << "the entry never ran: " << finish(pc).dumps;
            continue;
        }
        EXPECT_EQ(fs::path(folder).parent_path() == runtime.path(), c.runtime_used) << folder;
        EXPECT_TRUE(as_user(c.attacker, [&] {
            std::error_code ec;
            fs::rename(folder, folder + ".weg", ec);
            fs::create_directories(folder + "/" + own_folder, ec);
            fs::permissions(folder, fs::perms::all, ec);
            write_file(folder + "/started", "");
            write_file(folder + "/" + own_folder + "/MENU2.BAT", crlf(planted));
        }));
        write_file(go, "");
        Ran r = finish(pc);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_FALSE(fs::exists(ran)) << "a line of the planted MENU2.BAT ran";
        EXPECT_TRUE(fs::exists(after)) << "the PC's own MENU2.BAT did not go on";
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::remove_all(folder + ".weg", ec);
    }
}

}  // namespace
