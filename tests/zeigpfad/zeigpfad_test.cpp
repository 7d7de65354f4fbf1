// zeigpfad as a real program on a drive whose root is a temporary directory.
#include <filesystem>
#include <sstream>

#include "tests/support/pc_test.h"

using namespace testing_pc;

namespace {

struct Shown {
    std::string row0;  // trailing blanks removed
    std::string row1;
    std::string cursor;  // "ROW COL"
};

// Reads the last screen of a dump: a header line, then the screen rows, of which the first two are
// kept, and further down a line beginning with "cursor ". Without such a line the cursor field
// stays empty.
Shown shown(const std::string& dumps) {
    std::istringstream in(last_screen(dumps));
    std::string line;
    Shown s;
    std::getline(in, line);
    std::getline(in, s.row0);
    std::getline(in, s.row1);
    // For a blank row npos + 1 wraps to 0 and the whole row is erased.
    for (std::string* row : {&s.row0, &s.row1}) row->erase(row->find_last_not_of(' ') + 1);
    while (std::getline(in, line)) {
        // The prefix "cursor " is 7 characters long, which is why the numbers are read from
        // position 7.
        if (line.rfind("cursor ", 0) != 0) continue;
        std::istringstream words(line.substr(7));
        std::string r, c;
        words >> r >> c;
        s.cursor = r + " " + c;
    }
    return s;
}

}  // namespace

TEST(Zeigpfad, WritesTheCurrentDirectoryAtTheCursor) {
    // Folders of seven letters, 63 characters in DOS form.
    std::string long63;
    // Seven times 8 characters plus a last name of 7 make 63.
    for (int i = 0; i < 7; ++i) long63 += "LLLLLLL/";
    long63 += "LLLLLLL";
    std::string long63_dos = long63;
    for (char& c : long63_dos)
        if (c == '/') c = '\\';
    // The prompt takes columns 0-3, so the expected cursor column is 4 plus the length written: 10
    // characters of MENU\SPIEL give 14, 63 give 67.
    struct Case {
        const char* name;
        std::string subdir;  // below the drive's root; the program runs there
        std::string row0;    // after the prompt "C:\>" the screen showed
        std::string cursor;
        int exit_code;
    } cases[] = {
        {"subdirectory", "MENU/SPIEL", "C:\\>MENU\\SPIEL", "0 14", 0},
        {"root: nothing", "", "C:\\>", "0 4", 0},
        {"name kept as the host has it", "Menu", "C:\\>Menu", "0 8", 0},
        {"a name DOS cannot hold shows its alias", "My Men\u00fc", "C:\\>MYMEN\u00dc~1", "0 12", 0},
        {"63 characters fill DOS's buffer", long63, "C:\\>" + long63_dos, "0 67", 0},
        // DOS reports an error for a path of 64 characters: nothing is written.
        {"too long for DOS", long63 + "/X", "C:\\>", "0 4", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, so that folders of one case cannot affect the names or aliases
        // of the next.
        TempDir root;
        std::filesystem::create_directories(root.file(c.subdir));
        root.write("screen.txt", "C:\\>");
        // PC_ROOT makes the temporary directory the root of drive C:, and PC_SCREEN supplies the
        // text already on the screen. The working directory is what the program has to express
        // relative to that root.
        RunResult r = run_program("zeigpfad", {}, "", root.file(c.subdir),
                                  {"PC_ROOT=" + root.path(), "PC_SCREEN=" + root.file("screen.txt")});
        EXPECT_EQ(r.exit_code, c.exit_code);
        Shown s = shown(r.dumps);
        EXPECT_EQ(s.row0, c.row0);
        // Also holds for the 63 character path, which ends at column 67 and does not reach the
        // row's end.
        EXPECT_EQ(s.row1, "");  // no line break
        EXPECT_EQ(s.cursor, c.cursor);
    }
}

TEST(Zeigpfad, DirectoryOutsideTheDriveWritesNothing) {
    TempDir host;
    // The drive is a folder below the directory the program runs in, so the current directory lies
    // above the drive's root and has no path on it.
    std::filesystem::create_directories(host.file("drive"));
    host.write("screen.txt", "C:\\>");
    RunResult r = run_program("zeigpfad", {}, "", host.path(),
                              {"PC_ROOT=" + host.file("drive"), "PC_SCREEN=" + host.file("screen.txt")});
    EXPECT_EQ(r.exit_code, 1);
    Shown s = shown(r.dumps);
    EXPECT_EQ(s.row0, "C:\\>");
    EXPECT_EQ(s.cursor, "0 4");
}

TEST(Zeigpfad, OutputRedirectedByTheInterpreterStillGoesToTheScreen) {
    TempDir root;
    std::filesystem::create_directories(root.file("MENU/SPIEL"));
    root.write("screen.txt", "C:\\>");
    RunResult r = run_program("command", {"/C", "zeigpfad >PFAD.TXT"}, "", root.file("MENU/SPIEL"),
                              {"PC_ROOT=" + root.path(), "PC_SCREEN=" + root.file("screen.txt")});
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_TRUE(std::filesystem::exists(root.file("MENU/SPIEL/PFAD.TXT")));
    // The interpreter creates the file for the redirection, but it stays empty because the path is
    // written to the screen and not to standard output.
    EXPECT_EQ(std::filesystem::file_size(root.file("MENU/SPIEL/PFAD.TXT")), 0u);
    Shown s = shown(r.dumps);
    EXPECT_EQ(s.row0, "C:\\>MENU\\SPIEL");
    EXPECT_EQ(s.cursor, "0 14");
}
