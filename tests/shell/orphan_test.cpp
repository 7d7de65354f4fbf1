// An interpreter whose parent has ended (the watch it was given has hung up)
// runs no line at all, whatever the line would run: it ends as on a hang-up.
// The same line with the parent still there runs, so the fixture shows it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/shell/shell_runner.h"
#include "tests/support/pc_test.h"

using shell_test::launch;

namespace {

TEST(AnInterpreterWhoseParentIsGone, RunsNoLine) {
    struct Line {
        const char* what;
        const char* text;
    } lines[] = {{"an internal command", "echo x>RAN.TXT"},
                 {"a batch file", "run"},
                 {"a host command", "touch RAN.TXT"},
                 {"a shell line", "touch RAN.TXT && true"},
                 {"a program of the PC", "zeigpfad >RAN.TXT"}};
    for (const Line& line : lines) {
        for (bool parent_there : {true, false}) {
            SCOPED_TRACE(std::string(line.what) + (parent_there ? ", the parent there" : ", the parent gone"));
            testing_pc::TempDir home;
            home.write("RUN.BAT", "echo x>RAN.TXT\r\n");
            int watch[2];
            ASSERT_EQ(pipe(watch), 0);
            if (!parent_there) close(watch[1]);
            shell_test::Ran r = launch({"command", {"/C", line.text}, "", home.path(),
                                        {{"PC_PARENT_FD", std::to_string(watch[0])}, {"PC_ROOT", home.path()}}});
            close(watch[0]);
            if (parent_there) close(watch[1]);
            bool ran = std::ifstream(home.file("RAN.TXT")).good();
            EXPECT_EQ(ran, parent_there);
            if (!parent_there) {
                EXPECT_EQ(r.exit_code, 128 + SIGHUP) << r.err;
            }
        }
    }
}

}  // namespace
