#include "pc/dos/kept_characters.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "pc/core/state.h"
#include "pc/core/state_bounds.h"
#include "pc/hardware/cp437.h"
#include "pc/hardware/typed_text.h"

namespace pc {
namespace {

struct Source {
    uint64_t serial;
    KeptLine line;
};

// The lines this program read, newest last. Their serials come from the
// PC's count; one above it was given before the machine was switched on
// afresh (a test's next PC) and belongs to no line of this PC.
std::deque<Source>& read_lines() {
    static std::deque<Source> lines;
    return lines;
}

// Every line this program read from a stream, the latest kNotedReadLines,
// in a ring of fixed room: a program reading a large file line by line pays
// a copy a line, no allocation and no write to the PC's state; a line of a
// code page 437 file nothing at all while no UTF-8 line is among them (a
// line handed on then came from no UTF-8 file, whatever it read). Each
// keeps the PC's last serial as it was then, so that one above it tells of
// another PC.
struct NotedLine {
    uint64_t seen_serial;
    bool utf8;
    uint16_t length;  // kNoLength: longer than the room, so it stands in no line handed on
    char text[kKeptLineText];
};
constexpr uint16_t kNoLength = UINT16_MAX;
struct NotedLines {
    NotedLine lines[kNotedReadLines];
    size_t next = 0, count = 0, utf8_count = 0;
    const NotedLine& back(size_t k) const { return lines[(next + kNotedReadLines - 1 - k) % kNotedReadLines]; }
};
NotedLines& noted_lines() {
    static NotedLines lines;
    return lines;
}

uint64_t last_serial() { return __atomic_load_n(&state().kept.last_serial, __ATOMIC_RELAXED); }
uint64_t next_serial() { return __atomic_add_fetch(&state().kept.last_serial, 1, __ATOMIC_RELAXED); }

void drop_lines_of_another_pc() {
    uint64_t last = last_serial();
    std::deque<Source>& lines = read_lines();
    if (!lines.empty() && lines.back().serial > last) lines.clear();
    NotedLines& noted = noted_lines();
    if (noted.count > 0 && noted.back(0).seen_serial > last) noted.count = noted.utf8_count = 0;
}

bool is_edge(char c) { return c == ' ' || c == '\t' || c == '@'; }

// The line without blanks and '@' before it and blanks after it.
std::string_view core_of(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && is_edge(s[b])) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

bool has_other_character(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c != kNoCp437; });
}

std::vector<size_t> no_cp437_places(std::string_view s) {
    std::vector<size_t> at;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == kNoCp437) at.push_back(i);
    return at;
}

// What one source tells of the line's kNoCp437 places.
struct Told {
    bool told = false;
    bool differs = false;
    Original original;
};

void tell(Told& t, const Original& o) {
    if (t.told && !(t.original == o)) t.differs = true;
    t.told = true;
    t.original = o;
}

// Every placement of `source` against `line` where one stands whole in the
// other, and what it tells of each kNoCp437 of `line` (indexed by its order).
void placements(std::string_view line, const std::vector<size_t>& line_places, const KeptLine& source,
                std::vector<Told>& told) {
    std::string_view text = source.text;
    std::vector<size_t> places = no_cp437_places(text);
    if (places.size() != source.originals.size()) return;
    auto original_at = [&](size_t q) {
        size_t k = size_t(std::lower_bound(places.begin(), places.end(), q) - places.begin());
        return source.originals[k];
    };
    auto index_of = [&](size_t p) { return size_t(std::lower_bound(line_places.begin(), line_places.end(), p) - line_places.begin()); };
    // `text` from `start` of the line on: each kNoCp437 of the line in
    // [from, to) of the source's text.
    auto place = [&](size_t start, size_t from, size_t to) {
        for (size_t q = from; q < to; ++q)
            if (text[q] == kNoCp437) tell(told[index_of(start + q - from)], original_at(q));
    };
    std::string_view source_core = core_of(text), line_core = core_of(line);
    size_t source_from = size_t(source_core.data() - text.data());
    if (!source_core.empty() && has_other_character(source_core))
        for (size_t o = line.find(source_core); o != std::string_view::npos; o = line.find(source_core, o + 1))
            place(o, source_from, source_from + source_core.size());
    size_t line_from = size_t(line_core.data() - line.data());
    if (!line_core.empty() && has_other_character(line_core))
        for (size_t o = text.find(line_core); o != std::string_view::npos; o = text.find(line_core, o + 1))
            place(line_from, o, o + line_core.size());
}

