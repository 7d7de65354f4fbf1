// The command's pseudo-terminal seen from the PC's side: the end the terminal
// reports is final, however often the PC looks at the command's unread input
// meanwhile, so what the command wrote just before it ended is read whole.
#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <string>

#include "vt/pty_child.h"

namespace {

// The test and the commands it starts share one CPU while it lives: the PC's
// looks and a command's end then interleave as on a busy machine.
class OnOneCpu {
public:
    OnOneCpu() {
        CPU_ZERO(&before_);
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OnOneCpu() { sched_setaffinity(0, sizeof before_, &before_); }

private:
    cpu_set_t before_;
};

TEST(PtyChild, TheEndTheTerminalReportsIsFinalThoughThePcLooksAtTheInputAllTheTime) {
    OnOneCpu pinned;
    const std::string message = "sh: 1: del: not found";
    for (int run = 0; run < 200; ++run) {
        vt::PtyChild child("touch /dev/null; printf '" + message + "\\n' >&2; exit 127", 25, 80,
                           {"PATH=/usr/bin:/bin"});
        ASSERT_TRUE(child.started());
        std::string out;
        char buffer[4096];
        bool reported_end = false, ended = false;
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Read while the command runs, and after its end until the terminal
        // reports its end once more.
        for (;;) {
            child.input_unread();
            long n = child.read_some(buffer, sizeof buffer);
            if (n > 0) {
                ASSERT_FALSE(reported_end) << "run " << run << ": output came after the terminal reported its end";
                out.append(buffer, size_t(n));
            }
            if (n < 0 && ended) break;
            reported_end = reported_end || n < 0;
            ended = ended || child.ended();
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the terminal never reported its end";
        }
        EXPECT_EQ(child.exit_code(), 127);
        ASSERT_NE(out.find(message), std::string::npos) << "run " << run << " read only: " << out;
    }
}

}  // namespace
