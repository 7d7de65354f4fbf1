#include "front/terminal_charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cstring>

#include "pc/hardware/cp437.h"

namespace front {
namespace {

constexpr char kAscii[] = "ANSI_X3.4-1968";

// The line-drawing letter (terminfo's acsc names them as a VT100 does) for
// the blocks and frames B0h-DFh; a double line is drawn single. A blank has none.
constexpr uint8_t kFirstBoxCode = 0xB0;
constexpr char kLineDrawing[] =
    "aaaxuuukkuxkjjjk"   // B0h: shades, then verticals and right-hand tees and corners
    "mvwtqnttmlvwtqnv"   // C0h
    "vwwmmllnnjl0    ";  // D0h: the full block, then the half blocks

// A close ASCII stand-in for every code that is not printable ASCII, for a
// terminal whose character set has no better one: 00h-1Fh, then 7Fh-FFh.
constexpr char kStandInLow[] = " oo*****#o#oodd*><|!PS_|^v><L-^v";
constexpr char kStandInHigh[] =
    "^"
    "CueaaaaceeeiiiAA"  // 80h
    "EaAooouuyOUcLYPf"  // 90h
    "aiounNao?--%%!<>"  // A0h
    "###|++++++|+++++"  // B0h
    "++++-++++++++=++"  // C0h
    "+++++++++++#####"  // D0h
    "asGpSsutFOOd8fen"  // E0h
    "=+><||/~o..vn2# "; // F0h
static_assert(sizeof kStandInLow == 0x20 + 1 && sizeof kStandInHigh == 0x81 + 1);
static_assert(sizeof kLineDrawing == 0x30 + 1);

char stand_in(uint8_t code) { return code < 0x20 ? kStandInLow[code] : kStandInHigh[code - 0x7F]; }

void set(Glyph& g, const char* bytes, size_t n, bool line_drawing) {
    std::memcpy(g.bytes, bytes, n);
    g.size = uint8_t(n);
    g.line_drawing = line_drawing;
}

bool is_utf8(const std::string& codeset) {
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

// What the terminal sends for each line-drawing letter, from terminfo's acsc.
void read_acsc(const std::string& acsc, char (&sends)[128]) {
    std::memset(sends, 0, sizeof sends);
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
        unsigned char letter = uint8_t(acsc[i]);
        if (letter < 128) sends[letter] = acsc[i + 1];
    }
}

// The character in the locale's character set; false when it has none.
bool in_codeset(iconv_t cd, char32_t c, Glyph& g) {
    if (cd == iconv_t(-1)) return false;
    std::string utf8;
    pc::append_utf8(utf8, c);
    char* in = utf8.data();
    size_t in_left = utf8.size();
    char* out = g.bytes;
    size_t out_left = sizeof g.bytes;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &in_left, &out, &out_left) == size_t(-1) || in_left != 0) return false;
    size_t end_left = out_left;
    if (iconv(cd, nullptr, nullptr, &out, &end_left) == size_t(-1)) return false;  // a stateful set's return
    g.size = uint8_t(sizeof g.bytes - end_left);
    g.line_drawing = false;
    return g.size > 0;
}

}  // namespace

// Asked of the locale made current for this thread a moment: a statically
// linked program's nl_langinfo_l names the C locale's set for any locale.
std::string locale_codeset() {
    locale_t l = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    if (!l) return kAscii;
    locale_t before = uselocale(l);
    std::string codeset = nl_langinfo(CODESET);
    uselocale(before);
    freelocale(l);
    return codeset.empty() ? kAscii : codeset;
}

Charset make_charset(const std::string& codeset, const std::string& acsc, const std::string& smacs,
                     const std::string& rmacs, const std::string& enacs) {
    Charset cs;
    if (is_utf8(codeset)) {
        cs.utf8 = true;
        for (int code = 0; code < 256; ++code) {
            std::string u = pc::cp437_to_utf8(uint8_t(code));
            set(cs.glyphs[code], u.data(), u.size(), false);
        }
        return cs;
    }
    char sends[128];
    read_acsc(smacs.empty() || rmacs.empty() ? std::string() : acsc, sends);
    bool used_line_drawing = false;
    iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
    for (int code = 0; code < 256; ++code) {
        Glyph& g = cs.glyphs[code];
        char c = char(code);
        if (code == 0) c = ' ';
        if (c >= 0x20 && c < 0x7F) {
            set(g, &c, 1, false);
            continue;
        }
        if (code >= kFirstBoxCode && code < kFirstBoxCode + 0x30) {
            char letter = kLineDrawing[code - kFirstBoxCode];
            if (letter != ' ' && sends[uint8_t(letter)]) {
                set(g, &sends[uint8_t(letter)], 1, true);
                used_line_drawing = true;
                continue;
            }
        }
        if (in_codeset(cd, pc::cp437_to_unicode(uint8_t(code)), g)) continue;
        c = stand_in(uint8_t(code));
        set(g, &c, 1, false);
    }
    if (cd != iconv_t(-1)) iconv_close(cd);
    if (used_line_drawing) {
        cs.enter_line_drawing = smacs;
        cs.leave_line_drawing = rmacs;
        cs.enable_line_drawing = enacs;
    }
    return cs;
}

}  // namespace front
