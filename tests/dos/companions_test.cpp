// halteda and zeigpfad as .COM files in DOSBox, after the commands of a batch
// file as MENU2.BAT runs them.
#include <gtest/gtest.h>

#include <string>

#include "tests/dos/dosbox.h"

namespace {

using dosbox::record_exit;
using dosbox::with;

const char kPauseLine1[] = "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du";
// The literal is split after \x81 because a hex escape takes in every hex digit that follows, and
// the "c" of "cken" is one. The other two escapes are followed by a blank and an "r", which end
// them.
const char kPauseLine2[] = "nur eine (Maus-)Taste zu dr\x81" "cken, und Dein Men\x81 ist wieder f\x81r Dich da.";

// Fills up to the 80 columns that row_text returns, so a comparison also proves that the rest of
// the row is blank.
std::string padded(std::string s) {
    s.resize(80, ' ');
    return s;
}

// One run of the batch file: `commands` come before halteda, and `pauses` decides which keys are
// stuffed and whether a screen is expected.
struct PauseCase {
    const char* name;
    std::vector<std::string> commands;  // what "the commands" of the batch file do
    bool pauses;
};

// Lets googletest print a failing case by its name.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class DosHalteda : public ::testing::TestWithParam<PauseCase> {};

// After halteda, KEYLOG reads what halteda left of the keys: "q" and Esc.
TEST_P(DosHalteda, PausesOnlyAfterOutputAtTheTopLeft) {
    REQUIRE_DOSBOX();
    const PauseCase& c = GetParam();
    dosbox::Machine dos;
    dos.install("HALTEDA.COM");
    dos.install("KEYLOG.COM");
    // With a pause, "x" is the key that ends it, and the screen is taken just before. Without one
    // no "x" is stuffed, so in both cases exactly "q" and Esc must be left for KEYLOG.
    dos.keys(c.pauses ? "dump\nkey x q Esc\n" : "key q Esc\n");
    ASSERT_TRUE(dos.run(with(with({"screen /r", "keys keys.dat"}, c.commands),
                             with(with({"halteda"}, record_exit("CODE.TXT")), {"keylog"}))))
        << dos.log();
    EXPECT_EQ(dos.read("CODE.TXT"), "0\r\n");
    // 113 is "q" and 27 is Esc. A missing 113 would mean that halteda took a key too many, a
    // leading 120 ("x") that it took none.
    EXPECT_EQ(dos.read("KEYLOG.TXT"), "113\r\n27\r\n") << "halteda took the wrong keys";
    std::vector<dosbox::Screen> shots = dos.screens();
    if (!c.pauses) {
        EXPECT_TRUE(shots.empty());
        return;
    }
    ASSERT_EQ(shots.size(), 1u);
    const dosbox::Screen& s = shots[0];
    EXPECT_EQ(dosbox::row_text(s, 0), padded("Hallo"));
    EXPECT_EQ(dosbox::row_text(s, 1), padded(""));
    EXPECT_EQ(dosbox::row_text(s, 2), padded(kPauseLine1));
    EXPECT_EQ(dosbox::row_text(s, 3), padded(kPauseLine2));
}

INSTANTIATE_TEST_SUITE_P(Cases, DosHalteda,
                         ::testing::Values(PauseCase{"printed", {"echo Hallo"}, true},
                                           PauseCase{"nothing", {"rem"}, false},
                                           PauseCase{"cleared", {"echo Hallo", "cls"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DosHalteda, PauseScreenMatchesTheEmulatedPc) {
    REQUIRE_DOSBOX();
    // The emulated PC starts with what "echo Hallo" leaves on DOSBox's screen;
    // both screens are taken after halteda has ended.
    testing_pc::TempDir pc;
    pc.write("screen.txt", "Hallo\n");
    testing_pc::RunResult emulated =
        testing_pc::run_program("halteda", {}, "key x\n", pc.path(), {"PC_SCREEN=" + pc.file("screen.txt")});
    EXPECT_EQ(emulated.exit_code, 0);
    std::vector<std::string> want = dosbox::comparable_dumps(emulated.dumps);

    dosbox::Machine dos;
    dos.install("HALTEDA.COM");
    dos.keys("key x\n");
    ASSERT_TRUE(dos.run({"keys keys.dat", "echo Hallo", "halteda", "screen after.dat"})) << dos.log();
    dosbox::Screen got = dosbox::parse_screen(dos.read("AFTER.DAT"));
    ASSERT_TRUE(got.valid);
    ASSERT_FALSE(want.empty());
    // Only the emulated run's last dump is compared, as AFTER.DAT is likewise written once halteda
    // is done.
    EXPECT_EQ(dosbox::comparable(got), want.back());
}

TEST(DosZeigpfad, WritesTheDirectoryAtTheCursorAndNothingAtTheRoot) {
    REQUIRE_DOSBOX();
    dosbox::Machine dos;
    dos.mkdir("TEXTE/BRIEFE");
    dos.install("ZEIGPFAD.COM");
    std::vector<std::string> commands = {"cd texte\\briefe", "zeigpfad"};
    // The full path is needed because the current directory is TEXTE\BRIEFE at this point; a bare
    // name would land there. ROOT.TXT below can do without, since "cd \" has run by then.
    commands = with(commands, record_exit("C:\\SUB.TXT"));
    commands = with(commands, {"screen c:\\sub.dat", "cls", "cd \\", "zeigpfad"});
    commands = with(commands, record_exit("ROOT.TXT"));
    commands = with(commands, {"screen root.dat"});
    ASSERT_TRUE(dos.run(commands)) << dos.log();

    EXPECT_EQ(dos.read("SUB.TXT"), "0\r\n");
    dosbox::Screen sub = dosbox::parse_screen(dos.read("SUB.DAT"));
    ASSERT_TRUE(sub.valid);
    EXPECT_EQ(dosbox::row_text(sub, 0), padded("TEXTE\\BRIEFE"));
    EXPECT_EQ(dosbox::row_text(sub, 1), padded(""));
    EXPECT_EQ(sub.cursor_row, 0);
    // "TEXTE\BRIEFE" has 12 characters in columns 0 to 11, so the cursor stands right behind it,
    // on the same row.
    EXPECT_EQ(sub.cursor_col, 12);

    EXPECT_EQ(dos.read("ROOT.TXT"), "0\r\n");
    dosbox::Screen root = dosbox::parse_screen(dos.read("ROOT.DAT"));
    ASSERT_TRUE(root.valid);
    EXPECT_EQ(dosbox::row_text(root, 0), padded(""));
    EXPECT_EQ(root.cursor_row, 0);
    EXPECT_EQ(root.cursor_col, 0);
}

}  // namespace
