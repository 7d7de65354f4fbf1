#include "check/utf8_text.h"

#include <cstdio>

#include "language/texts.h"
#include "pc/dos/text.h"
#include "pc/hardware/cp437.h"

namespace check {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Calls `each(c, used)` for every character from `at` on, up to the first
// malformed one.
template <typename Each>
void each_character(const std::string& s, size_t at, Each each) {
    while (at < s.size()) {
        char32_t c = 0;
        size_t used = pc::decode_utf8(s, at, c);
        if (used == 0 || c == 0xFFFD) return;
        each(c, used);
        at += used;
    }
}

}  // namespace

std::vector<Lacking> lacking_characters(const std::string& bytes) {
    std::vector<Lacking> found;
    if (!pc::is_utf8_text(bytes)) return found;
    size_t start = bytes.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    int line = 1, reported = 0;
    each_character(bytes, start, [&](char32_t c, size_t used) {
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
    std::string s;
    pc::append_utf8(s, c);
    return language::tr("„{1}“ ({2})", {s, code});
}

}  // namespace check
