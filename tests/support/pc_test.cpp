/*
 * Runs the code under test in two ways: in the test process on an emulated PC fed from a queue of
 * replay steps, or as a forked program binary. In the first, power() installs the queue as the
 * front-end and resets the machine, and each pump() then hands over at most one key or mouse step.
 * In the second, the script and the screen dumps pass through files in a temporary directory that
 * lives until the result is read.
 */
#include "tests/support/pc_test.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/power_on.h"
#include "pc/hardware/video.h"
#include "tests/support/files.h"

namespace testing_pc {

void StepFrontend::add(const std::string& script) {
    std::vector<front::Step> parsed;
    std::string error;
    if (!front::parse_script(script, parsed, error)) {
        ADD_FAILURE() << "bad test script: " << error;
        return;
    }
    steps_.insert(steps_.end(), parsed.begin(), parsed.end());
}

void StepFrontend::pump(bool) {
    ++pumps;
    // While a key or mouse event is still unread nothing is fed, and neither the wait count nor
    // the idle count moves.
    if (pc::key_waiting() || pc::mouse_event_pending()) return;
    if (pending_polls_ > 0) {
        --pending_polls_;
        return;
    }
    while (!steps_.empty()) {
        front::Step s = steps_.front();
        steps_.pop_front();
        switch (s.kind) {
            case front::Step::dump: continue;
            case front::Step::key: pc::key_push(s.code.ch, s.code.scan); break;
            case front::Step::move: pc::mouse_move_to_cell(s.row, s.col); break;
            case front::Step::press: pc::mouse_button(s.button, true); break;
            case front::Step::release: pc::mouse_button(s.button, false); break;
            // With polls at 10, the next ten pumps that find no input unread only count down, and
            // the one after them takes the next step.
            case front::Step::wait: pending_polls_ = uint32_t(s.polls); break;
        }
        idle_pumps = 0;
        return;
    }
    // Only a step taken resets the count, so with the default limit the 10001st idle pump since
    // then throws out of the polling code.
    if (++idle_pumps > max_idle_pumps) throw OutOfInput{};
}

void PcTest::power(const pc::Options& o) {
    input = StepFrontend{};
    pc::set_frontend(&input);
    pc::reset_machine(o);
}

// A cell is two bytes, character then attribute: row 1, column 2 has its character at (80 + 2) * 2
// = 164 and its attribute at 165.
uint8_t PcTest::ch(int row, int col) const { return pc::active_page()[(row * 80 + col) * 2]; }
uint8_t PcTest::attr(int row, int col) const { return pc::active_page()[(row * 80 + col) * 2 + 1]; }

std::string PcTest::row_text(int row, int col, int len) const {
    std::string s;
    for (int c = col; c < col + len && c < 80; ++c) s += char(ch(row, c));
    return s;
}

TempDir::TempDir() {
    // A name DOS can hold as it is (8.3 letters and digits), so that DOS paths
    // through it are the host path with backslashes.
    char tmpl[] = "/tmp/mtXXXXXX";
    char* made = mkdtemp(tmpl);
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With the error_code a failed removal is ignored; without it the call could throw out of a
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const { write_file(file(name), content); }

std::string TempDir::read(const std::string& name) const { return read_file(file(name)); }

std::string program_path(const std::string& name) { return std::string(MENU_BIN_DIR) + "/" + name; }

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& script, const std::string& cwd,
                      const std::vector<std::string>& env) {
    TempDir io;
    io.write("script", script);
    std::string dump = io.file("dump");
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) std::_Exit(125);
        setenv("PC_SCRIPT", io.file("script").c_str(), 1);
        setenv("PC_DUMP", dump.c_str(), 1);
        // putenv keeps the pointer it gets, hence the copy. Coming after the two setenv calls, an
        // entry of env can replace them.
        for (const std::string& e : env) putenv(strdup(e.c_str()));
        std::vector<char*> argv;
        std::string path = program.find('/') == std::string::npos ? program_path(program) : program;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // _Exit skips destructors, so a child that could not start the program leaves the parent's
        // io directory in place.
        std::_Exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    // Death by a signal is reported as a shell does: SIGABRT, 6, gives 134.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.dumps = io.read("dump");
    return r;
}

void expect_golden(const std::string& name, const std::string& actual) {
    std::string path = std::string(MENU_SOURCE_DIR) + "/tests/" + name;
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update && *update == '1') {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        write_file(path, actual);
        return;
    }
    ASSERT_TRUE(std::ifstream(path)) << "no golden file " << path << " (UPDATE_GOLDEN=1 writes it)";
    EXPECT_EQ(read_file(path), actual) << "golden file " << path;
}

}  // namespace testing_pc
