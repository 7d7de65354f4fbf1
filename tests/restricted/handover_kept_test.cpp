// The kept hand-over in the test process: a PC switched on here, restricted
// (a test binary of its own, as the setting lasts for the process). A
// stream of a hand-over file reads the bytes the machine compared with what
// it kept, never the file again; a file that differs at the open ends the
// session with status 1. The memo files of the state folder, which the
// account can write, are neither read nor written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pc/core/restricted.h"
#include "pc/dos/memo_files.h"
#include "pc/seam.h"
#include "tests/support/files.h"
#include "tests/support/pc_test.h"

namespace {

class KeptHandover : public testing_pc::PcTest {
protected:
    void SetUp() override {
        setenv("PC_RESTRICTED", "1", 1);
        pc::take_restricted_settings();
        PcTest::SetUp();
        ASSERT_EQ(getcwd(cwd_, sizeof cwd_), cwd_);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        dos::FILE* f = dos::fopen("menu_opt.dat", "w");
        ASSERT_NE(f, nullptr);
        ASSERT_GE(dos::fputs("3\n1\n", f), 0);
        ASSERT_EQ(dos::fclose(f), 0);
    }
    void TearDown() override {
        if (chdir(cwd_) != 0) ADD_FAILURE();
        PcTest::TearDown();
    }
    testing_pc::TempDir dir;
    char cwd_[4096];
};

TEST_F(KeptHandover, AStreamReadsWhatWasComparedWhateverTheFileHoldsLater) {
    dos::FILE* f = dos::fopen("menu_opt.dat", "r");
    ASSERT_NE(f, nullptr);
    testing_pc::write_file(dir.file("MENU_OPT.DAT"), "7\r\n7\r\n");
    char line[16];
    ASSERT_NE(dos::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "3\n");
    dos::fclose(f);
}

TEST_F(KeptHandover, AFileChangedBeforeTheOpenEndsTheSession) {
    testing_pc::write_file(dir.file("MENU_OPT.DAT"), "7\r\n7\r\n");
    EXPECT_EXIT(dos::fopen("menu_opt.dat", "r"), ::testing::ExitedWithCode(1), "");
}

// What the PC's programs remember for one another (listings, aliases):
// a file planted in the folder is not taken, and nothing is put there.
TEST_F(KeptHandover, TheStateFolderKeepsNoMemos) {
    testing_pc::TempDir folder;
    testing_pc::write_file(folder.file("listings"), "planted");
    int fd = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    pc::keep_memos_in(fd);
    std::string bytes;
    pc::MemoStamp stamp;
    EXPECT_FALSE(pc::read_memo("listings", bytes, stamp));
    EXPECT_FALSE(pc::memo_stamp("listings", stamp));
    EXPECT_FALSE(pc::write_memo("aliases", "x"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("aliases")));
    pc::keep_memos_in(-1);
    close(fd);
}

}  // namespace
