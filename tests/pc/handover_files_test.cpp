// MENU2.BAT and MENU_OPT.DAT through the PC's streams: replaced as a whole,
// never written through a planted link, and this PC's own copy read first.
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include "pc/dos/directories.h"
#include "pc/dos/handover_files.h"
#include "tests/pc/dos_fixture.h"
#include "tests/support/files.h"

namespace {

class Handover : public DosTest {
protected:
    void TearDown() override {
        pc::keep_own_copies_in(-1);
        if (own_fd >= 0) close(own_fd);
        DosTest::TearDown();
    }
    // The state folder, open as the session holds it.
    void keep_own_copies() {
        if (own_fd < 0) own_fd = open(own.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        pc::keep_own_copies_in(own_fd);
    }
    // An own copy's path starts at the folder's descriptor.
    std::string through_folder() const { return "/proc/self/fd/" + std::to_string(own_fd) + "/"; }
    static bool write(const char* name, const std::string& text) {
        dos::FILE* f = dos::fopen(name, "w");
        if (!f) return false;
        dos::fputs(text.c_str(), f);
        return dos::fclose(f) == 0;
    }
    static std::string read(const char* name) {
        dos::FILE* f = dos::fopen(name, "r");
        if (!f) return "<none>";
        std::string all;
        char buf[128];
        while (dos::fgets(buf, sizeof buf, f)) all += buf;
        dos::fclose(f);
        return all;
    }
    // Another PC writes the home's file.
    void other_pc_writes(const char* name, const std::string& text) {
        std::filesystem::remove(root.file(name));
        root.write(name, text);
    }
    testing_pc::TempDir own;
    int own_fd = -1;
};

TEST_F(Handover, APlantedLinkIsReplacedNeverWrittenThrough) {
    // The order matters: own copies are switched on for the second pass and not off again within
    // the test.
    for (bool own_copies : {false, true}) {
        if (own_copies) keep_own_copies();
        root.write("victim.txt", "bleibt");
        std::filesystem::create_symlink(root.file("victim.txt"), root.file("MENU_OPT.DAT"));
        // A hard link shares the victim's contents without being a symbolic link, so only
        // replacing the directory entry protects the victim. The mixed case also shows that the
        // name is found regardless of case.
        std::filesystem::create_hard_link(root.file("victim.txt"), root.file("Menu2.Bat"));
        EXPECT_TRUE(write("menu_opt.dat", "1\n")) << own_copies;
        EXPECT_TRUE(write("MENU2.BAT", "@echo off\n")) << own_copies;
        EXPECT_EQ(root.read("victim.txt"), "bleibt") << own_copies;
        EXPECT_FALSE(std::filesystem::is_symlink(root.file("MENU_OPT.DAT"))) << own_copies;
        EXPECT_EQ(root.read("MENU_OPT.DAT"), "1\r\n") << own_copies;
        EXPECT_EQ(root.read("Menu2.Bat"), "@echo off\r\n") << "the entry keeps its case";
        struct stat st;
        ASSERT_EQ(stat(root.file("Menu2.Bat").c_str(), &st), 0);
        // Writing in place would leave the count at 2, for victim.txt and this name.
        EXPECT_EQ(st.st_nlink, 1u) << "a file of its own, no longer the victim's";
        // The names must be free again, as creating a link throws when its name exists.
        for (const char* f : {"victim.txt", "MENU_OPT.DAT", "Menu2.Bat"}) std::filesystem::remove(root.file(f));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()), {}), 0) << "no new file left beside";
}

TEST_F(Handover, ADirectoryInTheWayCannotBeOpened) {
    for (bool own_copies : {false, true}) {
        if (own_copies) keep_own_copies();
        mkdirs("menu2.bat");
        EXPECT_FALSE(write("MENU2.BAT", "x\n")) << own_copies;
        EXPECT_TRUE(std::filesystem::is_directory(root.file("menu2.bat")));
        // This remove throws on a folder that is not empty, so the failed open must not have left
        // anything inside.
        std::filesystem::remove(root.file("menu2.bat"));
    }
}

