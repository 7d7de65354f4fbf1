#include "pc/dos/names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "pc/dos/alias_memo.h"
#include "pc/dos/directories.h"
#include "pc/dos/handover_files.h"
#include "pc/hardware/cp437.h"

namespace pc {
namespace {

constexpr size_t kBaseMax = 8, kExtMax = 3;
constexpr char kNoChar = 0;  // a host character code page 437 lacks

// Letters of code page 437 beyond ASCII: the accented letters and ß.
bool cp437_letter(unsigned char c) { return (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5) || c == 0xE1; }

bool name_char(char ch) {
    auto c = static_cast<unsigned char>(ch);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           cp437_letter(c);
}

// Upper case as DOS's country table has it for code page 437.
char upper(char ch) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    switch (c) {
        case 0x81: return char(0x9A);  // ü
        case 0x82: return char(0x90);  // é
        case 0x84: return char(0x8E);  // ä
        case 0x86: return char(0x8F);  // å
        case 0x87: return char(0x80);  // ç
        case 0x91: return char(0x92);  // æ
        case 0x94: return char(0x99);  // ö
        case 0xA4: return char(0xA5);  // ñ
        default: return ch;
    }
}

bool same_nocase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// The host name's characters in code page 437, kNoChar for any it lacks.
std::string as_cp437(const std::string& host_name) {
    std::string out;
    for (size_t at = 0; at < host_name.size();) {
        char32_t c;
        size_t used = decode_utf8(host_name, at, c);
        if (used == 0) {  // a sequence cut short by the name's end: no character
            used = host_name.size() - at;
            c = 0xFFFD;
        }
        int code = c < 0x80 ? int(c) : unicode_to_cp437(c);
        out += code <= 0 ? kNoChar : char(code);
        at += used;
    }
    return out;
}

std::string as_utf8(const std::string& dos_name) {
    std::string out;
    for (char ch : dos_name) {
        if (static_cast<unsigned char>(ch) < 0x80) out += ch;
        else append_utf8(out, cp437_to_unicode(static_cast<unsigned char>(ch)));
    }
    return out;
}

// True when the host name is a DOS name as it stands; `dos` gets its spelling.
bool is_dos_name_as_it_stands(const std::string& host_name, std::string& dos) {
    dos = as_cp437(host_name);
    return is_plain_dos_name(dos);
}

// What FAT builds a short name from: blanks and leading dots dropped, the
// extension behind the last dot, every character a name cannot hold as '_',
// all in upper case.
struct Basis {
    std::string base, ext;
    std::string group() const { return base.substr(0, kBaseMax - 2) + "." + ext; }
};

Basis basis_of(const std::string& host_name) {
    std::string chars;
    for (char c : as_cp437(host_name))
        if (c != ' ') chars += c;
    chars.erase(0, chars.find_first_not_of('.'));
    size_t dot = chars.rfind('.');
    std::string base = dot == std::string::npos ? chars : chars.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : chars.substr(dot + 1);
    auto clean = [](const std::string& part, size_t max) {
        std::string out;
        for (char c : part) {
            if (c == '.') continue;
            if (out.size() < max) out += name_char(c) ? upper(c) : '_';
        }
        return out;
    };
    Basis b{clean(base, kBaseMax), clean(ext, kExtMax)};
    if (b.base.empty()) b.base.push_back('_');
    return b;
}

std::string alias(const Basis& b, size_t number) {
    std::string tail = std::to_string(number);
    tail.insert(tail.begin(), '~');
    std::string name = b.base.substr(0, kBaseMax - std::min(tail.size(), kBaseMax - 1)) + tail;
    return b.ext.empty() ? name : name + "." + b.ext;
}

struct RawEntry {
    std::string name;
    ino_t ino;
};

std::vector<RawEntry> read_entries(const std::string& dir) {
    std::vector<RawEntry> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") out.push_back({name, e->d_ino});
    }
    closedir(d);
    return out;
}

struct Age {
    bool known;
    struct statx_timestamp birth;
};

