// Host commands on the PC screen of a program run by the replay front-end:
// keys from the script reach the command, a full-screen program is used and
// left by keys, the script's end stops a command that waits for a key but not
// one that is busy.
#include <chrono>

#include "tests/support/pc_test.h"

namespace {

using testing_pc::run_program;

// Row `row` of the dump's screen labelled `label`, trailing blanks removed.
std::string dump_row(const std::string& dumps, const std::string& label, int row) {
    size_t at = dumps.find(" " + label + " ===\n");
    if (at == std::string::npos) return "<no screen " + label + ">";
    at = dumps.find('\n', at) + 1;
    for (int r = 0; r < row; ++r) at = dumps.find('\n', at) + 1;
    std::string line = dumps.substr(at, dumps.find('\n', at) - at);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

class ReplayHost : public ::testing::Test {
protected:
    testing_pc::RunResult run(const std::string& line, const std::string& script) {
        return run_program("pc_hostcmd", {line}, script, dir.path(), {"LESS=", "LESSHISTFILE=-"});
    }
    testing_pc::TempDir dir;
};

TEST_F(ReplayHost, KeysFromTheScriptReachTheCommand) {
    auto r = run("read -r x; printf '<%s>' \"$x\"", "text abc\nkey Enter\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(dump_row(r.dumps, "exit 0", 1), "<abc>");
}

TEST_F(ReplayHost, AFullScreenProgramIsPagedAndLeftByKeys) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "Zeile " + std::to_string(i) + "\n";
    dir.write("text.txt", text);
    auto r = run("less text.txt", "dump start\nkey Space\ndump weiter\nkey q\n");
    EXPECT_EQ(r.exit_code, 0) << r.dumps;
    EXPECT_EQ(dump_row(r.dumps, "start", 0), "Zeile 1");
    EXPECT_EQ(dump_row(r.dumps, "start", 23), "Zeile 24");
    EXPECT_EQ(dump_row(r.dumps, "weiter", 0), "Zeile 25");
    // Leaving the program gives back the screen as it was before: blank.
    EXPECT_EQ(dump_row(r.dumps, "exit 0", 0), "");
}

TEST_F(ReplayHost, TheScriptsEndStopsACommandWaitingForAKey) {
    auto start = std::chrono::steady_clock::now();
    auto r = run("printf frage; read -r x", "");
    EXPECT_EQ(r.exit_code, 86);
    EXPECT_EQ(dump_row(r.dumps, "script end", 0), "frage");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(ReplayHost, TheScriptsEndDoesNotStopABusyCommand) {
    auto r = run("sleep 0.4; printf fertig; exit 4", "");
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(dump_row(r.dumps, "exit 4", 0), "fertig");
}

}  // namespace
