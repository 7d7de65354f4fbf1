/*
 * Holds the alias bindings in memory as a copy of one memo file shared by the PC's programs.
 * Lookup and binding both go through load_if_changed first, which rereads the file when its stamp
 * differs from the one last seen. A new binding is added to a copy of the list and written out
 * whole, and the list in memory changes only once that has worked.
 */
#include "pc/dos/alias_memo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pc/dos/memo_files.h"

namespace pc {
namespace {

constexpr char kMemoName[] = "aliases";
constexpr uint32_t kMagic = 0x414c4350;  // "PCLA"
constexpr uint32_t kVersion = 1;
constexpr size_t kAliasMax = 12;        // 8.3
constexpr size_t kHostNameMax = 4096;  // longer than any host name

struct Bound {
    uint64_t dev, ino;
    AliasBinding binding;
    bool in(const struct stat& dir) const { return dev == uint64_t(dir.st_dev) && ino == uint64_t(dir.st_ino); }
};

std::vector<Bound> g_bound;
bool g_loaded = false;
MemoStamp g_loaded_file;

// Appends the value's raw bytes in the machine's own order, so take must read each field with the
// same type and in the same sequence.
template <typename T>
void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool take(const std::string& in, size_t& at, T& value) {
    // `at` moves only past bytes already checked, so it never exceeds the size and this
    // subtraction cannot wrap.
    if (in.size() - at < sizeof value) return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

bool take_text(const std::string& in, size_t& at, size_t max, std::string& text) {
    uint16_t n = 0;
    if (!take(in, at, n) || n == 0 || n > max || in.size() - at < n) return false;
    text = in.substr(at, n);
    at += n;
    // A zero byte inside would cut the name short wherever it is used as a C string.
    return text.find('\0') == std::string::npos;
}

// The header takes 12 bytes. An entry with alias "LONGNA~2" and a host name of 20 bytes takes 8 +
// 8 + 2 + 8 + 2 + 20 = 48.
std::string serialised(const std::vector<Bound>& bound) {
    std::string out;
    put(out, kMagic);
    put(out, kVersion);
    put(out, uint32_t(bound.size()));
    for (const Bound& b : bound) {
        put(out, b.dev);
        put(out, b.ino);
        put(out, uint16_t(b.binding.alias.size()));
        out += b.binding.alias;
        put(out, uint16_t(b.binding.host_name.size()));
        out += b.binding.host_name;
    }
    return out;
}

// Any process of the user can write the file: every length is checked, and
// a file that is not one of ours binds nothing.
std::vector<Bound> parsed(const std::string& in) {
    std::vector<Bound> out;
    size_t at = 0;
    uint32_t magic = 0, version = 0, count = 0;
    if (!take(in, at, magic) || !take(in, at, version) || !take(in, at, count) || magic != kMagic ||
        version != kVersion || count > kAliasBindingsMax)
        return {};
    for (uint32_t i = 0; i < count; ++i) {
        Bound b;
        if (!take(in, at, b.dev) || !take(in, at, b.ino) || !take_text(in, at, kAliasMax, b.binding.alias) ||
            !take_text(in, at, kHostNameMax, b.binding.host_name))
            return {};
        out.push_back(std::move(b));
    }
    return out;
}

// Another program of the PC may have bound an alias since this one looked.
void load_if_changed() {
    MemoStamp now;
    if (!memo_stamp(kMemoName, now)) {
        g_bound.clear();  // no PC with a folder, or none that bound an alias yet
        g_loaded = false;
        return;
    }
    if (g_loaded && now == g_loaded_file) return;
    std::string bytes;
    // g_loaded tells that the file was read, not that it parsed: a malformed one gives an empty
    // list and is not read again until its stamp changes.
    g_loaded = read_memo(kMemoName, bytes, g_loaded_file);
    g_bound = g_loaded ? parsed(bytes) : std::vector<Bound>{};
}

bool already_bound(const std::vector<Bound>& bound, const struct stat& dir, const std::string& alias,
                   const std::string& host_name) {
    return std::any_of(bound.begin(), bound.end(), [&](const Bound& b) {
        return b.in(dir) && (b.binding.alias == alias || b.binding.host_name == host_name);
    });
}

}  // namespace

std::vector<AliasBinding> bound_aliases(const struct stat& dir) {
    load_if_changed();
    std::vector<AliasBinding> out;
    for (const Bound& b : g_bound)
        if (b.in(dir)) out.push_back(b.binding);
    return out;
}

void bind_alias(const struct stat& dir, const std::string& alias, const std::string& host_name) {
    if (alias.empty() || alias.size() > kAliasMax || host_name.empty() || host_name.size() > kHostNameMax) return;
    load_if_changed();
    if (already_bound(g_bound, dir, alias, host_name)) return;
    std::vector<Bound> bound = g_bound;
    bound.push_back({uint64_t(dir.st_dev), uint64_t(dir.st_ino), {alias, host_name}});
    // Neither parsed nor this function leaves more than 256 entries, so one push makes at most 257
    // and one erase is enough.
    if (bound.size() > kAliasBindingsMax) bound.erase(bound.begin());
    if (!write_memo(kMemoName, serialised(bound)) || !memo_stamp(kMemoName, g_loaded_file)) return;
    g_bound = bound;
}

}  // namespace pc
