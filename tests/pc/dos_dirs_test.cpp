// DOS's directory functions on host directories: 47h get and 3Bh change the
// current directory, in DOS form below the drive's root.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>

#include <set>
#include <vector>

#include "pc/core/options.h"
#include "pc/dos/memo_files.h"
#include "tests/pc/dos_fixture.h"

class DosDirs : public DosTest {
protected:
    // What 47h gives in the folder `rel` below the root.
    std::string dos_form_of(const std::string& rel) {
        EXPECT_EQ(chdir(host(rel).c_str()), 0);
        std::string d = dos_getcwd().text;
        EXPECT_EQ(chdir(root.path().c_str()), 0);
        return d;
    }
    // Until a file made now gets a later birth time than `path` has: the
    // file system's clock ticks coarsely, and names made in one tick are
    // ordered by their inodes alone.
    static void wait_for_a_later_file_time(const std::string& path) {
        struct statx made;
        if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &made) != 0 ||
            !(made.stx_mask & STATX_BTIME))
            return;
        for (;;) {
            struct timespec now;
            clock_gettime(CLOCK_REALTIME_COARSE, &now);
            if (now.tv_sec > made.stx_btime.tv_sec ||
                (now.tv_sec == made.stx_btime.tv_sec && now.tv_nsec > long(made.stx_btime.tv_nsec)))
                return;
            usleep(1000);
        }
    }
};

TEST_F(DosDirs, CurrentDirectoryInDosForm) {
    mkdirs("Sub/x");
    mkdirs("Sub/Deeper Name");
    mkdirs("Men\u00fc");
    struct Case { const char* dir; const char* dos; } cases[] = {
        {"", ""}, {"Sub", "Sub"}, {"Sub/x", "Sub\\x"}, {"Sub/Deeper Name", "Sub\\DEEPER~1"}, {"Men\u00fc", "Men\x81"}};
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(host(c.dir).c_str()), 0);
        for (uint8_t drive : {0, 3}) {
            CurrentDir d = dos_getcwd(drive);
            EXPECT_FALSE(d.carry) << c.dir;
            EXPECT_EQ(d.ax, 0x0100);
            EXPECT_TRUE(d.written);
            EXPECT_EQ(d.text, c.dos);
        }
    }
}

TEST_F(DosDirs, OtherDrivesAreInvalid) {
    CurrentDir d = dos_getcwd(1);
    EXPECT_TRUE(d.carry);
    EXPECT_EQ(d.ax, 0x0F);
    EXPECT_FALSE(d.written);
}

// DOS's buffer holds 64 bytes with the closing zero: 63 characters fit, a
// longer path is reported with the carry flag and nothing is written.
// Folders of seven letters down to `length` characters in DOS form.
std::string deep(size_t length, char sep) {
    std::string path;
    for (; length > 8; length -= 8) path += std::string(7, 'd') + sep;
    return path + std::string(length, 'e');
}

TEST_F(DosDirs, PathLongerThanDosHoldsIsAnErrorNeverTruncated) {
    struct Case { size_t length; bool fits; } cases[] = {{63, true}, {64, false}, {120, false}};
    for (const Case& c : cases) {
        std::string rel = deep(c.length, '/');
        mkdirs(rel);
        ASSERT_EQ(chdir(host(rel).c_str()), 0);
        CurrentDir d = dos_getcwd();
        EXPECT_EQ(d.carry, !c.fits) << c.length;
        EXPECT_FALSE(d.past_64) << c.length;
        if (c.fits) {
            EXPECT_EQ(d.text, deep(c.length, '\\'));
        } else {
            EXPECT_EQ(d.ax, 0x0F);
            EXPECT_FALSE(d.written) << c.length;
        }
    }
}

