// The Debian package the fixture made from this build: its files, its control
// fields, stripped programs, and the menu run from the extracted tree.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/pc_test.h"

namespace {

namespace fs = std::filesystem;

// The tests look at the finished .deb from outside, running dpkg-deb, readelf and the packaged
// menu itself and comparing output and exit status. Shell commands go through run(), on which
// on_path(), contents() and the fixture are built. SetUp works out the package's file name from
// version and architecture and must succeed before a test body starts. Tests that need real files
// call extracted(), which fills the fixture's root, a new folder for each test.
struct Output {
    std::string text;
    // Stays -1 when the pipe cannot be opened, so a command that never ran is not taken for one
    // that ended with 0.
    int status = -1;
};

Output run(const std::string& command) {
    Output out;
    // The redirection puts error messages into text, where a failing check prints them. In a
    // command list it would cover only the last command.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.text.append(buf, n);
    // pclose gives a wait status, not the bare exit code: on Linux exit 1 arrives as 256. Compare
    // it with 0 only.
    out.status = pclose(p);
    return out;
}

// Tool output ends in a line break, which would otherwise become part of the .deb's file name.
// Line breaks inside the text stay; the Description check depends on that.
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

bool on_path(const std::string& tool) { return run("command -v " + tool).status == 0; }

// One line of `dpkg-deb -c`.
struct Listed {
    std::string mode, owner, link;
    long size = 0;
};

std::map<std::string, Listed> contents(const std::string& deb) {
    std::map<std::string, Listed> out;
    std::istringstream lines(run("dpkg-deb -c '" + deb + "'").text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string mode, owner, size, date, time, path, arrow, link;
        words >> mode >> owner >> size >> date >> time >> path >> arrow >> link;
        out[path] = Listed{mode, owner, link, std::atol(size.c_str())};
    }
    return out;
}

class DebPackage : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (!on_path("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is missing (dpkg)";
        std::string arch = trimmed(run("dpkg --print-architecture").text);
        deb = std::string(PACKAGE_TEST_DIR) + "/programmmenue_" + MENU_VERSION + "_" + arch + ".deb";
        ASSERT_TRUE(fs::exists(deb)) << deb << " was not made; in " << PACKAGE_TEST_DIR << ":\n"
                                     << run("ls '" + std::string(PACKAGE_TEST_DIR) + "'").text;
    }
    // The package extracted into a fresh root.
    std::string extracted() {
        Output x = run("dpkg-deb -x '" + deb + "' '" + root.path() + "'");
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_EQ(x.status, 0) << x.text;
        return root.path();
    }
    std::string deb;
    testing_pc::TempDir root;
};

// The host commands, and the file of the PC's programs under their names.
const char* const kPrograms[] = {"menu", "rmenu", "programme"};
const char* const kPcPrograms[] = {"command", "menuneu", "menures", "halteda", "zeigpfad"};

TEST_F(DebPackage, HoldsTheInstalledLayoutOwnedByRoot) {
    std::map<std::string, Listed> want;
    const std::string lib = "./usr/lib/programmmenue/";
    for (const char* p : kPrograms) want[lib + p] = {"-rwxr-xr-x", "root/root", ""};
    for (const char* p : kPcPrograms) want[lib + p] = {"lrwxrwxrwx", "root/root", "programme"};
    want["./"] = {"drwxr-xr-x", "root/root", ""};
    want[lib + "MENU.BAT"] = {"-rw-r--r--", "root/root", ""};
    want["./usr/bin/menu"] = {"lrwxrwxrwx", "root/root", "../lib/programmmenue/menu"};
    want["./usr/bin/rmenu"] = {"lrwxrwxrwx", "root/root", "../lib/programmmenue/rmenu"};
    want["./usr/share/doc/programmmenue/README.md"] = {"-rw-r--r--", "root/root", ""};
    want["./usr/share/doc/programmmenue/linux-users.md"] = {"-rw-r--r--", "root/root", ""};
    const fs::path demo = fs::path(MENU_SOURCE_DIR) / "demo";
    for (const auto& e : fs::recursive_directory_iterator(demo)) {
        std::string at = "./usr/share/programmmenue/demo/" + fs::relative(e.path(), demo).string();
        want[e.is_directory() ? at + "/" : at] = {e.is_directory() ? "drwxr-xr-x" : "-rw-r--r--", "root/root", ""};
    }
    want["./usr/share/man/man1/menu.1"] = {"-rw-r--r--", "root/root", ""};
    want["./usr/share/man/man5/menu.dat.5"] = {"-rw-r--r--", "root/root", ""};
    want["./usr/share/man/man8/rmenu.8"] = {"-rw-r--r--", "root/root", ""};
    // Every folder on the way, 0755.
    for (const auto& [path, entry] : std::map<std::string, Listed>(want))
        for (size_t cut = path.find_last_of('/', path.size() - 2); cut != std::string::npos && cut > 1;
             cut = path.find_last_of('/', cut - 1))
            want[path.substr(0, cut + 1)] = {"drwxr-xr-x", "root/root", ""};

    std::map<std::string, Listed> got = contents(deb);
    for (const auto& [path, entry] : want) {
        auto it = got.find(path);
        if (it == got.end()) {
            ADD_FAILURE() << "missing from the package: " << path;
            continue;
        }
        EXPECT_EQ(it->second.mode, entry.mode) << path;
        EXPECT_EQ(it->second.owner, entry.owner) << path;
        EXPECT_EQ(it->second.link, entry.link) << path;
    }
    for (const auto& [path, entry] : got) EXPECT_TRUE(want.count(path)) << "not expected in the package: " << path;
}

TEST_F(DebPackage, ControlFieldsNameItAndTheLibrariesItNeeds) {
    auto field = [&](const std::string& name) { return trimmed(run("dpkg-deb -f '" + deb + "' " + name).text); };
    EXPECT_EQ(field("Package"), "programmmenue");
    EXPECT_EQ(field("Version"), MENU_VERSION);
    EXPECT_EQ(field("Architecture"), trimmed(run("dpkg --print-architecture").text));
    EXPECT_EQ(field("Section"), "utils");
    EXPECT_TRUE(std::regex_match(field("Maintainer"), std::regex(".+ <[^ @]+@[^ @]+>"))) << field("Maintainer");
    EXPECT_NE(field("Description").find('\n'), std::string::npos) << "a summary and a long description";
    // From the host commands' shared libraries (the PC's programs are linked
    // statically): the C and C++ runtimes and libvterm, which the check's
    // reading of command lines brings.
    std::string depends = field("Depends");
    for (const char* package : {"libc6 ", "libstdc++6 ", "libvterm0 "})
        EXPECT_NE(depends.find(package), std::string::npos) << package << "in Depends: " << depends;
    // As dpkg counts it: each file and link by its own size in KiB, rounded
    // up, each folder as one; the five names of the PC's programs are links.
    long kib = 0;
    for (const auto& [path, entry] : contents(deb))
        kib += entry.mode[0] == '-' ? (entry.size + 1023) / 1024 : 1;
    EXPECT_EQ(field("Installed-Size"), std::to_string(kib));
}

// The maintainer scripts as dpkg runs them, in a mount namespace whose /etc
// and /usr are overlays: postinst after the files are in place (add-shell
// also writes the name the link resolves to), postrm after they are gone.
// Install adds rmenu to /etc/shells once, removal and purge take every
// name of it out.
TEST_F(DebPackage, InstallRegistersRmenuInEtcShellsAndRemovalTakesItOut) {
    testing_pc::TempDir control;
    Output x = run("dpkg-deb -e '" + deb + "' '" + control.path() + "/DEBIAN'");
    ASSERT_EQ(x.status, 0) << x.text;
    for (const char* script : {"postinst", "postrm"}) {
        struct stat st;
        ASSERT_EQ(stat((control.path() + "/DEBIAN/" + script).c_str(), &st), 0) << script;
        EXPECT_EQ(st.st_mode & 07777, 0755u) << script;
    }
    if (geteuid() != 0 || run("unshare -m --propagation private true").status != 0)
        GTEST_SKIP() << "running the scripts needs root and a mount namespace";
    const std::string d = control.path() + "/DEBIAN", layer = control.path() + "/layer";
    const std::string overlays =
        "mount -t tmpfs pkgtest " + layer + "; for t in etc usr; do mkdir " + layer + "/$t-up " + layer +
        "/$t-work; mount -t overlay overlay -o lowerdir=/$t,upperdir=" + layer + "/$t-up,workdir=" + layer +
        "/$t-work /$t; done; ";
    const std::string files_in = "mkdir -p /usr/lib/programmmenue; touch /usr/lib/programmmenue/rmenu; "
                                 "ln -s ../lib/programmmenue/rmenu /usr/bin/rmenu; ";
    const std::string files_out = "rm -r /usr/bin/rmenu /usr/lib/programmmenue; ";
    const std::string count = "$(grep -c rmenu /etc/shells || true)";
    Output r = run("mkdir '" + layer + "' && unshare -m --propagation private sh -ec '" + overlays + files_in +
                   "sh " + d + "/postinst configure; sh " + d + "/postinst configure; "
                   "echo after-install $(grep -cx /usr/bin/rmenu /etc/shells) " + count + "; " + files_out +
                   "sh " + d + "/postrm remove; echo after-remove " + count + "; " + files_in +
                   "sh " + d + "/postinst configure; " + files_out + "sh " + d + "/postrm purge; "
                   "echo after-purge " + count + "'");
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.text, "after-install 1 2\nafter-remove 0\nafter-purge 0\n");
}

