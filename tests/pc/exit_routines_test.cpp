// Exit routines run last-registered-first, whether the program calls exit or
// returns from dosmain; a program stopped at the end of its script runs none.
#include "front/replay.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

TEST(ExitRoutines, RunLastRegisteredFirst) {
    struct Case { const char* arg; int code; const char* label; const char* row0; } cases[] = {
        {"exit", 5, "exit 5", "CBA "},
        {"return", 4, "exit 4", "CBA "},
        {"wait", front::kExitScriptEnd, "script end", "    "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        RunResult r = run_program("pc_exit_order", {c.arg}, "", dir.path());
        EXPECT_EQ(r.exit_code, c.code) << c.arg;
        std::string screen = last_screen(r.dumps);
        EXPECT_NE(screen.find(c.label), std::string::npos) << screen;
        size_t first_row = screen.find('\n') + 1;
        EXPECT_EQ(screen.substr(first_row, 4), c.row0) << c.arg;
    }
}