TEST_F(DosDirs, OutsideTheRootIsAnError) {
    mkdirs("inner");
    mkdirs("inner2");
    pc::Options o;
    o.root = host("inner");
    power(o);
    // The root's parent, and a sibling whose name starts with the root's name.
    for (const char* dir : {"", "inner2"}) {
        ASSERT_EQ(chdir(host(dir).c_str()), 0);
        CurrentDir d = dos_getcwd();
        EXPECT_TRUE(d.carry) << dir;
        EXPECT_FALSE(d.written) << dir;
    }
    ASSERT_EQ(chdir(host("inner").c_str()), 0);
    EXPECT_FALSE(dos_getcwd().carry);
}

TEST_F(DosDirs, ChangeDirectory) {
    mkdirs("Sub/x");
    struct Case { const char* from; const char* path; const char* want; } cases[] = {
        {"", "SUB", "Sub"},
        {"", "sub\\X", "Sub/x"},
        {"", "Sub/x", "Sub/x"},
        {"Sub/x", "\\", ""},
        {"Sub/x", "..", "Sub"},
        {"Sub/x", "..\\..\\..", ""},  // no way above the root
        {"Sub", "\\SUB\\.\\x", "Sub/x"},
        {"", "C:\\sub", "Sub"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(host(c.from).c_str()), 0);
        EXPECT_TRUE(dos_chdir(c.path)) << c.path;
        EXPECT_EQ(host_cwd(), host(c.want)) << c.path;
    }
}

TEST_F(DosDirs, ChangeToAMissingDirectorySetsCarry) {
    mkdirs("Sub");
    root.write("Sub/file.txt", "x");
    ASSERT_EQ(chdir(host("Sub").c_str()), 0);
    for (const char* path : {"nowhere", "\\nowhere\\sub", "file.txt", "FILE.TXT\\x", ""}) {
        uint16_t ax = 0;
        EXPECT_FALSE(dos_chdir(path, &ax)) << '"' << path << '"';
        EXPECT_EQ(ax, 0x03) << path;
        EXPECT_EQ(host_cwd(), host("Sub")) << "the current directory stays";
    }
}

// Host names DOS cannot hold appear under FAT's short aliases, which every
// DOS call takes back to the host entry; names DOS can hold stay as they are.
TEST_F(DosDirs, NamesDosCannotHoldAppearUnderShortAliases) {
    struct Case {
        const char* host;
        const char* dos;  // code page 437
    } cases[] = {
        {"My Men\u00fc", "MYMEN\x9A~1"},
        {"a|touch X", "A_TOUC~1"},
        {"a>b", "A_B~1"},
        {"nl\ntouch Y", "NL_TOU~1"},
        {".config", "CONFIG~1"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"Preis \u20ac", "PREIS_~1"},
        {"123456789", "123456~1"},
        {"a;b%c&d", "A_B_C_~1"},
        {"Gr\u00f6\u00dfe", "Gr\x94\xE1" "e"},
        {"ab\xC3", "AB_~1"},  // a UTF-8 sequence cut short: no character DOS can hold
        {"ma3kq7z1", "ma3kq7z1"},
        {"x_y-z.t1", "x_y-z.t1"},
    };
    for (const Case& c : cases) mkdirs(c.host);
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(host(c.host).c_str()), 0) << c.host;
        EXPECT_EQ(dos_getcwd().text, c.dos) << c.host;
        ASSERT_EQ(chdir(root.path().c_str()), 0);
        std::string lower = c.dos;
        for (char& ch : lower) ch = ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch == '\x9A' ? '\x81' : ch;
        for (const std::string& path : {std::string(c.dos), "\\" + lower}) {
            EXPECT_TRUE(dos_chdir(path.c_str())) << path;
            EXPECT_EQ(host_cwd(), host(c.host)) << path;
            ASSERT_EQ(chdir(root.path().c_str()), 0);
        }
    }
    for (const char* never : {"My Men\u00fc", "a|touch X", "a>b", "archive.tar.gz", "Preis"})
        EXPECT_FALSE(dos_chdir(never)) << "a host name DOS cannot hold is no DOS name: " << never;
}