Age age_of(int dir_fd, const std::string& name) {
    struct statx st;
    if (dir_fd < 0 || statx(dir_fd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0 ||
        !(st.stx_mask & STATX_BTIME))
        return Age{false, {}};
    return Age{true, st.stx_btime};
}

bool born_before(const struct statx_timestamp& a, const struct statx_timestamp& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

bool same_birth(const struct statx_timestamp& a, const struct statx_timestamp& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Puts the entries that share the start of an alias in the order they were
// made in. That is by their birth times where the file system keeps them.
// Else, and within one tick of its clock, it is by their inodes. Inodes alone are no order:
// ext4 gives a new entry the inode of one removed before, lower than an
// older entry's.
void order_by_age(const std::string& dir, const std::vector<RawEntry>& raw, std::vector<size_t>& members) {
    std::map<size_t, Age> ages;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool all_known = true;
    for (size_t m : members) all_known &= (ages[m] = age_of(fd, raw[m].name)).known;
    if (fd >= 0) close(fd);
    std::sort(members.begin(), members.end(), [&](size_t a, size_t b) {
        const Age &x = ages[a], &y = ages[b];
        if (all_known && !same_birth(x.birth, y.birth)) return born_before(x.birth, y.birth);
        return raw[a].ino != raw[b].ino ? raw[a].ino < raw[b].ino : raw[a].name < raw[b].name;
    });
}

// The number behind the alias's '~', or 0.
size_t number_of(const std::string& alias) {
    size_t tilde = alias.find('~');
    if (tilde == std::string::npos) return 0;
    size_t n = 0, at = tilde + 1;
    for (; at < alias.size() && alias[at] >= '0' && alias[at] <= '9' && n < 1000000; ++at) n = n * 10 + size_t(alias[at] - '0');
    return at == tilde + 1 ? 0 : n;
}

// Numbers the members of one group (in the order they were made in). An
// alias bound to a member's host name stays that member's; a bound alias
// whose entry is gone is given to no other; the rest take the free numbers
// in their order.
void number_group(const std::string& group, const std::vector<size_t>& members, const std::vector<RawEntry>& raw,
                  const std::vector<Basis>& bases, const std::vector<AliasBinding>& bindings,
                  std::vector<DosEntry>& out) {
    std::map<size_t, bool> taken;
    std::map<std::string, size_t> bound;
    for (const AliasBinding& b : bindings) {
        Basis basis = basis_of(b.host_name);
        size_t n = number_of(b.alias);
        if (basis.group() != group || n == 0 || alias(basis, n) != b.alias || taken.count(n) || bound.count(b.host_name))
            continue;
        taken[n] = true;
        bound[b.host_name] = n;
    }
    size_t next = 1;
    for (size_t m : members) {
        auto it = bound.find(raw[m].name);
        size_t n = 0;
        if (it != bound.end()) {
            n = it->second;
        } else {
            while (taken.count(next)) ++next;
            n = next++;
        }
        out[m].dos_name = alias(bases[m], n);
    }
}

// The directory's entries in DOS form. The entries that share the start of an
// alias are numbered in the order they were made in. A new entry takes the
// next number, and the older ones keep theirs, as do entries whose alias was
// handed out (dos/alias_memo.h). `dir_st` gets the directory's status where
// an alias needed it (st_ino 0 otherwise).
std::vector<DosEntry> listing(const std::string& dir, struct stat* dir_st = nullptr) {
    std::vector<RawEntry> raw = read_entries(dir);
    std::vector<DosEntry> out(raw.size());
    std::map<std::string, std::vector<size_t>> groups;
    std::vector<Basis> bases(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        out[i].host_path = join_host_path(dir, raw[i].name);
        out[i].hidden = raw[i].name[0] == '.';
        if (is_dos_name_as_it_stands(raw[i].name, out[i].dos_name)) continue;
        bases[i] = basis_of(raw[i].name);
        groups[bases[i].group()].push_back(i);
    }
    struct stat st {};
    std::vector<AliasBinding> bindings;
    if (!groups.empty() && stat(dir.c_str(), &st) == 0) bindings = bound_aliases(st);
    if (dir_st) *dir_st = st;
    for (auto& [group, members] : groups) {
        if (members.size() > 1) order_by_age(dir, raw, members);
        number_group(group, members, raw, bases, bindings, out);
    }
    return out;
}

const DosEntry* find_in(const std::vector<DosEntry>& entries, const std::string& dos_name) {
    for (const DosEntry& e : entries)
        if (e.dos_name == dos_name) return &e;
    for (const DosEntry& e : entries)
        if (same_nocase(e.dos_name, dos_name)) return &e;
    return nullptr;
}

}  // namespace

bool is_plain_dos_name(const std::string& dos_name) {
    size_t dot = dos_name.find('.');
    std::string base = dos_name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : dos_name.substr(dot + 1);
    if (base.empty() || base.size() > kBaseMax || ext.size() > kExtMax) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    return std::all_of(base.begin(), base.end(), name_char) && std::all_of(ext.begin(), ext.end(), name_char);
}

std::string new_host_name(const std::string& dos_name) {
    std::string up;
    for (char c : dos_name) up += upper(c);
    return as_utf8(up);
}

std::string dos_name_of(const std::string& dir, const std::string& host_name) {
    std::string dos;
    if (is_dos_name_as_it_stands(host_name, dos)) return dos;
    struct stat dir_st;
    for (const DosEntry& e : listing(dir, &dir_st)) {
        if (e.host_path != join_host_path(dir, host_name)) continue;
        // A program gets the alias: it stays this entry's from now on.
        if (dir_st.st_ino != 0) bind_alias(dir_st, e.dos_name, host_name);
        return e.dos_name;
    }
    return alias(basis_of(host_name), 1);  // an entry gone meanwhile
}

std::string resolve_dos_name(const std::string& dir, const std::string& dos_name) {
    if (is_handover_name(dos_name)) {
        std::string own;
        std::optional<std::string> entry;
        switch (seen_handover(dir, dos_name, own, entry)) {
            case Handover::own_copy: return own;
            case Handover::deleted: return "";
            case Handover::directory: return *entry;
        }
    }
    if (dos_name.find('~') != std::string::npos) {
        std::vector<DosEntry> entries = listing(dir);
        const DosEntry* e = find_in(entries, dos_name);
        return e ? e->host_path : "";
    }
    if (!is_plain_dos_name(dos_name)) return "";
    // A host character beyond ASCII is no ASCII character in code page 437,
    // and DOS's upper case keeps it beyond ASCII. So an ASCII name matches
    // only a host name of the same ASCII letters, which the host compares.
    if (std::all_of(dos_name.begin(), dos_name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string found = find_entry_nocase(dir, dos_name);
        return found.empty() ? "" : join_host_path(dir, found);
    }
    struct stat st;
    std::string exact = join_host_path(dir, as_utf8(dos_name));
    if (lstat(exact.c_str(), &st) == 0) return exact;
    for (const RawEntry& r : read_entries(dir)) {
        std::string dos;
        if (is_dos_name_as_it_stands(r.name, dos) && same_nocase(dos, dos_name)) return join_host_path(dir, r.name);
    }
    return "";
}

std::vector<DosEntry> dos_directory(const std::string& dir) {
    std::vector<DosEntry> entries = listing(dir);
    for (const char* name : kHandoverNames) {
        std::string own;
        const DosEntry* found = find_in(entries, name);
        std::optional<std::string> entry = found ? found->host_path : "";
        Handover seen = seen_handover(dir, name, own, entry);
        if (seen == Handover::directory) continue;
        auto same = [&](const DosEntry& e) { return same_nocase(e.dos_name, name); };
        entries.erase(std::remove_if(entries.begin(), entries.end(), same), entries.end());
        if (seen == Handover::own_copy) entries.push_back({name, own, false});
    }
    return entries;
}

}  // namespace pc
