#include "check/utf8_text.h"

#include <cstdio>

#include "pc/cp437.h"
#include "pc/dos_text.h"

namespace check {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Calls `each(at, c)` for every character; false at the first malformed one.
template <typename Each>
bool each_character(const std::string& s, Each each) {
    for (size_t at = 0; at < s.size();) {
        char32_t c = 0;
        size_t used = pc::decode_utf8(s, at, c);
        if (used == 0 || c == 0xFFFD) return false;
        each(at, c, used);
        at += used;
    }
    return true;
}

}  // namespace

bool is_utf8_text(const std::string& bytes) { return pc::is_utf8_text(bytes); }

std::vector<Lacking> lacking_characters(const std::string& bytes) {
    std::vector<Lacking> found;
    if (!is_utf8_text(bytes)) return found;
    size_t start = bytes.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    int line = 1, reported = 0;
    each_character(bytes.substr(start), [&](size_t, char32_t c, size_t used) {
        if (c == '\n') ++line;
        // What the PC shows as the small square although the file wrote another character.
        bool lacking = pc::cp437_text_code(c) == pc::kNoCp437 && c != pc::cp437_to_unicode(uint8_t(pc::kNoCp437));
        if (used > 1 && lacking && reported != line) {
            found.push_back(Lacking{line, c});
            reported = line;
        }
    });
    return found;
}

std::string describe(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    std::string s = "„";
    pc::append_utf8(s, c);
    return s + "“ (" + code + ")";
}

}  // namespace check
