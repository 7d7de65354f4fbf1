#include "pc/dos/text.h"

#include <cstdio>
#include <cstring>

#include "pc/core/options.h"
#include "pc/dos/directories.h"
#include "pc/dos/handover_files.h"
#include "pc/hardware/cp437.h"

namespace pc {
namespace {

// Codes a text stream, the BIOS teletype or the interpreter act on instead of
// showing them: a character that code page 437 puts there is no text.
bool is_text_control(int code) {
    switch (code) {
        case 0x00: case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0D: case 0x1A: return true;
        default: return false;
    }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `at` (no overlong forms, no
// surrogates, nothing above U+10FFFF), with its character; 0 when there is none.
size_t sequence(std::string_view s, size_t at, char32_t& c) {
    auto byte = [&](size_t i) { return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0; };
    unsigned char b = byte(0);
    if (b < 0x80) {
        c = b;
        return 1;
    }
    size_t len;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    c = b & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if (!continuation(byte(i))) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return len;
}

char looked_up_text_code(char32_t c) {
    if (c < 0x80) return char(c);
    int code = unicode_to_cp437(c);
    return code < 0 || is_text_control(code) ? kNoCp437 : char(code);
}

// The code page 437 code of each character below U+0800 (most of the text
// a European writes), looked up once.
struct SmallCodes {
    char code[0x800];
    SmallCodes() {
        for (char32_t c = 0; c < 0x800; ++c) code[c] = looked_up_text_code(c);
    }
};

const SmallCodes& small_codes() {
    static const SmallCodes codes;
    return codes;
}

// The square code page 437 shows for kNoCp437, which stands for itself.
constexpr char32_t kSquare = 0x25A0;

uint64_t load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The end of the run of ASCII bytes from `at` on.
size_t ascii_run(std::string_view s, size_t at) {
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    while (at + 8 <= s.size() && (load8(s.data() + at) & kHighBits) == 0) at += 8;
    while (at < s.size() && static_cast<unsigned char>(s[at]) < 0x80) ++at;
    return at;
}

// The sequence at `at` of a piece, a two-byte one without the general walk.
inline size_t sequence_at(std::string_view s, size_t at, char32_t& c) {
    auto b = static_cast<unsigned char>(s[at]);
    if (b >= 0xC2 && b <= 0xDF && at + 1 < s.size()) {
        auto n = static_cast<unsigned char>(s[at + 1]);
        if (continuation(n)) {
            c = (char32_t(b & 0x1F) << 6) | (n & 0x3F);
            return 2;
        }
    }
    return sequence(s, at, c);
}

// A character at `at` that the next piece may still go on: its bytes are not
// all there.
bool undecided(std::string_view s, size_t at, bool last) { return !last && s.size() - at < 4; }

// What a character becomes, and whether that is a kNoCp437 standing for
// another character (so the text holds something lacking).
char text_code_of(const SmallCodes& small, char32_t c, bool& lacking) {
    char code = c < 0x800 ? small.code[c] : looked_up_text_code(c);
    lacking = code == kNoCp437 && c != kSquare;
    return code;
}

}  // namespace

char cp437_text_code(char32_t c) { return c < 0x800 ? small_codes().code[c] : looked_up_text_code(c); }

size_t Utf8Measure::feed(std::string_view piece, bool last) {
    const SmallCodes& small = small_codes();
    size_t at = 0;
    if (!started_) {
        if (piece.size() < kByteOrderMark.size() && !last) return 0;
        started_ = true;
        bom_ = piece.substr(0, kByteOrderMark.size()) == kByteOrderMark;
        if (bom_) at = kByteOrderMark.size();
    }
    while (!failed_ && at < piece.size()) {
        size_t run = ascii_run(piece, at);
        characters_ += int64_t(run - at);
        at = run;
        if (at == piece.size() || undecided(piece, at, last)) break;
        char32_t c = 0;
        size_t len = sequence_at(piece, at, c);
        if (len == 0) {
            // After a byte order mark a malformed byte is a kNoCp437 of its own.
            if (!bom_) failed_ = true;
            lacking_ = true;
            len = 1;
        } else if (!lacking_) {
            text_code_of(small, c, lacking_);
        }
        multibyte_ = true;
        ++characters_;
        at += len;
    }
    return failed_ ? piece.size() : at;
}

size_t decode_utf8_piece(std::string_view piece, bool last, char* out, size_t& out_len,
                         std::vector<LackingAt>* lacking) {
    const SmallCodes& small = small_codes();
    size_t at = 0;
    while (at < piece.size()) {
        // ASCII as it is, a word at a time.
        constexpr uint64_t kHighBits = 0x8080808080808080ull;
        for (uint64_t w; at + 8 <= piece.size() && ((w = load8(piece.data() + at)) & kHighBits) == 0; at += 8, out_len += 8)
            std::memcpy(out + out_len, &w, 8);
        while (at < piece.size() && static_cast<unsigned char>(piece[at]) < 0x80) out[out_len++] = piece[at++];
        if (at == piece.size() || undecided(piece, at, last)) break;
        char32_t c = 0;
        size_t len = sequence_at(piece, at, c);
        bool lacks = true;
        char code = len == 0 ? kNoCp437 : text_code_of(small, c, lacks);
        size_t used = len == 0 ? 1 : len;
        if (lacks && lacking) {
            Original o;
            o.length = uint8_t(used);
            piece.copy(o.bytes, used, at);
            lacking->push_back(LackingAt{out_len, o});
        }
        out[out_len++] = code;
        at += used;
    }
    return at;
}

bool is_utf8_text(std::string_view bytes) {
    Utf8Measure m;
    m.feed(bytes, true);
    return m.utf8();
}

bool Original::operator==(const Original& o) const {
    return length == o.length && std::string_view(bytes, length) == std::string_view(o.bytes, o.length);
}

bool utf8_as_cp437(std::string_view bytes, std::string& out, std::vector<LackingAt>* lacking) {
    if (!is_utf8_text(bytes)) return false;
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    std::string text(bytes.size(), '\0');
    std::vector<LackingAt> found;
    size_t length = 0;
    decode_utf8_piece(bytes, true, text.data(), length, &found);
    text.resize(length);
    out = std::move(text);
    if (lacking) *lacking = std::move(found);
    return true;
}

bool can_stand_for(const Original& o) {
    if (o.length == 1) return static_cast<unsigned char>(o.bytes[0]) >= 0x80;
    if (o.length < 2 || o.length > 4) return false;
    char32_t c = 0;
    if (sequence(std::string_view(o.bytes, o.length), 0, c) != o.length) return false;
    int code = unicode_to_cp437(c);
    return code < 0 || code < 0x20 || code == 0x7F;
}

bool read_as_is(const std::string& path) { return options().no_utf8 || is_handover_name(host_base_name(path)); }

// Straight into the text, a block at a time: a buffer of its own on the
// stack would stay in the program's memory for as long as it runs.
bool read_to_end(std::FILE* f, std::string& bytes) {
    constexpr size_t kBlock = 65536;
    for (;;) {
        size_t at = bytes.size();
        bytes.resize(at + kBlock);
        size_t n = std::fread(bytes.data() + at, 1, kBlock, f);
        bytes.resize(at + n);
        if (n < kBlock) break;
    }
    return !std::ferror(f);
}

bool read_dos_text(const std::string& path, std::string& text, std::vector<LackingAt>* lacking) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    bool read = read_to_end(f, bytes);
    std::fclose(f);
    if (!read) return false;
    if (lacking) lacking->clear();
    if (read_as_is(path) || !utf8_as_cp437(bytes, text, lacking)) text = std::move(bytes);
    return true;
}

std::string cp437_line_to_utf8(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char ch : line) {
        auto code = static_cast<unsigned char>(ch);
        if ((code >= 0x20 && code < 0x7F) || is_text_control(code)) out += ch;
        else append_utf8(out, cp437_to_unicode(code));
    }
    return out;
}

}  // namespace pc
