// The DOS runtime in DOSBox: the same check program on both machines must see
// the same; what only DOS has (static destructors, EXEC, AssHand called by a
// driver) is checked on its own.
#include <gtest/gtest.h>

#include <string>

#include "tests/dos/dosbox.h"

namespace {

using testing_pc::TempDir;

const char kLines[] = "eins\r\nzwei\nlange Zeile\r\nlone\rcr\r\n\x1a" "nach";
const char kKeys[] = "key a Down F1 Esc\n";

TEST(DosRuntime, ReportsTheSameAsTheEmulatedPc) {
    REQUIRE_DOSBOX();
    TempDir pc;
    pc.write("LINES.TXT", kLines);
    testing_pc::RunResult emulated = testing_pc::run_program("dos_rtcheck", {"eins", "zwei"}, kKeys, pc.path());
    EXPECT_EQ(emulated.exit_code, 7);

    dosbox::Machine dos;
    dos.write("LINES.TXT", kLines);
    dos.install("RTCHECK.COM");
    dos.keys(kKeys);
    ASSERT_TRUE(dos.run(dosbox::with({"keys keys.dat", "rtcheck eins zwei"}, dosbox::record_exit("CODE.TXT")))) << dos.log();
    EXPECT_EQ(dos.read("CODE.TXT"), "7\r\n");

    std::string report = dos.read("REPORT.TXT");
    EXPECT_EQ(report, pc.read("REPORT.TXT"));
    // Both machines could be wrong alike: the points that matter most.
    for (const char* expected :
         {"argc: 3\r\narg: eins\r\narg: zwei\r\n", "line: eins|\r\nat: 6\r\nline: zwei|\r\nat: 11\r\n",
          "line: lone^cr\r\nat: 31\r\nline: |\r\nat: 33\r\nafter end: 1\r\n", "size: 38\r\n",
          "told: 24\r\ntold after: 1284\r\nclose: 0\r\n", "remove: 0\r\nremove missing: -1\r\n",
          "cleared: 1\r\ncursor col: 4\r\ncursor row: 2\r\ncursor col kept: 4\r\n",
          "key: 97\r\nkey: 0\r\nkey: 80\r\nkey: 0\r\nkey: 59\r\nkey: 27\r\nno key waiting: 0\r\n",
          "blocks apart: 1\r\ncontents kept: 1\r\nfreed space reused: 1\r\n", "constructed: 1\r\n"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\nin\n" << report;

    std::string written = "@echo off\r\nzwei Zeilen\r\n";
    for (int i = 0; i < 30; ++i) written += "0123456789012345678901234567890123456789\r\n";
    EXPECT_EQ(dos.read("WRITTEN.TXT"), written);
    EXPECT_EQ(pc.read("WRITTEN.TXT"), written);
}

TEST(DosRuntime, ExitRunsRoutinesThenDestructorsThenFlushesStreams) {
    REQUIRE_DOSBOX();
    dosbox::Machine dos;
    dos.write("LINES.TXT", kLines);
    dos.install("RTCHECK.COM");
    dos.keys(kKeys);
    ASSERT_TRUE(dos.run({"keys keys.dat", "rtcheck"})) << dos.log();
    // The last registered routine first; the stream was never closed.
    EXPECT_EQ(dos.read("EXIT.TXT"), "second registered\r\nfirst registered\r\nstatic destructor\r\n");
}

TEST(DosRuntime, SystemRunsTheCommandInterpreterAfterTheBlockShrank) {
    REQUIRE_DOSBOX();
    dosbox::Machine dos;
    dos.write("LINES.TXT", kLines);
    dos.install("RTCHECK.COM");
    dos.keys(kKeys);
    ASSERT_TRUE(dos.run({"keys keys.dat", "rtcheck system"})) << dos.log();
    // DOSBox's COMMAND /C ends with 0; a line longer than a command tail
    // holds is refused instead of cut.
    EXPECT_EQ(dos.read("SYSTEM.TXT"), "echo: 0\r\ntoo long: -1\r\n");
    EXPECT_EQ(dos.read("SYSOUT.TXT"), "hallo\r\n");
}

TEST(DosRuntime, AssHandKeepsTheDriversRegistersAndStack) {
    REQUIRE_DOSBOX();
    dosbox::Machine dos;
    dos.install("ASSCHECK.COM");
    ASSERT_TRUE(dos.run({"asscheck"})) << dos.log();
    EXPECT_EQ(dos.read("ASSHAND.TXT"),
              "driver segment: 1\r\nmouinit: 1\r\nbusy before: 0\r\narea before: 255\r\n"
              // left press with movement into area 0 at column 7, row 12
              "registers kept: 1\r\ndriver stack untouched: 1\r\n"
              "mouevent: 19\r\nmoucol: 7\r\nmourow: 12\r\narea: 0\r\nbusy after: 0\r\n"
              // dropped while busy
              "registers kept: 1\r\ndriver stack untouched: 1\r\n"
              "mouevent while busy: 19\r\nmoucol while busy: 7\r\n"
              // left release at column 70, row 2: no area
              "registers kept: 1\r\ndriver stack untouched: 1\r\n"
              "mouevent released: 20\r\nmoucol released: 70\r\nmourow released: 2\r\narea released: 255\r\n");
}

TEST(DosRuntime, KeysBeyondFifteenGoThroughTheEnlargedBuffer) {
    REQUIRE_DOSBOX();
    dosbox::Machine dos;
    dos.install("KEYLOG.COM");
    // 40 keys and more: the BIOS's own buffer holds 15.
    dos.keys("text abcdefghijklmnopqrstuvwxyz0123456789\nkey Down F1 Alt+X Esc\n");
    ASSERT_TRUE(dos.run({"keys keys.dat", "keylog"})) << dos.log();
    std::string expected;
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) expected += std::to_string(int(c)) + "\r\n";
    expected += "20480\r\n15104\r\n11520\r\n27\r\n";
    EXPECT_EQ(dos.read("KEYLOG.TXT"), expected);
}

TEST(DosRuntime, ScreenMatchesTheEmulatedPc) {
    REQUIRE_DOSBOX();
    // The PC's own small test program, built for both machines.
    const char script[] = "dump\nkey a\ndump\nkey Esc\n";
    TempDir pc;
    testing_pc::RunResult emulated = testing_pc::run_program("pc_hello", {}, script, pc.path());
    EXPECT_EQ(emulated.exit_code, 3);
    std::vector<std::string> want = dosbox::comparable_dumps(emulated.dumps);

    dosbox::Machine dos;
    dos.install("PCHELLO.COM");
    dos.keys(script);
    ASSERT_TRUE(dos.run({"screen /r", "keys keys.dat", "pchello"})) << dos.log();
    std::vector<dosbox::Screen> got = dos.screens();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_GE(want.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(got[i].valid);
        EXPECT_EQ(dosbox::comparable(got[i]), want[i]) << "screen " << i + 1;
    }
}

}  // namespace
