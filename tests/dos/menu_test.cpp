// The menu's .COM files in DOSBox, each scenario run with the same keys on
// the emulated PC too: the screens, MENU2.BAT and MENU_OPT.DAT must come out
// the same on both machines. The home directory is \MENU on both.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/dos/dosbox.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"

namespace {

using dosbox::record_exit;
using dosbox::with;
namespace fs = std::filesystem;
using testing_pc::read_file;

std::string fixture() { return std::string(MENU_SOURCE_DIR) + "/tests/dos/fixtures/MENU.DAT"; }
// Less than a page: "more" shows it without a pause on both machines.
const std::string kHelp = testing_pc::numbered(5);

// A drive with \MENU holding MENU.DAT and an empty \TEXTE, on the emulated PC.
struct EmulatedDrive {
    testing_pc::TempDir root;
    EmulatedDrive() {
        fs::create_directories(root.file("MENU"));
        fs::create_directories(root.file("TEXTE"));
        fs::copy_file(fixture(), root.file("MENU/MENU.DAT"));
        testing_pc::write_file(root.file("MENU/menu.hlp"), kHelp);
    }
    std::string home(const std::string& name) const { return root.file("MENU/" + name); }
    testing_pc::RunResult run(const std::string& program, const std::vector<std::string>& args,
                              const std::string& script) const {
        return testing_pc::run_program(program, args, script, root.file("MENU"), {"PC_ROOT=" + root.path()});
    }
};

// The same drive in DOSBox, the programs on D:.
struct DosDrive {
    dosbox::Machine dos;
    DosDrive() {
        dos.mkdir("MENU");
        dos.mkdir("TEXTE");
        dos.write("MENU/MENU.DAT", read_file(fixture()));
        dos.write("MENU/menu.hlp", kHelp);
        for (const char* p : {"MENUNEU.COM", "MENURES.COM", "HALTEDA.COM", "ZEIGPFAD.COM", "MENU.BAT"})
            dos.install(p);
    }
    std::string home(const std::string& name) const { return dos.read("MENU/" + name); }
    // Runs the commands in \MENU with the script's keys waiting and the
    // screen helper resident.
    bool run(const std::string& script, const std::vector<std::string>& commands) {
        dos.keys(script, "MENU/KEYS.DAT");
        return dos.run(with({"cd \\menu", "screen /r", "keys keys.dat"}, commands));
    }
};

// The screens of the script on the emulated PC, each on a fresh drive.
std::vector<std::string> emulated_screens(const std::string& program, const std::vector<std::string>& args,
                                          const std::string& script) {
    return dosbox::emulated_screens(script, [&](const std::string& prefix) {
        EmulatedDrive drive;
        return drive.run(program, args, prefix);
    });
}

using dosbox::expect_same_screens;

struct ScreenCase {
    const char* name;
    const char* program;  // the emulated PC's name; the .COM is its upper case
    std::vector<std::string> args;
    const char* script;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class DosMenuScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DosMenuScreens, MatchTheEmulatedPc) {
    REQUIRE_DOSBOX();
    const ScreenCase& c = GetParam();
    std::vector<std::string> want = emulated_screens(c.program, c.args, c.script);
    DosDrive d;
    std::string command = c.program;
    for (const std::string& a : c.args) command += " " + a;
    ASSERT_TRUE(d.run(c.script, with({command}, record_exit("\\CODE.TXT")))) << d.dos.log();
    EXPECT_EQ(d.dos.read("CODE.TXT"), "0\r\n");
    expect_same_screens(want, d.dos.screens());
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, DosMenuScreens,
    ::testing::Values(
        ScreenCase{"startup", "menuneu", {}, "dump\nkey Esc\n"},
        ScreenCase{"startup_resident", "menures", {}, "dump\nkey Esc\n"},
        // Into level 4: the columns shift, the back entry appears in column 0;
        // Left closes level 4 again.
        ScreenCase{"level4", "menuneu", {}, "key Right Right Right Right Down Right\ndump\nkey Left\ndump\nkey Esc\n"},
        // The options dialog typed by keys, then cancelled.
        ScreenCase{"options", "menuneu", {}, "key Right Down CtrlEnter\ndump\ntext /a /b\ndump\nkey Esc\ndump\nkey Esc\n"},
        // F1 with the bar on Hallo, Space at the waiting message: the bar is
        // back on Hallo before the menu asks for the next key.
        ScreenCase{"help", "menuneu", {}, "key Right Down F1 Space\ndump\nkey Esc\n"},
        ScreenCase{"help_resident", "menures", {}, "key Space Down F1 Space\ndump\nkey Esc\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HandOverCase {
    const char* name;
    const char* program;
    const char* keys;
    bool saves_path;  // MENU_OPT.DAT is written
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class DosMenuHandOver : public ::testing::TestWithParam<HandOverCase> {};

// The files of a hand-over, byte for byte as the emulated PC writes them.
TEST_P(DosMenuHandOver, WritesTheFilesAsTheEmulatedPcDoes) {
    REQUIRE_DOSBOX();
    const HandOverCase& c = GetParam();
    EmulatedDrive pc;
    EXPECT_EQ(pc.run(c.program, {}, c.keys).exit_code, 0);
    std::string want_bat = read_file(pc.home("MENU2.BAT")), want_opt = read_file(pc.home("MENU_OPT.DAT"));
    ASSERT_FALSE(want_bat.empty());
    EXPECT_EQ(!want_opt.empty(), c.saves_path);

    DosDrive d;
    std::string com = c.program;
    ASSERT_TRUE(d.run(c.keys, with({com}, record_exit("\\CODE.TXT")))) << d.dos.log();
    EXPECT_EQ(d.dos.read("CODE.TXT"), "0\r\n");
    EXPECT_EQ(d.home("MENU2.BAT"), want_bat);
    EXPECT_EQ(d.home("MENU_OPT.DAT"), want_opt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DosMenuHandOver,
    ::testing::Values(
        // A leaf of level 4: the hidden level's anchor row and five names saved.
        HandOverCase{"level4_leaf", "menuneu", "key Right Right Right Right Down Right Down Enter\n", true},
        // A "cd" line stays as it is, the others get a blank.
        HandOverCase{"cd_line", "menuneu", "key Right Right Right Right Down Right Enter\n", true},
        HandOverCase{"options", "menuneu", "key Right Down CtrlEnter\ntext welt\nkey Enter\n", true},
        // The resident edition hands over a batch section only, without the path.
        HandOverCase{"resident_batch", "menures", "key Space Down Down Down Down Down Enter\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DosMenuHandOver, OptionsTextLandsInMenu2Bat) {
    REQUIRE_DOSBOX();
    DosDrive d;
    ASSERT_TRUE(d.run("key Right Down CtrlEnter\ntext welt\nkey Enter\n", {"menuneu"})) << d.dos.log();
    EXPECT_EQ(d.home("MENU2.BAT"), "@echo off\r\necho Hallo welt\r\ncd\\MENU\r\nhalteda\r\nmenu option\r\n");
    EXPECT_EQ(d.home("MENU_OPT.DAT"), "2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nhauptmenu\r\n");
}

// "menuneu option" after a hand-over from level 4: the same columns, the bar
// on the chosen entry, MENU_OPT.DAT deleted through the command interpreter.
TEST(DosMenuRestart, OptionRestoresTheSameEntry) {
    REQUIRE_DOSBOX();
    const char hand_over[] = "key Right Right Right Right Down Right Down Enter\n";
    EmulatedDrive pc;
    EXPECT_EQ(pc.run("menuneu", {}, hand_over).exit_code, 0);
    std::vector<std::string> want = dosbox::comparable_dumps(pc.run("menuneu", {"option"}, "").dumps);
    ASSERT_FALSE(want.empty());
    EXPECT_FALSE(fs::exists(pc.home("MENU_OPT.DAT")));

    DosDrive d;
    ASSERT_TRUE(d.run(std::string(hand_over) + "dump\nkey Esc\n", {"menuneu", "menuneu option"})) << d.dos.log();
    EXPECT_FALSE(d.dos.exists("MENU/MENU_OPT.DAT"));
    std::vector<dosbox::Screen> got = d.dos.screens();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(dosbox::comparable(got[0]), want.back());
}

// The restarting cycle through the start procedure: MENU.BAT runs the menu,
// the menu hands over, MENU2.BAT runs "echo Hallo", halteda pauses, "menu
// option" comes back on the same entry, Esc leaves and nothing runs again.
TEST(DosMenuCycle, RunsThroughTheStartProcedure) {
    REQUIRE_DOSBOX();
    const char script[] = "key Right Down Enter\ndump\nkey x\ndump\nkey Esc\n";
    std::vector<std::string> want = emulated_screens("menu", {}, script);

    DosDrive d;
    ASSERT_TRUE(d.run(script, with({"call menu"}, record_exit("\\CODE.TXT")))) << d.dos.log();
    EXPECT_EQ(d.dos.read("CODE.TXT"), "0\r\n");
    std::vector<dosbox::Screen> got = d.dos.screens();
    expect_same_screens(want, got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(dosbox::row_text(got[0], 0).substr(0, 6), "Hallo ");
    // The start procedure deletes the MENU2.BAT that ran before it starts the
    // menu again; the restart deleted MENU_OPT.DAT.
    EXPECT_FALSE(d.dos.exists("MENU/MENU2.BAT"));
    EXPECT_FALSE(d.dos.exists("MENU/MENU_OPT.DAT"));
}

// The resident edition runs "echo Hallo" itself, pauses on its output and
// comes back on the same entry.
TEST(DosMenuResident, RunsTheCommandItselfAndPauses) {
    REQUIRE_DOSBOX();
    const char script[] = "key Space Down Enter\ndump\nkey x\ndump\nkey Esc\n";
    std::vector<std::string> want = emulated_screens("menures", {}, script);
    DosDrive d;
    ASSERT_TRUE(d.run(script, with({"menures"}, record_exit("\\CODE.TXT")))) << d.dos.log();
    EXPECT_EQ(d.dos.read("CODE.TXT"), "0\r\n");
    expect_same_screens(want, d.dos.screens());
    EXPECT_FALSE(d.dos.exists("MENU/MENU2.BAT"));
}

// The resident edition's batch section through its start procedure: MENU2.BAT
// runs "echo Stapel", halteda pauses, and its last line "menu" starts the menu
// afresh at hauptmenu.
TEST(DosMenuResident, BatchSectionCyclesThroughTheStartProcedure) {
    REQUIRE_DOSBOX();
    std::vector<std::string> fresh = emulated_screens("menures", {}, "dump\n");
    ASSERT_EQ(fresh.size(), 1u);

    DosDrive d;
    std::string bat = read_file(std::string(DOS_BIN_DIR) + "/MENU.BAT");
    size_t at = bat.find("menuneu");
    ASSERT_NE(at, std::string::npos) << bat;
    d.dos.write("MENU/MENU.BAT", bat.replace(at, 7, "menures"));
    ASSERT_TRUE(d.run("key Space Down Down Down Down Down Enter\ndump\nkey x\ndump\nkey Esc\n",
                      with({"call menu"}, record_exit("\\CODE.TXT"))))
        << d.dos.log();
    EXPECT_EQ(d.dos.read("CODE.TXT"), "0\r\n");
    std::vector<dosbox::Screen> got = d.dos.screens();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(dosbox::row_text(got[0], 0).substr(0, 7), "Stapel ");
    EXPECT_NE(dosbox::row_text(got[0], 2).find("Wenn Du gelesen hast"), std::string::npos);
    EXPECT_EQ(dosbox::comparable(got[1]), fresh[0]);
    EXPECT_FALSE(d.dos.exists("MENU/MENU_OPT.DAT"));
}

// MEM run by the resident edition: what a command has left while the menu
// stays in memory, against what it has without the menu.
TEST(DosMenuResident, LeavesConventionalMemoryToTheCommand) {
    REQUIRE_DOSBOX();
    DosDrive d;
    ASSERT_TRUE(d.run("key Space Down Down Down Down Enter Esc\n", {"mem >\\menu\\base.txt", "menures"}))
        << d.dos.log();
    auto free_kb = [](const std::string& mem) {
        size_t at = mem.find(" Kb free conventional memory");
        if (at == std::string::npos) return -1;
        size_t start = mem.rfind(' ', at - 1);
        return std::stoi(mem.substr(start + 1, at - start - 1));
    };
    int base = free_kb(d.home("BASE.TXT")), during = free_kb(d.home("MEM.TXT"));
    ASSERT_GT(base, 0) << d.home("BASE.TXT");
    ASSERT_GT(during, 0) << d.home("MEM.TXT");
    std::printf("free conventional memory: %d KB without the menu, %d KB while menures runs a command\n", base,
                during);
    ::testing::Test::RecordProperty("free_kb_during_command", during);
    // The menu keeps its own segment only, never all of memory.
    EXPECT_LT(during, base);
    EXPECT_GE(during, base - 64);
}

struct MouseCase {
    const char* name;
    const char* keys;   // stuffed before the start; ends with the ready marker
    const char* steps;  // played into DOSBox's window once the menu is ready
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class DosMenuMouse : public ::testing::TestWithParam<MouseCase> {};

// The real driver calls AssHand: clicks chosen in DOSBox's window hand over
// the same files as the same clicks on the emulated PC.
TEST_P(DosMenuMouse, ClicksHandOverAsOnTheEmulatedPc) {
    REQUIRE_LIVE_TOOLS();
    const MouseCase& c = GetParam();
    // On the emulated PC a step is taken at any poll, the driver's first
    // queries at startup included: the menu first gets to its loop.
    std::string keys = c.keys;
    keys.replace(keys.rfind("dump"), 4, "wait 5");
    EmulatedDrive pc;
    EXPECT_EQ(pc.run("menuneu", {}, keys + c.steps).exit_code, 0);
    std::string want_bat = read_file(pc.home("MENU2.BAT")), want_opt = read_file(pc.home("MENU_OPT.DAT"));
    ASSERT_FALSE(want_bat.empty());

    DosDrive d;
    d.dos.keys(c.keys, "MENU/KEYS.DAT");
    ASSERT_TRUE(d.dos.run_live(with({"cd \\menu", "screen /r", "keys keys.dat", "menuneu"}, record_exit("\\CODE.TXT")),
                               c.steps))
        << d.dos.log();
    EXPECT_EQ(d.dos.read("CODE.TXT"), "0\r\n");
    EXPECT_EQ(d.home("MENU2.BAT"), want_bat);
    EXPECT_EQ(d.home("MENU_OPT.DAT"), want_opt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DosMenuMouse,
    ::testing::Values(
        MouseCase{"submenu_then_leaf", "dump\n", "move 1 3\nclick left\nmove 2 23\nclick left\n"},
        // A right click opens the options dialog; the text is typed.
        MouseCase{"right_click_options", "dump\n", "move 2 3\nclick right\ntext welt\nkey Enter\n"},
        // The back entry of level 4, then a leaf of level 3.
        MouseCase{"back_entry", "key Right Right Right Right Down Right\ndump\n",
                  "move 3 3\nclick left\nmove 1 63\nclick left\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