TEST_F(Handover, ThisPcsOwnCopyIsReadFirst) {
    keep_own_copies();
    root.write("MENU_OPT.DAT", "vorher\r\n");
    EXPECT_EQ(read("menu_opt.dat"), "vorher\n") << "nothing of its own yet: the home's file";
    ASSERT_TRUE(write("MENU_OPT.DAT", "eigen\n"));
    EXPECT_EQ(root.read("MENU_OPT.DAT"), "eigen\r\n") << "the home's file is written as well";
    other_pc_writes("MENU_OPT.DAT", "fremd\r\n");
    EXPECT_EQ(read("MENU_OPT.DAT"), "eigen\n");
    std::string seen = pc::host_path("menu_opt.dat", false);
    EXPECT_EQ(seen.rfind(through_folder(), 0), 0u) << seen;
}

TEST_F(Handover, WhatThisPcDeletedStaysDeletedUntilItWritesTheFileAgain) {
    keep_own_copies();
    ASSERT_TRUE(write("MENU2.BAT", "@echo eigen\n"));
    EXPECT_EQ(dos::remove("menu2.bat"), 0);
    EXPECT_FALSE(std::filesystem::exists(root.file("MENU2.BAT"))) << "the home's file goes too";
    other_pc_writes("MENU2.BAT", "@echo fremd\r\n");
    EXPECT_EQ(read("MENU2.BAT"), "<none>");
    EXPECT_EQ(pc::host_path("menu2.bat", false), "");
    EXPECT_EQ(pc::host_path_or_host_name("menu2.bat", false), "") << "nor does the interpreter's lookup find it";
    EXPECT_EQ(dos::remove("menu2.bat"), -1) << "already gone for this PC";
    ASSERT_TRUE(write("MENU2.BAT", "@echo neu\n"));
    EXPECT_EQ(read("MENU2.BAT"), "@echo neu\n");
}

// A new text that cannot be renamed into place fails the close, and then
// nothing has changed: with a directory in the way of the own copy (the open
// does not look there), or of the home's file (put there after the open), the
// other file keeps the text from before, and nothing is left beside them.
TEST_F(Handover, ANewTextThatCannotBeRenamedIntoPlaceFailsTheCloseAndChangesNothing) {
    keep_own_copies();
    const std::string own_copy = pc::own_copy_to_write(root.path(), "MENU2.BAT");
    ASSERT_FALSE(own_copy.empty());
    const std::string home_file = root.file("MENU2.BAT");
    auto directory_at = [](const std::string& path) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    };
    ASSERT_EQ(own_copy.rfind(through_folder(), 0), 0u) << own_copy;
    const std::string own_relative = own_copy.substr(through_folder().size());
    struct Case {
        const char* in_the_way;
        std::string blocked;
        std::function<std::string()> kept;
        bool before_the_open;
    } cases[] = {{"of the own copy", own_copy, [&] { return root.read("MENU2.BAT"); }, true},
                 {"of the home's file", home_file, [&] { return own.read(own_relative); }, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_the_way);
        ASSERT_TRUE(write("MENU2.BAT", "@echo alt\n"));
        if (c.before_the_open) directory_at(c.blocked);
        dos::FILE* f = dos::fopen("MENU2.BAT", "w");
        ASSERT_NE(f, nullptr);
        if (!c.before_the_open) directory_at(c.blocked);
        dos::fputs("@echo neu\n", f);
        EXPECT_NE(dos::fclose(f), 0);
        std::filesystem::remove(c.blocked);
        EXPECT_EQ(c.kept(), "@echo alt\r\n");
        for (const std::string& dir : {root.path(), own_copy.substr(0, own_copy.rfind('/'))})
            for (const auto& e : std::filesystem::directory_iterator(dir))
                EXPECT_EQ(e.path().filename().string().rfind(".MENU2.BAT.", 0), std::string::npos)
                    << "left beside: " << e.path();
    }
}

