// Lines of a UTF-8 MENU.DAT as a Linux user writes them, run by the menu in
// both editions and through a -b: section, in a home whose name has a blank:
// a cd, export or unset leaves its mark on the section's later lines as in a
// shell script (in the resident edition's ordinary sections, where each line
// has an interpreter of its own, an export lasts for its line), and lines
// that mix DOS's world and the shell's run alike in every way.
#include <filesystem>
#include <map>

#include "tests/shell/menu_start.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"

using namespace shell_test;
using testing_pc::crlf;
using testing_pc::read_file_or_missing;
using testing_pc::write_file;
namespace fs = std::filesystem;

namespace {

struct Expected {
    std::string file;  // below the home
    std::string content;  // "$HOME" stands for the home's path
};

struct Section {
    const char* title;
    std::vector<std::string> lines;  // UTF-8, as in the file
    std::vector<Expected> after;     // in every way
    std::vector<Expected> resident_after = {};  // in the resident edition's ordinary section instead
    std::vector<std::string> pause = {};  // rows at the top of the screen with the pause
};

void PrintTo(const Section& s, std::ostream* os) { *os << s.title; }

std::string with_home(std::string text, const std::string& home) {
    for (size_t at; (at = text.find("$HOME")) != std::string::npos;) text.replace(at, 5, home);
    return text;
}

// Every entry below `dir` whose name is "nul" in any case, any extension.
std::vector<std::string> nul_files(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        std::string base = name.substr(0, name.find('.'));
        for (char& c : base) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (base == "nul") found.push_back(e.path().string());
    }
    return found;
}

const std::string kUtf8File = "\xEF\xBB\xBF" "Gr\xC3\xB6\xC3\x9F" "e \xE2\x80\x9E" "5 \xE2\x82\xAC\xE2\x80\x9C\r\n";

const Section kSections[] = {
    {"CdLeavesItsDirectory",
     {"cd Unter && echo drin > a.txt", "pwd > wo.txt", "cd ..; cd Fehlt || pwd > fehl.txt", "echo fertig"},
     {{"Unter/a.txt", "drin\n"}, {"Unter/WO.TXT", "$HOME/Unter\n"}, {"fehl.txt", "$HOME\n"}},
     {},
     {"sh: 1: cd: can't cd to Fehlt", "fertig"}},
    {"ExportAndUnsetLastForTheLinesAfter",
     {"export FOO=eins", "echo \"FOO ist $FOO\" > foo.txt", "unset WEG", "echo \"[${WEG-weg}]\" > weg.txt",
      "export BAR=zwei; echo \"BAR ist $BAR\" > bar.txt", "echo fertig"},
     {{"foo.txt", "FOO ist eins\n"}, {"weg.txt", "[weg]\n"}, {"bar.txt", "BAR ist zwei\n"}},
     {{"foo.txt", "FOO ist \n"}, {"weg.txt", "[da]\n"}, {"bar.txt", "BAR ist zwei\n"}}},
    {"MixedLinesRunAlike",
     {"printf '%05d|%%\\n' 42 > p.txt", "seq -f \"%03g\" 1 2 > s.txt", "type fehlt.txt 2>nul", "del *.tmp 2>nul",
      "type fehlt.txt >nul 2>&1", "command /C echo x > vc.txt", "command -v ls > cv.txt && echo da",
      "type u.txt | grep -c Gr\xC3\xB6\xC3\x9F" "e > n.txt", "type u.txt > kopie.txt", "call utf.bat", "echo fertig"},
     {{"p.txt", "00042|%\n"}, {"S.TXT", "001\n002\n"}, {"VC.TXT", "x\r\n"}, {"cv.txt", "/usr/bin/ls\n"},
      {"N.TXT", "1\n"}, {"KOPIE.TXT", kUtf8File}, {"E.TXT", "Gr\xC3\xB6\xC3\x9F" "e\r\n"}},
     {},
     {"da", "fertig"}},
};

class MenuLines : public ::testing::TestWithParam<Section> {};

TEST_P(MenuLines, RunAsInAShellScript) {
    const Section& s = GetParam();
    for (const auto& w : kWays) {
        SCOPED_TRACE(w.name);
        testing_pc::TempDir parent, runtime, resident;
        std::string home = parent.file("Mein Men\u00fc");
        fs::create_directories(home + "/Unter");
        write_file(home + "/u.txt", kUtf8File);
        write_file(home + "/utf.bat", "@echo off\r\necho Gr\u00f6\u00dfe > e.txt\r\n");
        bool batch = w.way == Way::resident_batch_section;
        std::vector<std::string> menudat = {"hauptmenu:", "Lauf", "", batch ? "Lauf-b:" : "Lauf:"};
        menudat.insert(menudat.end(), s.lines.begin(), s.lines.end());
        write_file(home + "/MENU.DAT", crlf(menudat));
        if (w.way != Way::restarting) resident_start_procedure(resident.path());
        Launch l = menu_in(home, runtime.path(), "wait 10\nmove 1 5\nclick left\nwait 40\ndump pause\nkey x\nwait 20\nkey Esc\n",
                           w.way == Way::restarting ? "" : resident.path());
        l.env["WEG"] = "da";
        Ran r = launch(l);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::vector<std::string> shown = rows_of(screen_labelled(r.dumps, "pause"));
        ASSERT_EQ(shown.size(), 25u) << r.dumps;
        for (size_t i = 0; i < s.pause.size(); ++i) EXPECT_EQ(shown[i], s.pause[i]) << "row " << i;
        EXPECT_NE(std::find(shown.begin(), shown.end(), kPause), shown.end()) << r.dumps;
        const std::vector<Expected>& after = w.way == Way::resident && !s.resident_after.empty() ? s.resident_after : s.after;
        for (const Expected& e : after)
            EXPECT_EQ(read_file_or_missing(home + "/" + e.file), with_home(e.content, home)) << e.file;
        EXPECT_EQ(nul_files(home), std::vector<std::string>{});
    }
}

std::string title(const ::testing::TestParamInfo<Section>& info) { return info.param.title; }

INSTANTIATE_TEST_SUITE_P(BothEditions, MenuLines, ::testing::ValuesIn(kSections), title);

}  // namespace