bool has_byte_from_80h(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether the newest line read that stands whole in `line` (blanks and '@'
// at its ends aside: the line with options typed behind it) came from a
// UTF-8 text; false when none does.
bool read_from_utf8(std::string_view line) {
    drop_lines_of_another_pc();
    const NotedLines& noted = noted_lines();
    for (size_t k = 0; k < noted.count; ++k) {
        const NotedLine& l = noted.back(k);
        if (l.length == kNoLength) continue;
        std::string_view core = core_of(std::string_view(l.text, l.length));
        if (!core.empty() && line.find(core) != std::string_view::npos) return l.utf8;
    }
    return false;
}

// FNV-1a: what tells a line's text apart in the PC's state.
uint64_t hash_of(std::string_view s) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

// The note that `line` came from a UTF-8 text, made afresh or taken back.
void note_origin(std::string_view line, bool from_utf8) {
    std::string_view core = core_of(line);
    uint64_t hash = hash_of(core);
    Utf8LineState* lines = state().kept.utf8_lines;
    Utf8LineState* slot = &lines[0];
    for (int i = 0; i < kUtf8Lines; ++i) {
        Utf8LineState& s = lines[i];
        if (s.serial != 0 && s.hash == hash && s.length == core.size()) __atomic_store_n(&s.serial, 0, __ATOMIC_RELAXED);
        if (s.serial < slot->serial) slot = &s;
    }
    if (!from_utf8) return;
    __atomic_store_n(&slot->serial, 0, __ATOMIC_RELAXED);
    slot->hash = hash;
    slot->length = core.size();
    __atomic_store_n(&slot->serial, next_serial(), __ATOMIC_RELAXED);
}

// The lines kept in the PC's state, as they are now. A slot that does not
// hold together (its originals do not fit its text) is passed over.
std::vector<Source> handed_on_lines() {
    std::vector<Source> out;
    const KeptCharactersState& k = state().kept;
    for (const KeptLineState& slot : k.lines) {
        uint64_t serial = __atomic_load_n(&slot.serial, __ATOMIC_RELAXED);
        if (serial == 0) continue;
        Source s{serial, {}};
        s.line.text.assign(slot.text, within(slot.length, kKeptLineLengthBound));
        size_t bytes = within(slot.original_bytes, kKeptOriginalBytesBound), at = 0;
        bool sound = true;
        for (char c : s.line.text) {
            if (c != kNoCp437) continue;
            Original o;
            if (at >= bytes || slot.originals[at] > 4 || at + 1 + slot.originals[at] > bytes) {
                sound = false;
                break;
            }
            o.length = slot.originals[at];
            std::memcpy(o.bytes, slot.originals + at + 1, o.length);
            at += 1 + o.length;
            s.line.originals.push_back(o);
        }
        if (sound) out.push_back(std::move(s));
    }
    return out;
}

// Into the slot of the same line, else a free one, else the oldest's.
void keep_handed_on(const KeptLine& line) {
    uint8_t originals[kKeptOriginalBytes];
    size_t bytes = 0;
    for (const Original& o : line.originals) {
        if (bytes + 1 + o.length > sizeof originals) return;
        originals[bytes++] = o.length;
        std::memcpy(originals + bytes, o.bytes, o.length);
        bytes += o.length;
    }
    if (line.text.size() > size_t(kKeptLineText)) return;
    KeptCharactersState& k = state().kept;
    KeptLineState* slot = &k.lines[0];
    for (KeptLineState& s : k.lines) {
        if (s.serial != 0 && within(s.length, kKeptLineLengthBound) == line.text.size() &&
            within(s.original_bytes, kKeptOriginalBytesBound) == bytes &&
            std::memcmp(s.text, line.text.data(), line.text.size()) == 0 && std::memcmp(s.originals, originals, bytes) == 0) {
            slot = &s;
            break;
        }
        if (s.serial < slot->serial) slot = &s;
    }
    slot->serial = 0;
    std::memcpy(slot->text, line.text.data(), line.text.size());
    slot->length = uint16_t(line.text.size());
    std::memcpy(slot->originals, originals, bytes);
    slot->original_bytes = uint16_t(bytes);
    __atomic_store_n(&slot->serial, next_serial(), __ATOMIC_RELAXED);
}

// The typed text, when it stands whole at the end of the line, after a blank
// or from its start: what it tells of the line's kNoCp437 places.
void typed_tells(std::string_view line, const std::vector<size_t>& line_places, const TypedText& typed,
                 std::vector<Told>& told) {
    size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    const std::string& text = typed.text;
    if (text.empty() || end < text.size() || line.substr(end - text.size(), text.size()) != text) return;
    size_t start = end - text.size();
    if (start > 0 && line[start - 1] != ' ' && line[start - 1] != '\t') return;
    for (size_t k = 0; k < line_places.size(); ++k) {
        size_t p = line_places[k];
        if (p < start || p >= end) continue;
        Original o;
        if (char32_t c = typed.originals[p - start]) {
            std::string utf8;
            append_utf8(utf8, c);
            o.length = uint8_t(utf8.size());
            utf8.copy(o.bytes, utf8.size());
        }
        tell(told[k], o);
    }
}

// What each kNoCp437 of `line` stands for; `known` whether anything told.
// The sources speak newest first: the kept lines and the typed text.
std::vector<Original> find_originals(std::string_view line, bool& known) {
    known = false;
    std::vector<size_t> places = no_cp437_places(line);
    std::vector<Original> found(places.size());
    if (places.empty()) return found;
    drop_lines_of_another_pc();
    std::vector<Source> sources = handed_on_lines();
    for (const Source& s : read_lines()) sources.push_back(s);
    const TypedText* typed = typed_text();
    if (typed && typed->serial > __atomic_load_n(&state().kept.last_serial, __ATOMIC_RELAXED)) typed = nullptr;
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.serial > b.serial; });
    std::vector<bool> decided(places.size(), false);
    auto decide = [&](const std::vector<Told>& told) {
        for (size_t k = 0; k < places.size(); ++k) {
            if (decided[k] || !told[k].told) continue;
            decided[k] = true;
            known = true;
            if (!told[k].differs) found[k] = told[k].original;
        }
    };
    for (const Source& s : sources) {
        if (typed && typed->serial > s.serial) {
            std::vector<Told> told(places.size());
            typed_tells(line, places, *typed, told);
            decide(told);
            typed = nullptr;
        }
        std::vector<Told> told(places.size());
        placements(line, places, s.line, told);
        decide(told);
    }
    if (typed) {
        std::vector<Told> told(places.size());
        typed_tells(line, places, *typed, told);
        decide(told);
    }
    for (Original& o : found)
        if (o.length != 0 && !can_stand_for(o)) o = Original{};
    return found;
}

}  // namespace