// Entries that begin alike are numbered in the order they were made; the
// numbers are the same on every call, and an unrelated entry changes none.
TEST_F(DosDirs, AliasesAreNumberedAndStayTheSame) {
    mkdirs("Projekt Alpha");
    mkdirs("Projekt Beta");
    mkdirs("projekt gamma");
    std::set<std::string> seen;
    std::vector<std::string> before;
    for (const char* name : {"Projekt Alpha", "Projekt Beta", "projekt gamma"}) {
        std::string d = dos_form_of(name);
        EXPECT_EQ(d.substr(0, 7), "PROJEK~") << name;
        seen.insert(d);
        before.push_back(d);
        ASSERT_TRUE(dos_chdir(d.c_str())) << d;
        EXPECT_EQ(host_cwd(), host(name)) << d;
        ASSERT_EQ(chdir(root.path().c_str()), 0);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"PROJEK~1", "PROJEK~2", "PROJEK~3"}));
    mkdirs("Anderes Ding");
    mkdirs("kurz");
    std::vector<std::string> after;
    for (const char* name : {"Projekt Alpha", "Projekt Beta", "projekt gamma"}) after.push_back(dos_form_of(name));
    EXPECT_EQ(after, before);
}

// Ten names that begin alike: from the tenth on the number takes three
// characters, and the alias keeps to eight before the dot. Every alias opens
// its own entry, directories through 47h and 3Bh, files through the streams.
TEST_F(DosDirs, TheTenthOfNamesThatBeginAlikeIsADosNameToo) {
    std::set<std::string> want;
    for (int n = 1; n <= 9; ++n) want.insert("PROJEK~" + std::to_string(n));
    want.insert("PROJE~10");
    std::set<std::string> aliases;
    for (int n = 1; n <= 10; ++n) {
        std::string name = "Projekt Nummer " + std::to_string(n);
        mkdirs(name);
        root.write(name + ".txt", std::to_string(n));
    }
    for (int n = 1; n <= 10; ++n) aliases.insert(dos_form_of("Projekt Nummer " + std::to_string(n)));
    EXPECT_EQ(aliases, want);
    std::set<std::string> entered, read;
    for (const std::string& alias : want) {
        EXPECT_TRUE(dos_chdir(alias.c_str())) << alias;
        entered.insert(host_cwd());
        ASSERT_EQ(chdir(root.path().c_str()), 0);
        dos::FILE* f = dos::fopen((alias + ".TXT").c_str(), "r");
        ASSERT_NE(f, nullptr) << alias << ".TXT";
        char buf[8] = {};
        read.insert(dos::fgets(buf, sizeof buf, f) ? buf : "");
        dos::fclose(f);
    }
    EXPECT_EQ(entered.size(), 10u) << "each alias its own directory";
    EXPECT_EQ(entered.count(root.path()), 0u);
    EXPECT_EQ(read, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

// A name made later never takes an alias from one made before it, whatever
// inode the file system gives it: here the inode of a folder removed just
// before, which is lower than the older name's on file systems that reuse
// inodes (ext4 does).
TEST_F(DosDirs, ANameMadeLaterLeavesTheOlderNamesTheirAliases) {
    mkdirs("Platzhalter");
    mkdirs("Projekt Gamma");
    wait_for_a_later_file_time(host("Projekt Gamma"));
    std::filesystem::remove(host("Platzhalter"));
    mkdirs("Projekt Alpha");
    for (const char* session : {"this session", "the next"}) {
        EXPECT_EQ(dos_form_of("Projekt Gamma"), "PROJEK~1") << session;
        EXPECT_EQ(dos_form_of("Projekt Alpha"), "PROJEK~2") << session;
        ASSERT_TRUE(dos_chdir("projek~1")) << session;
        EXPECT_EQ(host_cwd(), host("Projekt Gamma")) << session;
        ASSERT_EQ(chdir(root.path().c_str()), 0);
        pc::Options o;
        o.root = root.path();
        power(o);
    }
}

TEST_F(DosDirs, NewNamesAreDosNames) {
    for (const char* name : {"neu.txt", "gr\x94\xE1" "e.txt"}) {
        dos::FILE* f = dos::fopen(name, "w");
        ASSERT_NE(f, nullptr) << name;
        dos::fclose(f);
    }
    EXPECT_TRUE(std::filesystem::exists(root.file("NEU.TXT")));
    EXPECT_TRUE(std::filesystem::exists(root.file("GR\u00d6\u00dfE.TXT"))) << "upper case as DOS writes it, in UTF-8";
    for (const char* name : {"a b.txt", "lang-der-name.txt", "x|y", "a.b.c", ".versteckt", "ende."})
        EXPECT_EQ(dos::fopen(name, "w"), nullptr) << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()), {}), 2);
}

