// A PC whose drive's root is a fresh temporary directory, which is also the
// current directory while the test runs.
#pragma once
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "pc/core/options.h"
#include "pc/dos/streams.h"
#include "tests/support/pc_test.h"

class DosTest : public testing_pc::PcTest {
protected:
    void SetUp() override {
        PcTest::SetUp();
        char buf[PATH_MAX];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        saved_cwd_ = buf;
        pc::Options o;
        o.root = root.path();
        power(o);
        ASSERT_EQ(chdir(root.path().c_str()), 0);
    }
    void TearDown() override {
        pc::close_all_streams();
        if (chdir(saved_cwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << saved_cwd_;
        PcTest::TearDown();
    }
    void mkdirs(const std::string& rel) { std::filesystem::create_directories(root.file(rel)); }
    // The host path of `rel` below the root ("" is the root itself).
    std::string host(const std::string& rel) const { return rel.empty() ? root.path() : root.file(rel); }
    static std::string host_cwd() {
        char buf[PATH_MAX];
        return getcwd(buf, sizeof buf) ? buf : "";
    }
    // INT 21h 47h into an 80-byte buffer: whether the carry flag is set, AX,
    // the text, and whether anything was written at all or past 64 bytes.
    struct CurrentDir { bool carry; uint16_t ax; std::string text; bool written, past_64; };
    static CurrentDir dos_getcwd(uint8_t drive = 0) {
        char buf[80];
        std::memset(buf, '#', sizeof buf);
        dos::REGS r{};
        r.h.ah = 0x47;
        r.h.dl = drive;
        dos::int86buf(0x21, &r, &r, buf);
        bool written = false, past = false;
        for (int i = 0; i < 80; ++i) (i < 64 ? written : past) |= buf[i] != '#';
        return CurrentDir{(r.x.cflag & 1) != 0, r.x.ax,
                          written ? std::string(buf, strnlen(buf, 64)) : "", written, past};
    }
    // INT 21h 3Bh: true when the carry flag stays clear.
    static bool dos_chdir(const char* path, uint16_t* ax = nullptr) {
        dos::REGS r{};
        r.h.ah = 0x3B;
        dos::int86buf(0x21, &r, &r, const_cast<char*>(path));
        if (ax) *ax = r.x.ax;
        return !(r.x.cflag & 1);
    }
    testing_pc::TempDir root;

private:
    std::string saved_cwd_;
};
