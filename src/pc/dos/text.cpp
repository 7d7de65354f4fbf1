#include "pc/dos/text.h"

#include <cstdio>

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

// True when every sequence is well-formed and at least one is longer than a byte.
bool valid_with_multibyte(std::string_view s) {
    bool multibyte = false;
    for (size_t at = 0; at < s.size();) {
        char32_t c;
        size_t len = sequence(s, at, c);
        if (len == 0) return false;
        multibyte |= len > 1;
        at += len;
    }
    return multibyte;
}

}  // namespace

char cp437_text_code(char32_t c) {
    if (c < 0x80) return char(c);
    int code = unicode_to_cp437(c);
    return code < 0 || is_text_control(code) ? kNoCp437 : char(code);
}

bool is_utf8_text(std::string_view bytes) {
    return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark || valid_with_multibyte(bytes);
}

bool Original::operator==(const Original& o) const {
    return length == o.length && std::string_view(bytes, length) == std::string_view(o.bytes, o.length);
}

bool utf8_as_cp437(std::string_view bytes, std::string& out, std::vector<LackingAt>* lacking) {
    if (!is_utf8_text(bytes)) return false;
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    std::string text;
    text.reserve(bytes.size());
    std::vector<LackingAt> found;
    for (size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        size_t len = sequence(bytes, at, c);
        char code = len == 0 ? kNoCp437 : cp437_text_code(c);
        size_t used = len == 0 ? 1 : len;
        // A real small square in the text stands for itself.
        if (code == kNoCp437 && (len == 0 || c != cp437_to_unicode(uint8_t(kNoCp437)))) {
            Original o;
            o.length = uint8_t(used);
            bytes.copy(o.bytes, used, at);
            found.push_back(LackingAt{text.size(), o});
        }
        text += code;
        at += used;
    }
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

bool read_to_end(std::FILE* f, std::string& bytes) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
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