// An alias a program was given stays with its entry for the PC's session,
// however the entries that begin alike come and go: a path holding it (the
// menu's home) never leads to another directory. Once its entry is gone it
// names nothing.
class AliasesHandedOut : public DosDirs {
protected:
    void SetUp() override {
        DosDirs::SetUp();
        memo_fd_ = open(memos_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(memo_fd_, 0);
        pc::keep_memos_in(memo_fd_);
    }
    void TearDown() override {
        pc::keep_memos_in(-1);
        close(memo_fd_);
        DosDirs::TearDown();
    }
    // Folders of `dir` made in this order, each with a later birth time.
    void make_in_order(const std::string& dir, const std::vector<std::string>& names) {
        for (const std::string& n : names) {
            mkdirs(dir + "/" + n);
            wait_for_a_later_file_time(host(dir + "/" + n));
        }
    }

private:
    testing_pc::TempDir memos_;
    int memo_fd_ = -1;
};

TEST_F(AliasesHandedOut, StayWithTheirEntryWhenAnOlderOneGoesOrComes) {
    struct Case {
        const char* what;
        const char* change;  // a shell command run in the case's folder
    } cases[] = {
        {"an older one removed", "rmdir longname-aaa"},
        {"an older one renamed away", "mv longname-aaa anders"},
        {"an older folder renamed into the names that begin alike", "mv alt longname-000"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = "f" + std::to_string(++n);
        make_in_order(dir, {"alt", "longname-aaa", "longname-bbb", "longname-ccc"});
        ASSERT_EQ(dos_form_of(dir + "/longname-bbb"), dir + "\\LONGNA~2");
        ASSERT_EQ(std::system(("cd " + host(dir) + " && " + c.change).c_str()), 0);
        EXPECT_EQ(dos_form_of(dir + "/longname-bbb"), dir + "\\LONGNA~2");
        ASSERT_TRUE(dos_chdir(("\\" + dir + "\\LONGNA~2").c_str()));
        EXPECT_EQ(host_cwd(), host(dir + "/longname-bbb"));
        ASSERT_EQ(chdir(root.path().c_str()), 0);
        std::string ccc = dos_form_of(dir + "/longname-ccc");
        EXPECT_NE(ccc, dir + "\\LONGNA~2");
        ASSERT_TRUE(dos_chdir(("\\" + ccc).c_str())) << ccc;
        EXPECT_EQ(host_cwd(), host(dir + "/longname-ccc")) << ccc;
        ASSERT_EQ(chdir(root.path().c_str()), 0);
        std::filesystem::remove(host(dir + "/longname-bbb"));
        EXPECT_FALSE(dos_chdir(("\\" + dir + "\\LONGNA~2").c_str())) << "the alias of a folder gone names nothing";
        EXPECT_EQ(dos_form_of(dir + "/longname-ccc"), ccc);
    }
}

