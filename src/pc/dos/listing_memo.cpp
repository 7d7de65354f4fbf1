#include "pc/dos/listing_memo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pc/dos/memo_files.h"

namespace pc {
namespace {

constexpr char kMemoName[] = "listings";
constexpr uint32_t kMagic = 0x4d4c4350;  // "PCLM"
constexpr uint32_t kVersion = 1;
constexpr size_t kListingsMax = 64;
// A larger directory is listed at every lookup, as before.
constexpr size_t kNamesMax = 16384;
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

// A listing keeps its names as hashes of their ASCII lower case, sorted: a
// name whose hash is missing is surely missing, one whose hash is there is
// looked up in the directory itself.
struct Listing {
    Stamp stamp;
    std::vector<uint64_t> names;
};

std::vector<Listing> g_listings;  // the oldest first
bool g_loaded = false;
MemoStamp g_loaded_file;

Stamp stamp_of(const struct stat& st) {
    return Stamp{uint64_t(st.st_dev),      uint64_t(st.st_ino),      int64_t(st.st_mtim.tv_sec),
                 int64_t(st.st_mtim.tv_nsec), int64_t(st.st_ctim.tv_sec), int64_t(st.st_ctim.tv_nsec)};
}

uint64_t name_hash(const std::string& name) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        h = (h ^ c) * 0x100000001b3ull;
    }
    return h;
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
        put(out, uint64_t(l.names.size()));
        for (uint64_t h : l.names) put(out, h);
    }
    return out;
}

// Any process of the user can write the file: every count is checked
// against what the file holds, and a file that is not one of ours is none.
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
        if (!take(in, at, l.stamp) || !take(in, at, n) || n > kNamesMax || (in.size() - at) / sizeof(uint64_t) < n)
            return {};
        l.names.resize(size_t(n));
        for (uint64_t& h : l.names) take(in, at, h);
        if (!std::is_sorted(l.names.begin(), l.names.end())) return {};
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

void put_in(std::vector<Listing>& listings, const Listing& l) {
    auto old = find(listings, l.stamp);
    if (old != listings.end()) listings.erase(old);
    listings.push_back(l);
    if (listings.size() > kListingsMax) listings.erase(listings.begin());
}

}  // namespace

bool may_hold(const std::string& dir, const std::string& name) {
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return true;
    Stamp now = stamp_of(st);
    auto l = find(g_listings, now);
    if (l == g_listings.end()) {
        load_if_changed();
        l = find(g_listings, now);
    }
    if (l == g_listings.end()) return true;
    if (!(l->stamp == now)) {
        g_listings.erase(l);
        return true;
    }
    return std::binary_search(l->names.begin(), l->names.end(), name_hash(name));
}

void remember_listing(const std::string& dir, const struct stat& before, const timespec& listed_at,
                      const std::vector<std::string>& names) {
    struct stat after;
    if (before.st_mtim.tv_sec + kSettledSeconds >= listed_at.tv_sec || names.size() > kNamesMax) return;
    if (stat(dir.c_str(), &after) != 0 || !(stamp_of(after) == stamp_of(before))) return;
    Listing l{stamp_of(before), {}};
    for (const std::string& n : names) l.names.push_back(name_hash(n));
    std::sort(l.names.begin(), l.names.end());
    l.names.erase(std::unique(l.names.begin(), l.names.end()), l.names.end());
    put_in(g_listings, l);
    // What other programs of the PC remembered meanwhile stays, with this one added.
    std::string bytes;
    MemoStamp file;
    std::vector<Listing> shared;
    if (read_memo(kMemoName, bytes, file)) shared = parsed(bytes);
    put_in(shared, l);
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