KeptLine line_of_text(std::string_view text, size_t from, size_t to, const std::vector<LackingAt>& lacking) {
    to = std::min(to, text.size());
    from = std::min(from, to);
    KeptLine line{std::string(text.substr(from, to - from)), {}};
    auto it = std::lower_bound(lacking.begin(), lacking.end(), from,
                               [](const LackingAt& l, size_t at) { return l.at < at; });
    for (size_t i = from; i < to; ++i) {
        if (text[i] != kNoCp437) continue;
        while (it != lacking.end() && it->at < i) ++it;
        line.originals.push_back(it != lacking.end() && it->at == i ? it->original : Original{});
    }
    return line;
}

void keep_read_line(const KeptLine& line) {
    if (line.text.find(kNoCp437) == std::string::npos) return;
    drop_lines_of_another_pc();
    std::deque<Source>& lines = read_lines();
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->line.text == line.text && it->line.originals == line.originals) {
            lines.erase(it);
            break;
        }
    }
    if (lines.size() >= kKeptReadLines) lines.pop_front();
    lines.push_back(Source{next_serial(), line});
}

void note_read_line(std::string_view line, bool from_utf8) {
    NotedLines& noted = noted_lines();
    if (!from_utf8 && noted.utf8_count == 0) return;
    uint64_t last = last_serial();
    if (noted.count > 0 && noted.back(0).seen_serial > last) noted.count = noted.utf8_count = 0;
    NotedLine& l = noted.lines[noted.next];
    if (noted.count == kNotedReadLines && l.utf8) --noted.utf8_count;
    noted.utf8_count += from_utf8;
    l.seen_serial = last;
    l.utf8 = from_utf8;
    l.length = line.size() <= sizeof l.text ? uint16_t(line.size()) : kNoLength;
    if (l.length != kNoLength) std::memcpy(l.text, line.data(), line.size());
    noted.next = (noted.next + 1) % kNotedReadLines;
    noted.count = std::min(noted.count + 1, kNotedReadLines);
}

void hand_on(std::string_view text) {
    while (!text.empty()) {
        size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bool known;
        std::vector<Original> originals = find_originals(line, known);
        if (known) keep_handed_on(KeptLine{std::string(line), std::move(originals)});
        if (has_byte_from_80h(line)) note_origin(line, read_from_utf8(line));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

bool handed_on_from_utf8(std::string_view line) {
    std::string_view core = core_of(line);
    if (!has_byte_from_80h(core)) return false;
    uint64_t hash = hash_of(core);
    for (const Utf8LineState& s : state().kept.utf8_lines)
        if (__atomic_load_n(&s.serial, __ATOMIC_RELAXED) != 0 && s.hash == hash && s.length == core.size()) return true;
    return false;
}

void forget_read_lines() {
    read_lines().clear();
    noted_lines().count = noted_lines().utf8_count = 0;
}

std::vector<Original> originals_of(std::string_view line) {
    bool known;
    return find_originals(line, known);
}

std::string host_text(std::string_view line) { return host_text(line, 0); }

std::string host_text(std::string_view line, size_t from) {
    from = std::min(from, line.size());
    std::vector<Original> originals = originals_of(line);
    std::string out;
    out.reserve(line.size() - from);
    size_t k = 0, plain = from;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != kNoCp437) continue;
        const Original& o = originals[k++];
        if (o.length == 0 || i < from) continue;
        out += cp437_line_to_utf8(line.substr(plain, i - plain));
        out.append(o.bytes, o.length);
        plain = i + 1;
    }
    out += cp437_line_to_utf8(line.substr(plain));
    return out;
}

}  // namespace pc