TEST_F(DebPackage, ProgramsCarryNoSymbolsOrDebugInformation) {
    std::string at = extracted() + "/usr/lib/programmmenue/";
    for (const char* p : kPrograms) {
        Output sections = run("readelf -S -W '" + at + p + "'");
        ASSERT_EQ(sections.status, 0) << sections.text;
        // Shows that readelf really listed sections; without it the two checks for absence would
        // pass on empty output.
        EXPECT_NE(sections.text.find(".text"), std::string::npos) << p;
        EXPECT_EQ(sections.text.find(".symtab"), std::string::npos) << p;
        EXPECT_EQ(sections.text.find(".debug_"), std::string::npos) << p;
    }
}

TEST_F(DebPackage, MenuOfTheExtractedTreeTellsItsVersion) {
    Output v = run("PATH=/usr/bin:/bin '" + extracted() + "/usr/bin/menu' --version");
    EXPECT_EQ(v.status, 0) << v.text;
    // The whole text is compared, error output included, so a single extra warning fails the test.
    EXPECT_EQ(v.text, std::string("menu (Programmmen\xc3\xbc) ") + MENU_VERSION + "\n");
}

// A home made as a user makes one, with `menu --init --demo` of the extracted
// tree (the same files as the packaged template); then that `menu` through
// its link, with no build folder on PATH: the start procedure, the date
// entry's MENU2.BAT, the pause, the menu back, Esc.
TEST_F(DebPackage, MenuRunsTheDemoFromTheExtractedTree) {
    std::string usr = extracted() + "/usr";
    // Without its start procedure `menu` would hand "menu" to the host shell,
    // which finds the command again.
    ASSERT_TRUE(fs::exists(usr + "/lib/programmmenue/MENU.BAT"));
    testing_pc::TempDir home;
    Output init = run("PATH=/usr/bin:/bin '" + usr + "/bin/menu' --init --demo '" + home.path() + "'");
    ASSERT_EQ(init.status, 0) << init.text;
    for (const char* name : {"MENU.DAT", "menu.hlp"})
        EXPECT_EQ(home.read(name), root.read(std::string("usr/share/programmmenue/demo/") + name)) << name;
    auto r = testing_pc::run_program(usr + "/bin/menu", {},
                                     "wait 10\nkey Space Down Down Down Enter\nwait 10\ndump pause\nkey Space\n"
                                     "wait 10\ndump back\nkey Esc\n",
                                     home.path(), {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(r.exit_code, 0) << r.dumps;
    size_t pause = r.dumps.find(" pause ==="), back = r.dumps.find(" back ===");
    ASSERT_NE(pause, std::string::npos) << r.dumps;
    ASSERT_NE(back, std::string::npos) << r.dumps;
    EXPECT_NE(r.dumps.substr(pause, back - pause).find("Heute ist der "), std::string::npos);
    EXPECT_NE(r.dumps.substr(back).find("Tiefer hinab"), std::string::npos);
    EXPECT_FALSE(fs::exists(home.file("MENU2.BAT")));
}

}  // namespace
