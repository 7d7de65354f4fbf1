// The hand-over files MENU2.BAT and MENU_OPT.DAT: what a menu leaves for the
// next program of its PC. Several terminals may run menus in one home. So
// beside the home's own file each PC keeps a copy of its own in its state
// directory, and reads that one first. Nothing one PC writes is run by
// another. A home that cannot be written gets the copies alone, and no
// hand-over file is ever written through a link planted in the home.
#pragma once
#include <fcntl.h>

#include <optional>
#include <string>
#include <string_view>

namespace pc {

inline constexpr const char* kHandoverNames[] = {"MENU2.BAT", "MENU_OPT.DAT"};
// MENU2.BAT or MENU_OPT.DAT, in any case.
bool is_handover_name(const std::string& name);

// The folder this PC keeps its own copies in: its state folder, open as
// `folder` (held by the session; -1 for none). Every own copy is reached
// through that descriptor, so a folder renamed or put in its place later is
// never followed. Without one (a machine switched on for a test) the
// hand-over files are files of their directory alone. The file kStartedMark
// there tells when the PC was switched on: a home's hand-over file made
// since then is another PC's, which this one never sees.
inline constexpr const char* kStartedMark = "started";
void keep_own_copies_in(int folder);

// What this PC sees as hand-over file `name` of host directory `dir`.
// `entry` is the directory's entry of that name in any case: its host path,
// "" when there is none. The caller gives it where it knows it already. Else
// the lookup finds it where it needs it, and leaves it there: always for
// `directory`.
// An own copy's host path (`own_path`, and what own_copy_to_write gives)
// starts at the state folder's descriptor (/proc/self/fd/N/...): whatever
// opens it by that path opens it through the folder this program holds.
enum class Handover {
    own_copy,   // its own copy, at `own_path`, written by a program of this PC
    deleted,    // deleted by this PC, or another PC's: missing, whatever the directory holds
    directory,  // nothing of its own: the directory's entry from before, if there is one
};
Handover seen_handover(const std::string& dir, const std::string& name, std::string& own_path,
                       std::optional<std::string>& entry);
// The path a new own copy of `name` in `dir` gets, ready to be written in
// place; empty without an own-copies directory or when it cannot be.
std::string own_copy_to_write(const std::string& dir, const std::string& name);

// DOS's delete of the hand-over file: this PC's copy and the directory's
// entry go, and the entry stays missing for this PC until it writes the file
// again. False when the file did not exist for this PC.
bool delete_handover(const std::string& dir, const std::string& name);

// Writes a hand-over file as a whole. The text goes into new files beside
// the home's entry and the own copy. They replace those only when every
// write and close has succeeded. A failed write, close or rename leaves what
// was there.
class HandoverWriter {
public:
    HandoverWriter() = default;
    HandoverWriter(const HandoverWriter&) = delete;
    HandoverWriter& operator=(const HandoverWriter&) = delete;
    ~HandoverWriter();

    // `dir` is a directory (split_host_target checked it). False when the
    // file cannot be created: a directory of that name in the way, or
    // neither the directory nor the own copies can take a new file.
    bool open(const std::string& dir, const std::string& name);
    bool write(std::string_view bytes);
    long written() const { return written_; }
    // Puts the new text in place; false when any write, close or rename
    // failed, and then nothing has changed.
    bool commit();

private:
    struct Target {
        int at = AT_FDCWD;  // `temp` and `path` are relative to it
        int fd = -1;
        std::string temp, path;
    };
    void flush();
    void abandon();

    Target home_, own_;
    std::string name_;
    std::string pending_;
    std::string kept_;  // the whole text, for a restricted session to keep
    long written_ = 0;
    bool failed_ = false;
};

}  // namespace pc
