#include "pc/dos/listing_memo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "pc/dos/memo_files.h"

namespace pc {
namespace {

constexpr char kMemoName[] = "listings";
constexpr uint32_t kMagic = 0x4d4c4350;  // "PCLM"
constexpr uint32_t kVersion = 2;
constexpr size_t kListingsMax = 64;
// A larger directory is listed at every lookup, as before.
constexpr size_t kNamesMax = 16384;
constexpr size_t kNameMax = 4096;
constexpr time_t kSettledSeconds = 2;

struct Stamp {
    uint64_t dev, ino;
    int64_t modified_sec, modified_nsec, changed_sec, changed_nsec;
    bool same_directory(const Stamp& o) const { return dev == o.dev && ino == o.ino; }
    bool operator==(const Stamp& o) const {
        return same_directory(o) && modified_sec == o.modified_sec && modified_nsec == o.modified_nsec &&
               changed_sec == o.changed_sec && changed_nsec == o.changed_nsec;
    }
};

// A name of a listing, with its place in the listing's order. A listing keeps
// its names sorted by their ASCII lower case, so that a lookup in any case is
// a binary search.
struct Entry {
    uint32_t order;
    std::string name;
};

struct Listing {
    Stamp stamp;
    std::vector<Entry> entries;
};

std::vector<Listing> g_listings;  // the oldest first
bool g_loaded = false;
MemoStamp g_loaded_file;

Stamp stamp_of(const struct stat& st) {
    return Stamp{uint64_t(st.st_dev),      uint64_t(st.st_ino),      int64_t(st.st_mtim.tv_sec),
                 int64_t(st.st_mtim.tv_nsec), int64_t(st.st_ctim.tv_sec), int64_t(st.st_ctim.tv_nsec)};
}

unsigned char lower(char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// ASCII case folded, as strcasecmp compares in the C locale.
int compare_nocase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool sorted_before(const Entry& a, const Entry& b) {
    int c = compare_nocase(a.name, b.name);
    return c != 0 ? c < 0 : a.order < b.order;
}

template <typename T>
void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool take(const std::string& in, size_t& at, T& value) {
    if (in.size() - at < sizeof value) return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

std::string serialised(const std::vector<Listing>& listings) {
    std::string out;
    put(out, kMagic);
    put(out, kVersion);
    put(out, uint64_t(listings.size()));
    for (const Listing& l : listings) {
        put(out, l.stamp);
        put(out, uint64_t(l.entries.size()));
        for (const Entry& e : l.entries) {
            put(out, e.order);
            put(out, uint16_t(e.name.size()));
            out += e.name;
        }
    }
    return out;
}

// Any process of the user can write the file: every count and length is
// checked against what the file holds, and a file that is not one of ours,
// or holds a listing out of order, is none.
std::vector<Listing> parsed(const std::string& in) {
    std::vector<Listing> out;
    size_t at = 0;
    uint32_t magic = 0, version = 0;
    uint64_t count = 0;
    if (!take(in, at, magic) || !take(in, at, version) || !take(in, at, count) || magic != kMagic ||
        version != kVersion || count > kListingsMax)
        return {};
    for (uint64_t i = 0; i < count; ++i) {
        Listing l;
        uint64_t n = 0;
        if (!take(in, at, l.stamp) || !take(in, at, n) || n > kNamesMax) return {};
        l.entries.resize(size_t(n));
        for (Entry& e : l.entries) {
            uint16_t len = 0;
            if (!take(in, at, e.order) || !take(in, at, len) || len == 0 || len > kNameMax || in.size() - at < len)
                return {};
            e.name.assign(in, at, len);
            at += len;
        }
        if (!std::is_sorted(l.entries.begin(), l.entries.end(), sorted_before)) return {};
        out.push_back(std::move(l));
    }
    return out;
}

void load_if_changed() {
    MemoStamp now;
    bool there = memo_stamp(kMemoName, now);
    if (g_loaded && (!there || now == g_loaded_file)) return;
    g_loaded = true;
    std::string bytes;
    if (there && read_memo(kMemoName, bytes, g_loaded_file)) g_listings = parsed(bytes);
}

std::vector<Listing>::iterator find(std::vector<Listing>& listings, const Stamp& dir) {
    return std::find_if(listings.begin(), listings.end(), [&](const Listing& l) { return l.stamp.same_directory(dir); });
}

// Puts `l` in place of an older listing of its directory; false when it
// holds that listing already.
bool put_in(std::vector<Listing>& listings, const Listing& l) {
    auto old = find(listings, l.stamp);
    if (old != listings.end() && old->stamp == l.stamp) return false;
    if (old != listings.end()) listings.erase(old);
    listings.push_back(l);
    if (listings.size() > kListingsMax) listings.erase(listings.begin());
    return true;
}

std::string looked_up(const Listing& l, const std::string& name) {
    auto first = std::lower_bound(l.entries.begin(), l.entries.end(), name, [](const Entry& e, const std::string& n) {
        return compare_nocase(e.name, n) < 0;
    });
    const Entry* found = nullptr;
    for (auto it = first; it != l.entries.end() && compare_nocase(it->name, name) == 0; ++it) {
        if (it->name == name) return name;
        if (!found || it->order < found->order) found = &*it;
    }
    return found ? found->name : "";
}

}  // namespace

std::optional<std::string> remembered_entry(const std::string& dir, const std::string& name) {
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return std::nullopt;
    Stamp now = stamp_of(st);
    auto l = find(g_listings, now);
    if (l == g_listings.end()) {
        load_if_changed();
        l = find(g_listings, now);
    }
    if (l == g_listings.end()) return std::nullopt;
    if (!(l->stamp == now)) {
        g_listings.erase(l);
        return std::nullopt;
    }
    return looked_up(*l, name);
}

void remember_listing(const std::string& dir, const struct stat& before, const timespec& listed_at,
                      const std::vector<std::string>& names) {
    struct stat after;
    if (before.st_mtim.tv_sec + kSettledSeconds >= listed_at.tv_sec || names.size() > kNamesMax) return;
    if (stat(dir.c_str(), &after) != 0 || !(stamp_of(after) == stamp_of(before))) return;
    Listing l{stamp_of(before), {}};
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty() || names[i].size() > kNameMax) return;
        l.entries.push_back({uint32_t(i), names[i]});
    }
    std::sort(l.entries.begin(), l.entries.end(), sorted_before);
    put_in(g_listings, l);
    // What other programs of the PC remembered meanwhile stays, with this one added.
    std::string bytes;
    MemoStamp file;
    std::vector<Listing> shared;
    if (read_memo(kMemoName, bytes, file)) shared = parsed(bytes);
    if (!put_in(shared, l)) return;
    std::string out = serialised(shared);
    while (out.size() > kMemoBytesMax && !shared.empty()) {
        shared.erase(shared.begin());
        out = serialised(shared);
    }
    if (!write_memo(kMemoName, out) || !memo_stamp(kMemoName, file)) return;
    g_listings = shared;
    g_loaded_file = file;
}

}  // namespace pc
