// One PC for the programs of a terminal: the state file they share, the
// replay script they consume in turn, and system() as the menu uses it.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "front/replay.h"
#include "front/shared.h"
#include "pc/core/fault.h"
#include "pc/core/options.h"
#include "pc/core/state.h"
#include "pc/hardware/power_on.h"
#include "pc/session/process_identity.h"
#include "tests/shell/shell_runner.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"

using namespace shell_test;
using testing_pc::crlf;
using testing_pc::numbered;
using testing_pc::read_file;
using testing_pc::read_file_or_missing;
using testing_pc::write_file;

namespace {

// PC_ROOT and the working directory are both the test's directory, so a batch file written there
// is found by its bare name. With the default empty script, the first program that waits for a key
// meets the script's end.
Ran command(const testing_pc::TempDir& dir, const std::string& line, const std::string& script = "") {
    return launch({"command", {"/C", line}, script, dir.path(), {{"PC_ROOT", dir.path()}}});
}

std::vector<std::string> final_rows(const Ran& r) { return rows_of(testing_pc::last_screen(r.dumps)); }

TEST(SharedState, ProgramsInTurnSeeEachOthersScreen) {
    testing_pc::TempDir dir;
    dir.write("T.BAT", crlf({"@echo off", "pc_probe write Hallo vom ersten", "pc_probe seen"}));
    Ran r = command(dir, "t");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> rows = final_rows(r);
    EXPECT_EQ(rows[0], "Hallo vom ersten");
    EXPECT_EQ(rows[1], "seen:Hallo vom ersten");  // and the cursor, left on row 1 by the first
    EXPECT_EQ(count_screens(r.dumps), 1) << "only the outermost program writes its end";
}

TEST(SharedState, OneScriptIsConsumedInTurn) {
    testing_pc::TempDir dir;
    dir.write("T.BAT", crlf({"@echo off", "pc_probe key", "pc_probe key"}));
    Ran r = command(dir, "t", "key a\nkey b\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> rows = final_rows(r);
    EXPECT_EQ(rows[0], "key=97");
    EXPECT_EQ(rows[1], "key=98");
}

TEST(SharedState, TheScriptRunningOutStopsEveryProgram) {
    testing_pc::TempDir dir;
    dir.write("T.BAT", crlf({"@echo off", "echo vorher", "pc_probe key", "pc_probe key", "echo nie"}));
    Ran r = command(dir, "t", "key a\n");
    EXPECT_EQ(r.exit_code, front::kExitScriptEnd) << r.err;
    EXPECT_EQ(count_screens(r.dumps), 1);
    std::string last = testing_pc::last_screen(r.dumps);
    EXPECT_NE(last.find("script end"), std::string::npos);
    std::vector<std::string> rows = rows_of(last);
    EXPECT_EQ(rows[0], "vorher");
    EXPECT_EQ(rows[1], "key=97");
    EXPECT_EQ(last.find("nie"), std::string::npos);
}

TEST(SharedState, AProgramStartedAfterTheScriptRanOutStopsAtOnce) {
    testing_pc::TempDir dir;
    Ran r = command(dir, "pc_probe key; pc_probe state " + dir.file("out"), "");  // the host shell goes on
    EXPECT_EQ(r.exit_code, front::kExitScriptEnd) << r.err;
    EXPECT_EQ(count_screens(r.dumps), 1) << r.dumps;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out"))) << "the second program ran";
}

// A program started on a PC whose replay script has run out (a host program
// that another one started set it, as a child that ran the script out does)
// does nothing; the programs that wait for it stop as well.
TEST(SharedState, AProgramJoiningAPcWhoseScriptRanOutStopsBeforeItRuns) {
    testing_pc::TempDir dir;
    Ran r = launch({"pc_probe", {"system-key", "state_poke replay.exhausted 1 pc_probe state out"}, "key a\n",
                    dir.path(), {{"PC_ROOT", dir.path()}}});
    EXPECT_EQ(r.exit_code, front::kExitScriptEnd) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out"))) << "the program ran";
    EXPECT_EQ(r.dumps.find("key="), std::string::npos) << "the first program went on: " << r.dumps;
}

// PC_SCRIPT and PC_DUMP name files relative to where the first program was
// started: a program started after a "cd" reads and writes the same ones.
TEST(SharedState, ARelativeScriptAndDumpFileAreTheSameForEveryProgram) {
    testing_pc::TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("T.BAT", crlf({"@echo off", "cd sub", "pc_probe key"}));
    dir.write("rel.script", "key a\n");
    std::string line = "PC_SCRIPT=rel.script PC_DUMP=rel.dump exec \"" + testing_pc::program_path("command") + "\" /C t";
    Ran r = launch({"/bin/sh", {"-c", line}, "", dir.path(), {{"PC_ROOT", dir.path()}}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(dir.read("rel.dump").find("key=97"), std::string::npos) << dir.read("rel.dump");
    EXPECT_FALSE(std::filesystem::exists(dir.file("sub/rel.dump")));
}

// A state file made as the machine makes one, its front-ends' block laid out
// as `size` bytes of `version`.
std::string with_frontend_layout(uint16_t size, uint16_t version) {
    auto s = std::make_unique<pc::State>();
    pc::power_on(*s, pc::Options{});
    s->header.frontend_size = size;
    s->header.frontend_version = version;
    return std::string(reinterpret_cast<const char*>(s.get()), sizeof(pc::State));
}

// A state file made as the machine makes one for these programs, then spoilt by `spoil`.
std::string valid_state() { return with_frontend_layout(front::kSharedLayout.size, front::kSharedLayout.version); }

struct BadFile {
    const char* title;
    std::function<void(const std::string& path)> make;
    const char* why;
    bool as_root = false;  // it gives a file to another user
    bool by_path = false;  // PC_STATE names the file instead of handing it down
};

// The folder the state file lies in.
std::string folder_of(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// A user id no process of the test runs as.
constexpr uid_t kOtherUser = 65534;

// A valid state file whose folder gets `mode`.
auto in_folder_of_mode(mode_t mode) {
    return [mode](const std::string& p) {
        write_file(p, valid_state());
        chmod(folder_of(p).c_str(), mode);
    };
}

// A valid state file given, or its folder given, to another user.
auto given_to_another_user(bool the_folder) {
    return [the_folder](const std::string& p) {
        write_file(p, valid_state());
        EXPECT_EQ(chown((the_folder ? folder_of(p) : p).c_str(), kOtherUser, kOtherUser), 0);
    };
}

const BadFile kBadFiles[] = {
    {"Missing", [](const std::string&) {}, "it cannot be examined"},
    {"Empty", [](const std::string& p) { write_file(p, ""); }, "it holds 0 bytes"},
    {"Truncated", [](const std::string& p) { write_file(p, valid_state().substr(0, sizeof(pc::State) / 2)); }, "it holds"},
    {"Foreign", [](const std::string& p) { write_file(p, std::string(sizeof(pc::State), 'x')); },
     "it is not a machine state file"},
    {"OtherVersion",
     [](const std::string& p) {
         std::string s = valid_state();
         s[4] = char(s[4] + 1);
         write_file(p, s);
     },
     "it was written by another version of the machine"},
    {"WrongSizeInItsHeader",
     [](const std::string& p) {
         std::string s = valid_state();
         s[8] = char(s[8] + 1);
         write_file(p, s);
     },
     "its header gives a different size"},
    {"OtherFrontendVersion",
     [](const std::string& p) {
         write_file(p, with_frontend_layout(front::kSharedLayout.size, uint16_t(front::kSharedLayout.version + 1)));
     },
     "its front-ends' block is laid out by another version"},
    {"OtherFrontendSize",
     [](const std::string& p) {
         write_file(p, with_frontend_layout(uint16_t(front::kSharedLayout.size + 8), front::kSharedLayout.version));
     },
     "its front-ends' block is laid out by another version"},
    {"NoFrontendLayout", [](const std::string& p) { write_file(p, with_frontend_layout(0, 0)); },
     "its front-ends' block is laid out by another version (version 0 of 0 bytes"},
    {"Directory", [](const std::string& p) { std::filesystem::create_directory(p); }, "it is not a regular file"},
    // A file on a disk can be shrunk under the PC: only a sealed memory file
    // is mapped. And a state is never opened by a name: a name could lead
    // anywhere (a link, a folder put in place of another) by the time it is
    // used.
    {"AFileThatCanBeShrunk", [](const std::string& p) { write_file(p, valid_state()); },
     "it can be shrunk under the PC"},
    {"NamedByAPath", [](const std::string& p) { write_file(p, valid_state()); },
     "it names no descriptors of a state handed down", false, true},
    // The folder keeps the PC's own hand-over copies: nobody else may write
    // there, not even where only owners may remove (as in /tmp).
    {"InAFolderOthersCanWrite", in_folder_of_mode(0707), "its directory can be written by others"},
    {"InAFolderTheGroupCanWrite", in_folder_of_mode(0770), "its directory can be written by others"},
    {"InAFolderLikeTmp", in_folder_of_mode(01777), "its directory can be written by others"},
    {"OfAnotherUser", given_to_another_user(false), "it belongs to another user", true},
    {"InAFolderOfAnotherUser", given_to_another_user(true), "its directory belongs to another user", true},
};

// GoogleTest finds this overload through the type's namespace and prints the title in place of the
// object's raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.title; }

class BadStateFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadStateFile, IsRefusedCleanly) {
    if (GetParam().as_root && geteuid() != 0) GTEST_SKIP() << "only root gives a file to another user";
    testing_pc::TempDir dir;
    std::string path = dir.file("state");
    GetParam().make(path);
    std::string before = read_file_or_missing(path);
    Launch l{"pc_probe", {"write", "x"}, "", dir.path(), {{"PC_STATE", path}}};
    std::string named = path;
    std::vector<std::string> handed_down;
    if (!GetParam().by_path) {
        named = dir.path();
        l.env["PC_STATE"] = std::to_string(kFirstHandedDown) + ":" + std::to_string(kFirstHandedDown + 1) + ":" + named;
        handed_down = {dir.path(), path};
    }
    Ran r = launch(l, handed_down);
    EXPECT_EQ(r.exit_code, pc::kExitBadState);
    EXPECT_NE(r.err.find("the machine state of " + named + " cannot be used: " + GetParam().why), std::string::npos)
        << r.err;
    EXPECT_EQ(r.dumps, "") << "the program never ran";
    EXPECT_EQ(read_file_or_missing(path), before);
}

INSTANTIATE_TEST_SUITE_P(SharedState, BadStateFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.title); });

// A live state file spoilt while its PC runs: the parent waits in system()
// while a host process changes the file, then a program of the PC starts. It
// is refused as a file it cannot use; the parent, where it uses the field
// afterwards, stops the same way; nothing reads or writes outside the state.
struct Mutation {
    // The title becomes part of the test's name, so it may hold only letters, digits and
    // underscores, and must be unique in its table.
    const char* title;
    const char* field;  // of state_poke
    const char* value;
    const char* why;
    // Chooses the expected ending: true if the spoilt field is one that the parent's keyb() uses
    // after system() returns, so that the parent stops too; false if the parent reads its key and
    // ends normally.
    bool met_by_the_parent;  // the parent reads a key afterwards
};

const Mutation kMutations[] = {
    {"KeyboardHead", "keyboard.head", "60000", "the keyboard buffer's head is 60000, outside 0 to 63", true},
    {"KeyboardCount", "keyboard.count", "65", "the keyboard buffer's count of keys is 65, outside 0 to 64", true},
    {"KeptMouseCount", "kept_mouse.count", "60000",
     "the count of mouse events kept for a waiting program is 60000, outside 0 to 128", false},
    {"DepthAtItsLargest", "depth", "2147483647", "the nesting of programs is 2147483647, outside 0 to 4194304", false},
    {"DepthBelowZero", "depth", "-1", "the nesting of programs is -1, outside 0 to 4194304", false},
    {"BatchDepthAtItsLargest", "batch_depth", "2147483647",
     "the nesting of batch files is 2147483647, outside 0 to 4194304", false},
    {"KeptLineCharacters", "kept.lines.last.original_bytes", "60000",
     "the byte count of a kept line's characters is 60000, outside 0 to 640", false},
    {"WritableByAll", "mode", "666", "others can write it", false},
    {"WritableByTheGroup", "mode", "620", "others can write it", false},
};

void PrintTo(const Mutation& m, std::ostream* os) { *os << m.title; }

class SpoiltStateFile : public ::testing::TestWithParam<Mutation> {};

TEST_P(SpoiltStateFile, IsRefusedCleanly) {
    const Mutation& m = GetParam();
    testing_pc::TempDir dir, runtime;
    // The XDG specification asks for mode 0700 on this directory; setting it here makes the test
    // independent of how TempDir creates it.
    chmod(runtime.path().c_str(), 0700);
    // A DOS line, so that it runs on this PC; state_poke then starts pc_probe.
    std::string spoil = std::string("state_poke ") + m.field + " " + m.value + " pc_probe write nie";
    // Three programs take part: the outer probe makes the state file and waits in system(),
    // state_poke changes one field, and the inner probe, started by state_poke, must refuse the
    // file. The script's one key is for the outer probe, which asks for it after system() returns.
    Ran r = launch({"pc_probe", {"system-key", spoil}, "key a\n", dir.path(),
                    {{"XDG_RUNTIME_DIR", runtime.path()}, {"PC_ROOT", dir.path()}}});
    // The line break after the reason pins the end of the message, so a longer number or
    // additional text would not match.
    EXPECT_NE(r.err.find(std::string("cannot be used: ") + m.why + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.dumps.find("nie"), std::string::npos) << "the program started on the spoilt file ran";
    if (m.met_by_the_parent) {
        EXPECT_EQ(r.exit_code, pc::kExitBadState) << r.err;
    } else {
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::vector<std::string> rows = final_rows(r);
        ASSERT_GE(rows.size(), 2u) << r.dumps;
        // The parent still writes to the shared screen after the refusal, and the key a (97) is
        // still in the script, which shows that the refused program consumed nothing.
        EXPECT_EQ(rows[0], "system=71 dir=\\");
        EXPECT_EQ(rows[1], "key=97");
    }
    // Holds for both endings: the parent removes its state file even when it stops because of that
    // file.
    EXPECT_TRUE(std::filesystem::is_empty(runtime.path())) << "the state file is left behind";
}

INSTANTIATE_TEST_SUITE_P(SharedState, SpoiltStateFile, ::testing::ValuesIn(kMutations),
                         [](const auto& info) { return std::string(info.param.title); });

// A process of the user changes the size of the live state while its PC
// runs: through the descriptor a program of the PC holds, or through its
// path in /proc. The state is sealed, so the change fails and the PC goes on.
// A state shrunk under it would end each of its programs with a bus error at
// its next use of a page past the end; one grown would be refused by every
// program started after.
TEST(SharedState, TheLiveStateCannotBeShrunkOrGrown) {
    const std::string whole = std::to_string(sizeof(pc::State));
    struct Case {
        const char* how;
        const char* verb;  // of state_poke
        std::string bytes;
    } cases[] = {
        {"emptied", "size", "0"},
        {"cut to its first page", "size", "4096"},
        {"emptied through its path in /proc", "path-size", "0"},
        {"grown", "size", std::to_string(2 * sizeof(pc::State))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        testing_pc::TempDir dir, runtime;
        chmod(runtime.path().c_str(), 0700);
        std::string line = std::string("state_poke ") + c.verb + " " + c.bytes + " pc_probe write danach";
        Ran r = launch({"pc_probe", {"system-key", line}, "key a\n", dir.path(),
                        {{"XDG_RUNTIME_DIR", runtime.path()}, {"PC_ROOT", dir.path()}}});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("state_poke: ") + c.verb + " " + c.bytes + ": Operation not permitted"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(std::filesystem::is_empty(runtime.path())) << "the state folder is left behind";
        std::vector<std::string> rows = final_rows(r);
        if (rows.size() < 2) {
            ADD_FAILURE() << "no screen at the end: " << r.dumps;
            continue;
        }
        EXPECT_EQ(rows[0], "system=1 dir=\\");
        EXPECT_EQ(rows[1], "key=97");
    }
}

struct Lines {
    std::string path, mode, depth;
};

Lines read_lines(const std::string& file) {
    std::istringstream in(read_file(file));
    Lines l;
    std::getline(in, l.path);
    std::getline(in, l.mode);
    std::getline(in, l.depth);
    return l;
}

TEST(SharedState, TheFirstProgramMakesAPrivateFileAndRemovesItOnEveryWayOut) {
    struct Case {
        const char* how;
        std::string program;
        std::vector<std::string> args;
        int exit_code;
        const char* depth;
    } cases[] = {
        {"ends", "pc_probe", {"state", "OUT"}, 0, "1"},
        {"stops at the script's end", "pc_probe", {"state", "OUT", "wait"}, front::kExitScriptEnd, "1"},
        {"is ended by a signal", "pc_probe", {"state", "OUT", "signal"}, 128 + SIGTERM, "1"},
        {"starts another", "command", {"/C", "pc_probe state OUT"}, 0, "2"},
    };
    for (const Case& c : cases) {
        testing_pc::TempDir dir, runtime;
        chmod(runtime.path().c_str(), 0700);
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            for (size_t at; (at = a.find("OUT")) != std::string::npos;) a.replace(at, 3, dir.file("out"));
        Ran r = launch({c.program, args, "", dir.path(), {{"XDG_RUNTIME_DIR", runtime.path()}}});
        EXPECT_EQ(r.exit_code, c.exit_code) << c.how << r.err;
        Lines l = read_lines(dir.file("out"));
        EXPECT_EQ(l.path.rfind(runtime.path() + "/pc-state-", 0), 0u) << c.how << ": " << l.path;
        EXPECT_EQ(l.mode, "600") << c.how;
        EXPECT_EQ(l.depth, c.depth) << c.how;
        EXPECT_FALSE(std::filesystem::exists(l.path)) << c.how << ": the state folder is left behind";
        EXPECT_TRUE(std::filesystem::is_empty(runtime.path())) << c.how << ": something is left behind";
    }
}

// The state's descriptors go to the programs of the PC alone: a host command
// (here one a joined interpreter starts) holds neither the state nor its
// folder, whatever it runs as.
TEST(SharedState, AHostCommandHoldsNoneOfTheStatesDescriptors) {
    testing_pc::TempDir dir, runtime;
    chmod(runtime.path().c_str(), 0700);
    Ran r = launch({"pc_probe", {"system", "ls -l /proc/self/fd/ > fds.txt; true"}, "", dir.path(),
                    {{"XDG_RUNTIME_DIR", runtime.path()}, {"PC_ROOT", dir.path()}}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string fds = dir.read("fds.txt");
    EXPECT_NE(fds.find("/proc/"), std::string::npos) << "ls listed nothing: " << fds;
    EXPECT_EQ(fds.find("pc-state"), std::string::npos) << fds;
}

// The state folder of a program killed outright stays behind; the next PC
// to start in the same directory removes it.
TEST(SharedState, AFileLeftByAProgramKilledOutrightIsRemovedByTheNextStart) {
    testing_pc::TempDir dir, runtime;
    chmod(runtime.path().c_str(), 0700);
    std::string killed = "\"" + testing_pc::program_path("pc_probe") + "\" state killed wait & p=$!; " +
                         "for i in $(seq 500); do [ -s killed ] && break; sleep 0.01; done; kill -9 $p; wait $p";
    Ran first = launch({"/bin/sh", {"-c", killed}, "wait 2000000000\n", dir.path(), {{"XDG_RUNTIME_DIR", runtime.path()}}});
    EXPECT_EQ(first.exit_code, 128 + SIGKILL) << first.err;
    std::string left = read_lines(dir.file("killed")).path;
    ASSERT_EQ(std::filesystem::path(left).parent_path(), runtime.path()) << left;
    ASSERT_TRUE(std::filesystem::exists(left + "/creator")) << "no folder was left to remove: " << left;
    Ran next = launch({"pc_probe", {"state", dir.file("next")}, "", dir.path(), {{"XDG_RUNTIME_DIR", runtime.path()}}});
    EXPECT_EQ(next.exit_code, 0) << next.err;
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::is_empty(runtime.path())) << "the next start's folder is left behind";
}

// A process that has ended; `waited_for` false leaves it for its parent to see.
pc::ProcessIdentity ended_process(bool waited_for, pid_t& pid) {
    int report[2];
    if (pipe(report) != 0) return {};
    pid = fork();
    if (pid == 0) {
        pc::ProcessIdentity me = pc::this_process();
        // _Exit skips the exit handlers and the flushing of buffers that the child inherited from
        // the test process, which would otherwise run or be written twice.
        std::_Exit(write(report[1], &me, sizeof me) == ssize_t(sizeof me) ? 0 : 1);
    }
    pc::ProcessIdentity id{};
    if (read(report[0], &id, sizeof id) != ssize_t(sizeof id)) id = {};
    close(report[0]);
    close(report[1]);
    siginfo_t info;
    // Both forms block until the child has ended. WNOWAIT leaves it as a zombie, whose pid is
    // still taken, so the caller must collect it later with waitpid.
    waitid(P_PID, id_t(pid), &info, waited_for ? WEXITED : WEXITED | WNOWAIT);
    return id;
}

// A state file as a PC of `version` leaves it, naming `creator`; or only its
// header, the record a state folder keeps of its creator.
void plant(const std::string& path, const pc::ProcessIdentity& creator, uint32_t version = pc::kStateVersion,
           bool header_alone = false) {
    std::string s = valid_state();
    pc::StateHeader head;
    std::memcpy(&head, s.data(), sizeof head);
    head.version = version;
    head.creator = creator;
    std::memcpy(s.data(), &head, sizeof head);
    write_file(path, header_alone ? s.substr(0, sizeof head) : s);
}

// A state folder as this machine leaves it, its record naming `creator`;
// with `older` as older machines left it, the whole state in it as `state`.
void plant_folder(const std::string& path, const pc::ProcessIdentity& creator, bool older = false) {
    std::filesystem::create_directory(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    write_file(path + "/started", "");
    plant(path + (older ? "/state" : "/creator"), creator, pc::kStateVersion, !older);
}

TEST(SharedState, AStartRemovesTheFilesOfThisUsersEndedCreatorsOnly) {
    testing_pc::TempDir dir, runtime, elsewhere;
    chmod(runtime.path().c_str(), 0700);
    pid_t ended_pid = 0, unseen_pid = 0;
    const pc::ProcessIdentity ended = ended_process(true, ended_pid);
    const pc::ProcessIdentity unseen = ended_process(false, unseen_pid);
    ASSERT_GT(ended.pid, 0);
    ASSERT_GT(unseen.pid, 0);
    const pc::ProcessIdentity alive = pc::this_process();
    ASSERT_NE(alive.start_ticks, 0u) << "the host tells no start times";
    pc::ProcessIdentity pid_given_again = alive, other_namespace = ended, none{};
    ++pid_given_again.start_ticks;
    ++other_namespace.pid_namespace;
    struct Case {
        const char* title;
        std::string name;
        std::function<void(const std::string& path)> make;
        bool removed;
    } cases[] = {
        {"its creator ended", "pc-state-ended1", [&](const std::string& p) { plant(p, ended); }, true},
        {"a folder whose creator ended", "pc-state-endedF", [&](const std::string& p) { plant_folder(p, ended); }, true},
        {"a folder whose creator runs", "pc-state-aliveF", [&](const std::string& p) { plant_folder(p, alive); },
         false},
        {"a folder an older machine left, its creator ended", "pc-state-olderF",
         [&](const std::string& p) { plant_folder(p, ended, true); }, true},
        {"its creator ended, not yet waited for", "pc-state-unseen", [&](const std::string& p) { plant(p, unseen); },
         true},
        {"its creator's pid was given again", "pc-state-reused", [&](const std::string& p) { plant(p, pid_given_again); },
         true},
        {"its creator runs", "pc-state-alive1", [&](const std::string& p) { plant(p, alive); }, false},
        {"its creator is of another pid namespace", "pc-state-othrns",
         [&](const std::string& p) { plant(p, other_namespace); }, false},
        {"it names no creator yet", "pc-state-nonyet", [&](const std::string& p) { plant(p, none); }, false},
        {"it is of a version that names no creator", "pc-state-olderv",
         [&](const std::string& p) { plant(p, ended, pc::kFirstVersionWithCreator - 1); }, false},
        {"its name is not a state file's", "pc-state-ended1-MENU2.BAT", [&](const std::string& p) { plant(p, ended); },
         false},
        {"it is a link", "pc-state-link01",
         [&](const std::string& p) {
             plant(elsewhere.file("target"), ended);
             std::filesystem::create_symlink(elsewhere.file("target"), p);
         },
         false},
        {"it belongs to another user", "pc-state-others",
         [&](const std::string& p) {
             plant(p, ended);
             if (chown(p.c_str(), 65534, 65534) != 0) std::filesystem::remove(p);  // only root can make one
         },
         false},
    };
    for (const Case& c : cases) c.make(runtime.file(c.name));
    std::map<std::string, bool> planted;
    for (const Case& c : cases) planted[c.name] = std::filesystem::exists(std::filesystem::symlink_status(runtime.file(c.name)));
    Ran r = launch({"pc_probe", {"state", dir.file("out")}, "", dir.path(), {{"XDG_RUNTIME_DIR", runtime.path()}}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    for (const Case& c : cases) {
        if (!planted[c.name]) continue;
        bool there = std::filesystem::exists(std::filesystem::symlink_status(runtime.file(c.name)));
        EXPECT_EQ(there, !c.removed) << c.title;
    }
    EXPECT_TRUE(std::filesystem::exists(elsewhere.file("target"))) << "a link was followed";
    waitpid(unseen_pid, nullptr, 0);
}

// What the menu asks of the interpreter: "del menu_opt.dat" on the restart
// and "type menu.hlp |more" for the help, with DOS's case rules.
Ran probe_system(const testing_pc::TempDir& dir, const std::string& line, const std::string& script,
                 std::map<std::string, std::string> env = {}) {
    // PC_ROOT is set last and overrides an entry of that name in env; other entries, such as
    // COMSPEC, pass through unchanged.
    env["PC_ROOT"] = dir.path();
    return launch({"pc_probe", {"system", line}, script, dir.path(), env});
}

TEST(SystemCall, DelMenuOptDat) {
    testing_pc::TempDir dir;
    dir.write("MENU_OPT.DAT", "1\r\n");
    Ran r = probe_system(dir, "del menu_opt.dat", "");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(final_rows(r)[0], "system=0 dir=\\");
    EXPECT_FALSE(std::filesystem::exists(dir.file("MENU_OPT.DAT")));
}

TEST(SystemCall, TypeMenuHlpPagesOneScreenAtATime) {
    testing_pc::TempDir dir;
    dir.write("MENU.HLP", numbered(50));
    Ran r = probe_system(dir, "type menu.hlp |more", "dump page 1\nkey Space\ndump page 2\nkey Enter\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    for (int page = 1; page <= 2; ++page) {
        std::vector<std::string> rows = rows_of(screen_labelled(r.dumps, "page " + std::to_string(page)));
        ASSERT_EQ(rows.size(), 25u) << r.dumps;
        for (int i = 0; i < 24; ++i) EXPECT_EQ(rows[size_t(i)], "Zeile " + std::to_string((page - 1) * 24 + i + 1));
        EXPECT_EQ(rows[24], "-- More --");
    }
    std::vector<std::string> rows = final_rows(r);
    EXPECT_EQ(rows[21], "Zeile 49");
    EXPECT_EQ(rows[22], "Zeile 50");
    EXPECT_EQ(rows[23], "system=0 dir=\\");
}

TEST(SystemCall, TypeMenuHlpWithoutKeysLeftDoesNotWait) {
    testing_pc::TempDir dir;
    dir.write("menu.hlp", numbered(50));
    // The case is the reverse of the test above: capitals in the command, small letters in the
    // file's name. Exit code 0 instead of kExitScriptEnd shows that the pager did not stop the PC
    // for want of a key.
    Ran r = probe_system(dir, "TYPE MENU.HLP |MORE", "");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> rows = final_rows(r);
    EXPECT_EQ(rows[22], "Zeile 50");
    EXPECT_EQ(rows[23], "system=0 dir=\\");
}

TEST(SystemCall, TheCurrentDirectoryIsTheMachines) {
    testing_pc::TempDir dir;
    std::filesystem::create_directory(dir.file("Sub"));
    Ran r = probe_system(dir, "cd sub", "");
    // The interpreter has ended by the time the probe asks, so the new directory must have been
    // kept in the shared machine. It is reported as the host spells it, "Sub", not as typed.
    EXPECT_EQ(final_rows(r)[0], "system=0 dir=\\Sub");
}

TEST(SystemCall, WithoutAnInterpreter) {
    testing_pc::TempDir dir;
    Ran r = probe_system(dir, "del x", "", {{"COMSPEC", dir.file("fehlt")}});
    // COMSPEC names a file that was never created. system() reports this as -1 and returns, so the
    // caller goes on and can still write its directory.
    EXPECT_EQ(final_rows(r)[0], "system=-1 dir=\\");
}

}  // namespace
