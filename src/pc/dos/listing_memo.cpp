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
constexpr uint32_t kVersion = 3;
constexpr size_t kListingsMax = 64;
// A larger directory is listed at every lookup, as before.
constexpr uint32_t kNamesMax = 16384;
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

// One name of a listing, found by the hash of its ASCII lower case: the
// entries of a listing are sorted by hash, then by their place in the
// listing's order, so that a lookup is a binary search in the bytes as they
// were read, without taking them apart first.
struct Entry {
    uint64_t hash;
    uint32_t order;
    uint32_t name_at;  // in the names after the entries
    uint32_t name_size;
    uint32_t unused;
};

// A listing as it is kept and written: its stamp, the count of its entries,
// the size of its names, the entries, the names.
struct Head {
    Stamp stamp;
    uint32_t count;
    uint32_t names_size;
};

struct Listing {
    Stamp stamp;
    std::string bytes;  // Head, then the entries and names
};

std::vector<Listing> g_listings;  // the oldest first
std::vector<Listing> g_unshared;  // listed since the last share_listings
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
bool same_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

uint64_t name_hash(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (char c : name) h = (h ^ lower(c)) * 0x100000001b3ull;
    return h;
}

Entry entry_at(const std::string& bytes, uint32_t i) {
    Entry e;
    std::memcpy(&e, bytes.data() + sizeof(Head) + size_t(i) * sizeof(Entry), sizeof e);
    return e;
}

Head head_of(const std::string& bytes) {
    Head h;
    std::memcpy(&h, bytes.data(), sizeof h);
    return h;
}

Listing make_listing(const Stamp& stamp, const std::vector<std::string>& names) {
    std::vector<Entry> entries;
    std::string blob;
    for (size_t i = 0; i < names.size(); ++i) {
        entries.push_back({name_hash(names[i]), uint32_t(i), uint32_t(blob.size()), uint32_t(names[i].size()), 0});
        blob += names[i];
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.order < b.order;
    });
    Head h{stamp, uint32_t(entries.size()), uint32_t(blob.size())};
    Listing l{stamp, std::string(reinterpret_cast<const char*>(&h), sizeof h)};
    l.bytes.append(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(Entry));
    l.bytes += blob;
    return l;
}

// Any process of the user can write the file: a listing whose counts,
// sizes, order or names do not fit what it holds is none, nor is a file
// that is not one of ours.
bool sound(const std::string& bytes) {
    if (bytes.size() < sizeof(Head)) return false;
    Head h = head_of(bytes);
    if (h.count > kNamesMax || bytes.size() != sizeof(Head) + size_t(h.count) * sizeof(Entry) + h.names_size)
        return false;
    uint64_t last_hash = 0;
    uint32_t last_order = 0;
    for (uint32_t i = 0; i < h.count; ++i) {
        Entry e = entry_at(bytes, i);
        if (e.name_size == 0 || e.name_size > kNameMax || e.name_at > h.names_size || h.names_size - e.name_at < e.name_size)
            return false;
        if (i > 0 && (e.hash < last_hash || (e.hash == last_hash && e.order <= last_order))) return false;
        last_hash = e.hash;
        last_order = e.order;
    }
    return true;
}

std::vector<Listing> parsed(const std::string& in) {
    std::vector<Listing> out;
    uint32_t magic = 0, version = 0, count = 0;
    size_t at = 3 * sizeof(uint32_t);
    if (in.size() < at) return {};
    std::memcpy(&magic, in.data(), 4);
    std::memcpy(&version, in.data() + 4, 4);
    std::memcpy(&count, in.data() + 8, 4);
    if (magic != kMagic || version != kVersion || count > kListingsMax) return {};
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t size = 0;
        if (in.size() - at < sizeof size) return {};
        std::memcpy(&size, in.data() + at, sizeof size);
        at += sizeof size;
        if (in.size() - at < size) return {};
        Listing l{{}, in.substr(at, size_t(size))};
        at += size_t(size);
        if (!sound(l.bytes)) return {};
        l.stamp = head_of(l.bytes).stamp;
        out.push_back(std::move(l));
    }
    return out;
}

std::string serialised(const std::vector<Listing>& listings) {
    uint32_t head[3] = {kMagic, kVersion, uint32_t(listings.size())};
    std::string out(reinterpret_cast<const char*>(head), sizeof head);
    for (const Listing& l : listings) {
        uint64_t size = l.bytes.size();
        out.append(reinterpret_cast<const char*>(&size), sizeof size);
        out += l.bytes;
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
    const std::string& b = l.bytes;
    Head h = head_of(b);
    uint64_t hash = name_hash(name);
    uint32_t lo = 0, hi = h.count;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (entry_at(b, mid).hash < hash) lo = mid + 1;
        else hi = mid;
    }
    const char* names = b.data() + sizeof(Head) + size_t(h.count) * sizeof(Entry);
    std::string found;
    for (uint32_t i = lo; i < h.count; ++i) {
        Entry e = entry_at(b, i);
        if (e.hash != hash) break;
        std::string_view candidate(names + e.name_at, e.name_size);
        if (candidate == name) return name;
        if (found.empty() && same_nocase(candidate, name)) found = candidate;  // the first in the listing's order
    }
    return found;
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
    for (const std::string& n : names)
        if (n.empty() || n.size() > kNameMax) return;
    Listing l = make_listing(stamp_of(before), names);
    if (put_in(g_listings, l)) g_unshared.push_back(std::move(l));
}

void share_listings() {
    if (g_unshared.empty()) return;
    // What other programs of the PC remembered meanwhile stays, with these added.
    std::string bytes;
    MemoStamp file;
    std::vector<Listing> shared;
    if (read_memo(kMemoName, bytes, file)) shared = parsed(bytes);
    bool changed = false;
    for (const Listing& l : g_unshared) changed |= put_in(shared, l);
    g_unshared.clear();
    if (!changed) return;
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
