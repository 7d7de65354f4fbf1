// The DOS release `make dos` writes: a 1.44 MB floppy image and a zip of the
// same files, and the menu started from the image in DOSBox as a user starts
// it, from drive A:.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/dos/dosbox.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using testing_pc::read_file;

const std::string kImage = std::string(DOS_BUILD_DIR) + "/programmmenue-dos.img";
const std::string kZip = std::string(DOS_BUILD_DIR) + "/programmmenue-dos.zip";
const std::string kDiskSources = std::string(MENU_SOURCE_DIR) + "/src/dos/disk";

// Each file of the release and where the build has it.
const std::pair<const char*, std::string> kRelease[] = {
    {"MENUNEU.COM", DOS_BIN_DIR "/MENUNEU.COM"}, {"MENURES.COM", DOS_BIN_DIR "/MENURES.COM"},
    {"HALTEDA.COM", DOS_BIN_DIR "/HALTEDA.COM"}, {"ZEIGPFAD.COM", DOS_BIN_DIR "/ZEIGPFAD.COM"},
    {"MENU.BAT", DOS_BIN_DIR "/MENU.BAT"},       {"MENU.DAT", kDiskSources + "/MENU.DAT"},
    {"MENU.HLP", kDiskSources + "/menu.hlp"},     {"READ.ME", kDiskSources + "/READ.ME"},
};

std::string output_of(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

bool on_path(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null").c_str()) == 0; }

std::set<std::string> lines_of(const std::string& text, const std::string& strip_prefix = "") {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.insert(l.substr(l.rfind(strip_prefix, 0) == 0 ? strip_prefix.size() : 0));
    return out;
}

std::set<std::string> release_names() {
    std::set<std::string> out;
    for (const auto& [name, from] : kRelease) out.insert(name);
    return out;
}

// The root directory of a floppy image.
std::set<std::string> image_names(const std::string& image) {
    return lines_of(output_of("mdir -b -i '" + image + "' ::"), "::/");
}

#define REQUIRE_DISK_TOOLS()                                                                       \
    do {                                                                                           \
        if (!on_path("mformat") || !on_path("mcopy") || !on_path("zip") || !on_path("unzip"))      \
            GTEST_SKIP() << "not installed: mtools, zip or unzip (tools/packages.txt; make test "  \
                            "installs them when run as root)";                                     \
    } while (0)

TEST(DosDisk, ImageAndZipHoldTheReleaseFiles) {
    REQUIRE_DISK_TOOLS();
    ASSERT_EQ(fs::file_size(kImage), 1474560u) << "a 1.44 MB floppy";
    EXPECT_NE(output_of("minfo -i '" + kImage + "' ::").find("sectors per track: 18"), std::string::npos);
    EXPECT_EQ(image_names(kImage), release_names());
    EXPECT_EQ(lines_of(output_of("unzip -Z1 '" + kZip + "'")), release_names());

    testing_pc::TempDir out;
    for (const auto& [name, from] : kRelease) {
        std::string want = read_file(from);
        ASSERT_FALSE(want.empty()) << from;
        std::string n = name;
        EXPECT_EQ(output_of("mtype -i '" + kImage + "' ::" + n), want) << "on the image: " << n;
        EXPECT_EQ(output_of("unzip -p '" + kZip + "' " + n), want) << "in the zip: " << n;
    }
}

// MENU.DAT and MENU.HLP are DOS text: CR LF, code page 437, lines that fit
// the screen; READ.ME is plain ASCII.
TEST(DosDisk, TextFilesAreDosText) {
    for (const char* name : {"MENU.DAT", "menu.hlp", "READ.ME"}) {
        std::string text = read_file(kDiskSources + "/" + name);
        ASSERT_FALSE(text.empty()) << name;
        size_t line_start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') continue;
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << ": a bare LF at byte " << i;
            EXPECT_LE(i - line_start - 1, 79u) << name << ": line at byte " << line_start;
            line_start = i + 1;
        }
        EXPECT_EQ(text.back(), '\n') << name;
        EXPECT_EQ(text.find("\xc3"), std::string::npos) << name << ": UTF-8, not code page 437";
    }
    EXPECT_NE(read_file(kDiskSources + "/menu.hlp").find("Men\x81"), std::string::npos) << "the umlaut in code page 437";
    for (unsigned char c : read_file(kDiskSources + "/READ.ME")) EXPECT_LT(c, 0x80) << "READ.ME is ASCII";
}

// The menu's own check reads the disk's MENU.DAT: no errors, and the one
// warning is the batch section, which only the resident edition (on the disk
// too) treats as one.
TEST(DosDisk, MenuDatPassesTheMenusCheck) {
    std::string out = output_of(std::string(MENU_BIN_DIR) + "/menu --check '" + kDiskSources + "'; echo status=$?");
    EXPECT_NE(out.find("keine Fehler, 1 Warnung\nstatus=0\n"), std::string::npos) << out;
    EXPECT_NE(out.find(":48: warning: \xe2\x80\x9eStapel-Eintrag-b:"), std::string::npos) << out;
}

// "A:" and "MENU" with the image in drive A:, the programs from the disk
// alone: the first picture, DOS-Version run through MENU2.BAT and HALTEDA's
// pause, the menu back on the same entry, Esc. The first and last pictures
// are the emulated PC's with the same files in its root.
TEST(DosDisk, MenuStartsFromDriveAAsAUserStartsIt) {
    REQUIRE_DOSBOX();
    REQUIRE_DISK_TOOLS();
    const std::string script = "dump\nkey Down Down Down Down Down Down Down Enter\ndump\nkey x\ndump\nkey Esc\n";
    std::vector<std::string> want = dosbox::emulated_screens(script, [](const std::string& prefix) {
        testing_pc::TempDir root;
        for (const auto& [name, from] : kRelease) fs::copy_file(from, root.file(name));
        return testing_pc::run_program("command", {"/C", "menu"}, prefix, root.path(), {"PC_ROOT=" + root.path()});
    });
    ASSERT_EQ(want.size(), 3u);

    dosbox::Machine dos;
    dos.write("DISK.IMG", read_file(kImage));
    dos.keys(script);
    ASSERT_TRUE(dos.run(dosbox::with({"imgmount a c:\\disk.img -t floppy", "screen /r", "keys keys.dat", "a:",
                                      "call menu"},
                                     dosbox::record_exit("c:\\CODE.TXT"))))
        << dos.log();
    EXPECT_EQ(dos.read("CODE.TXT"), "0\r\n") << dos.log();
    std::vector<dosbox::Screen> got = dos.screens();
    ASSERT_EQ(got.size(), 3u) << dos.log();
    EXPECT_EQ(dosbox::comparable(got[0]), want[0]) << "the first picture";
    EXPECT_NE(dosbox::comparable(got[1]).find("DOS version"), std::string::npos) << "VER's output";
    EXPECT_NE(dosbox::comparable(got[1]).find("Wenn Du gelesen hast"), std::string::npos) << "HALTEDA's pause";
    EXPECT_EQ(dosbox::comparable(got[2]), want[2]) << "the menu back on DOS-Version";
    // The cycle wrote MENU2.BAT and MENU_OPT.DAT on the disk and took them away again.
    EXPECT_EQ(image_names(dos.drive_c() + "/DISK.IMG"), release_names());
}

}  // namespace
