// What the programs of one PC remember for one another between their
// starts: small files in the PC's state folder, always reached through its
// descriptor (the directory listings of dos/listing_memo.h, the aliases
// handed out of dos/alias_memo.h). Each is replaced as a whole, so a reader
// never meets half a file. Without a folder (a machine switched on for a
// test or for the check), and in a restricted session, whose account can
// write the folder's files, nothing is kept, and every program looks afresh.
#pragma once
#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>

namespace pc {

// The state folder, held open by the session; -1 for none.
void keep_memos_in(int folder);

// What tells one version of a memo file from the next.
struct MemoStamp {
    ino_t ino = 0;
    off_t size = -1;
    timespec changed{};
    bool operator==(const MemoStamp& o) const;
};

// The memo file's bytes and its stamp; false when there is none, it is no
// regular file, or it is larger than any memo is written.
bool read_memo(const char* name, std::string& bytes, MemoStamp& stamp);
// Its stamp alone; false when there is none.
bool memo_stamp(const char* name, MemoStamp& stamp);
// Replaces the memo file by `bytes`; false when it cannot be (no folder, a
// full disk), and then what was there stays.
bool write_memo(const char* name, std::string_view bytes);

// The largest memo file: larger ones are neither written nor read.
constexpr size_t kMemoBytesMax = 1 << 20;

}  // namespace pc
