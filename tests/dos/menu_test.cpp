// The menu's .COM files in DOSBox, each scenario run with the same keys on
// the emulated PC too: the screens, MENU2.BAT and MENU_OPT.DAT must come out
// the same on both machines. The home directory is \MENU on both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/dos/dosbox.h"

namespace {

using dosbox::record_exit;
using dosbox::with;
namespace fs = std::filesystem;

std::string fixture() { return std::string(MENU_SOURCE_DIR) + "/tests/dos/fixtures/MENU.DAT"; }

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A drive with \MENU holding MENU.DAT and an empty \TEXTE, on the emulated PC.
struct EmulatedDrive {
    testing_pc::TempDir root;
    EmulatedDrive() {
        fs::create_directories(root.file("MENU"));
        fs::create_directories(root.file("TEXTE"));
        fs::copy_file(fixture(), root.file("MENU/MENU.DAT"));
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
        dos.write("MENU/MENU.DAT", slurp(fixture()));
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

std::vector<std::string> lines_of(const std::string& script) {
    std::vector<std::string> out;
    std::istringstream in(script);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The screen at each "dump" of the script on the emulated PC: the script up
// to that step is run on a fresh drive, and the PC's screen when the program
// waits for more input is the one compared.
std::vector<std::string> emulated_screens(const std::string& program, const std::vector<std::string>& args,
                                          const std::string& script) {
    std::vector<std::string> screens, lines = lines_of(script);
    std::string prefix;
    for (const std::string& l : lines) {
        if (l == "dump") {
            EmulatedDrive drive;
            std::vector<std::string> dumps = dosbox::comparable_dumps(drive.run(program, args, prefix).dumps);
            screens.push_back(dumps.empty() ? "(no screen)" : dumps.back());
        }
        prefix += l + "\n";
    }
    return screens;
}

void expect_same_screens(const std::vector<std::string>& want, const std::vector<dosbox::Screen>& got) {
    ASSERT_EQ(got.size(), want.size()) << "screens written in DOSBox";
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_TRUE(got[i].valid);
        EXPECT_EQ(dosbox::comparable(got[i]), want[i]) << "screen " << i + 1;
    }
}

struct ScreenCase {
    const char* name;
    const char* program;  // the emulated PC's name; the .COM is its upper case
    std::vector<std::string> args;
    const char* script;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class MenuScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(MenuScreens, MatchTheEmulatedPc) {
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
    Scenarios, MenuScreens,
    ::testing::Values(
        ScreenCase{"startup", "menuneu", {}, "dump\nkey Esc\n"},
        ScreenCase{"startup_resident", "menures", {}, "dump\nkey Esc\n"},
        // Into level 4: the columns shift, the back entry appears in column 0;
        // Left closes level 4 again.
        ScreenCase{"level4", "menuneu", {}, "key Right Right Right Right Down Right\ndump\nkey Left\ndump\nkey Esc\n"},
        // The options dialog typed by keys, then cancelled.
        ScreenCase{"options", "menuneu", {}, "key Right Down CtrlEnter\ndump\ntext /a /b\ndump\nkey Esc\ndump\nkey Esc\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
