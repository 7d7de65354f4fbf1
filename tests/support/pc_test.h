// Test support: a switched-on emulated PC in the test process, fed by a list of
// replay steps, and a runner that starts a real program binary with a script.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "front/replay.h"
#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "tests/support/screen_dump.h"

namespace testing_pc {

// Feeds replay steps one at a time, as the replay front-end does; running out
// of input is a test failure instead of the end of the process.
class StepFrontend : public pc::Frontend {
public:
    void add(const std::string& script);
    void pump(bool may_idle) override;
    void finish(int code) override { finished_code = code; }
    int pumps = 0;
    int idle_pumps = 0;
    int finished_code = -1;
    int max_idle_pumps = 10000;

private:
    std::deque<front::Step> steps_;
    uint32_t pending_polls_ = 0;
};

struct OutOfInput {};

// A PC switched on for each test, colour adapter and mouse driver unless the
// test's options say otherwise.
class PcTest : public ::testing::Test {
protected:
    void SetUp() override { power(pc::Options{}); }
    void TearDown() override { pc::set_frontend(nullptr); }
    void power(const pc::Options& o);
    std::string row_text(int row, int col = 0, int len = 80) const;
    uint8_t attr(int row, int col) const;
    uint8_t ch(int row, int col) const;
    StepFrontend input;
};

// A temporary directory, removed with its contents at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

struct RunResult {
    int exit_code = -1;
    std::string dumps;  // every screen the program's replay wrote
};

// Runs a program binary of the build on the emulated PC with a replay script.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& script, const std::string& cwd,
                      const std::vector<std::string>& env = {});
// The path of a program built into the build's bin folder.
std::string program_path(const std::string& name);

// Compares `actual` with the golden file tests/<name>; UPDATE_GOLDEN=1
// rewrites the file instead.
void expect_golden(const std::string& name, const std::string& actual);

}  // namespace testing_pc