TEST_F(Handover, WithoutOwnCopiesTheyArePlainFilesOfTheirDirectory) {
    ASSERT_TRUE(write("menu2.bat", "@echo off\n"));
    EXPECT_EQ(root.read("MENU2.BAT"), "@echo off\r\n");
    EXPECT_EQ(pc::host_path("MENU2.BAT", false), root.file("MENU2.BAT"));
    EXPECT_EQ(dos::remove("menu2.bat"), 0);
    // Here the second removal fails because the file is really gone from the disk.
    EXPECT_EQ(dos::remove("menu2.bat"), -1);
}

}  // namespace

namespace {

// A home's hand-over file made after this PC was switched on is another
// PC's: this one neither reads, runs nor deletes it.
TEST_F(Handover, AnotherPcsFileMadeSinceTheStartIsNotSeen) {
    // Sets access and modification time alike, to a whole second.
    auto made_at = [](const std::string& path, time_t when) {
        struct timespec t[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, 0), 0) << path;
    };
    // A fixed moment keeps the result independent of the clock. The mark gets this time, and the
    // two files lie 60 seconds before and after it.
    const time_t start = 1700000000;
    own.write(pc::kStartedMark, "");
    made_at(own.file(pc::kStartedMark), start);
    root.write("MENU_OPT.DAT", "von vorher\r\n");
    made_at(root.file("MENU_OPT.DAT"), start - 60);
    root.write("MENU2.BAT", "@echo fremd\r\n");
    made_at(root.file("MENU2.BAT"), start + 60);
    keep_own_copies();
    EXPECT_EQ(read("menu_opt.dat"), "von vorher\n") << "put there before the start";
    EXPECT_EQ(read("menu2.bat"), "<none>");
    EXPECT_EQ(dos::remove("menu2.bat"), -1);
    // The refused removal must also leave the other PC's file as it was.
    EXPECT_EQ(root.read("MENU2.BAT"), "@echo fremd\r\n");
}

// Another process renames the state folder and puts a folder of its own,
// laid out alike, in its place: this PC goes on with its own copies, in the
// folder it opened, and never reads, runs or changes the one put there.
TEST_F(Handover, AStateFolderReplacedByNameIsNeverFollowed) {
    own.write(pc::kStartedMark, "");
    keep_own_copies();
    ASSERT_TRUE(write("MENU2.BAT", "@echo eigen\n"));
    ASSERT_TRUE(write("MENU_OPT.DAT", "1\n"));
    const std::string own_copy = pc::host_path("menu2.bat", false);
    const std::string folder = own_copy.substr(through_folder().size(), own_copy.rfind('/') - through_folder().size());
    const std::string moved = own.path() + ".weg";
    ASSERT_EQ(rename(own.path().c_str(), moved.c_str()), 0);
    std::filesystem::create_directories(own.file(folder));
    own.write(pc::kStartedMark, "");
    own.write(folder + "/MENU2.BAT", "@echo fremd\r\n");
    own.write(folder + "/MENU_OPT.DAT.deleted", "");
    EXPECT_EQ(read("MENU2.BAT"), "@echo eigen\n");
    EXPECT_EQ(read("MENU_OPT.DAT"), "1\n") << "the mark put there is not this PC's";
    ASSERT_TRUE(write("MENU2.BAT", "@echo neu\n"));
    EXPECT_EQ(dos::remove("menu_opt.dat"), 0);
    EXPECT_EQ(testing_pc::read_file(moved + "/" + folder + "/MENU2.BAT"), "@echo neu\r\n");
    EXPECT_TRUE(std::filesystem::exists(moved + "/" + folder + "/MENU_OPT.DAT.deleted"));
    EXPECT_EQ(own.read(folder + "/MENU2.BAT"), "@echo fremd\r\n") << "the folder put there was written";
    std::filesystem::remove_all(moved);
}

}  // namespace
