// The hand-over files in a restricted session. Every file the account can
// write is open to it: an editor's or a pager's save command reaches the
// PC's own copies of MENU2.BAT and MENU_OPT.DAT in its state folder. So the
// PC keeps what its programs wrote into them in its state, which no program
// of the account can reach (pc/core/restricted.h). A copy this PC did not
// write, or one changed since, is a forged hand-over: it runs nothing, the
// log says so (refused reason=handover-mismatch) and the session ends.
#pragma once
#include <string>

namespace pc {

// True in a restricted session: the PC keeps what it writes.
bool keeping_handovers();

// The PC wrote hand-over file `name` (MENU2.BAT or MENU_OPT.DAT, any case)
// whole; `path` is the copy it reads back. False when the text is longer
// than the state keeps: the write fails as on a full disk.
bool keep_handover(const std::string& name, const std::string& path, const std::string& text);
// The PC deleted it.
void forget_handover(const std::string& name);
// The path of the copy the PC wrote and keeps, "" when there is none.
std::string kept_handover_path(const std::string& name);
// The entry whose lines the kept MENU2.BAT holds, as the menu named it
// (code page 437), "" when it did not.
std::string kept_handover_entry(const std::string& name);
// The longest text kept.
size_t kept_handover_limit();

// `bytes` were read from `path`, a hand-over file: they must be what the PC
// kept for it. Otherwise the session ends here (logged).
void check_handover(const std::string& path, const std::string& bytes);
// A copy at `path` that the PC never wrote: the session ends here (logged).
[[noreturn]] void forged_handover(const std::string& path);

// The bytes of the file at `path`; false when it cannot be read.
bool read_handover_bytes(const std::string& path, std::string& bytes);

}  // namespace pc
