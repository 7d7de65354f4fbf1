/*
 * Runs pc_hello under a replay script and checks its exit status and dumped screens, once with a
 * script that lets the program end by itself and once with one that runs out first.
 */
#include "front/replay.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

TEST(ReplayEndToEnd, ProgramScreenAndExitCode) {
    TempDir dir;
    RunResult r = run_program("pc_hello", {}, "text A\nkey F1\ndump typed\nkey Esc\n", dir.path());
    EXPECT_EQ(r.exit_code, 3);
    expect_golden("front/golden/hello_exit.txt", last_screen(r.dumps));
    EXPECT_NE(r.dumps.find("=== screen 1 typed ==="), std::string::npos);
}

TEST(ReplayEndToEnd, ScriptRunningOutStopsTheProgramWithItsOwnStatus) {
    TempDir dir;
    RunResult r = run_program("pc_hello", {}, "text B\n", dir.path());
    EXPECT_EQ(r.exit_code, front::kExitScriptEnd);
    std::string screen = last_screen(r.dumps);
    EXPECT_NE(screen.find("script end"), std::string::npos);
    // 66 is the code of the B that the script typed.
    EXPECT_NE(screen.find("    66"), std::string::npos);
}
