// A shell line that fails at once, run again and again as the menu's users
// and the tests do: the shell's message reaches the PC screen every time,
// though the command's end comes right behind it.
#include <string>
#include <vector>

#include "tests/shell/shell_runner.h"
#include "tests/support/screen_dump.h"

using namespace shell_test;

namespace {

TEST(QuickEnd, AFastFailingCommandsMessageIsOnEveryScreen) {
    constexpr int kRuns = 200, kTogether = 4;  // four at a time, as on a busy machine
    std::vector<testing_pc::TempDir> homes(kTogether);
    int missing = 0, wrong_status = 0;
    std::string first_missing;
    for (int done = 0; done < kRuns; done += kTogether) {
        std::vector<Launch> launches;
        for (const testing_pc::TempDir& home : homes)
            launches.push_back({"command", {"/C", "del $(touch pwned)"}, "", home.path(), {{"PC_ROOT", home.path()}}});
        for (const Ran& r : launch_together(launches)) {
            wrong_status += r.exit_code != 127;
            std::vector<std::string> rows = rows_of(testing_pc::last_screen(r.dumps));
            if (!rows.empty() && rows[0].find("del: not found") != std::string::npos) continue;
            if (missing++ == 0) first_missing = r.dumps + r.err;
        }
    }
    EXPECT_EQ(wrong_status, 0) << "runs of " << kRuns << " without exit status 127";
    EXPECT_EQ(missing, 0) << "screens of " << kRuns << " without the message; the first:\n" << first_missing;
}

}  // namespace
