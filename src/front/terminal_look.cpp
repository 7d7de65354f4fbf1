#include "front/terminal_look.h"

#include <string>
#include <utility>

#include "front/terminal_style.h"
#include "pc/hardware/cp437.h"

namespace front {
namespace {

Pen pen_of_style(uint8_t fg, uint8_t bg, bool bold, bool reverse, const TermCaps& caps) {
    Pen p;
    if (caps.colours >= 16) {
        p.fg = fg;
        p.bg = bg;
        p.bold = bold && !caps.bold.empty();
    } else if (caps.colours >= 8) {  // bright foregrounds through bold
        p.fg = fg & 7;
        p.bg = bg & 7;
        p.bold = (bold || fg >= 8) && !caps.bold.empty();
    } else {  // no colours: a coloured background as reverse video
        p.bold = (bold || fg >= 8) && !caps.bold.empty();
        reverse = reverse != (bg != 0);
    }
    if (reverse && caps.reverse.empty()) {
        std::swap(p.fg, p.bg);
    } else {
        p.reverse = reverse;
    }
    return p;
}

// A host cell drawn as the host program asked: its colours as they are, bold,
// underline, blink and reverse as the terminal's own renditions.
Pen pen_for_host(const HostCell& h, const TermCaps& caps) {
    bool reverse = ((h.rendition & kHostReverse) != 0) != ((h.rendition & kHostScreenReverse) != 0);
    Pen p = pen_of_style(terminal_colour(h.colours & 0x0F), terminal_colour(h.colours >> 4), h.rendition & kHostBold,
                         reverse, caps);
    p.blink = (h.rendition & kHostBlink) && !caps.blink.empty();
    p.underline = (h.rendition & kHostUnderline) && !caps.underline.empty();
    return p;
}

// Characters whose width every terminal agrees on: the cursor moves one cell.
bool surely_narrow(char32_t c) { return c < 0x1100 || (c >= 0x2190 && c < 0x2300) || (c >= 0x2400 && c < 0x2600); }

bool half_of_pair(const HostCell* host, const uint8_t* cells, int i, uint16_t half) {
    return (host[i].rendition & half) && stands_for(host[i], cells + i * 2);
}

// A host cell counts while its cell still holds the DOS view it stood for;
// a wide character only with both of its halves.
bool host_counts(const HostCell* host, const uint8_t* cells, int i) {
    if (!host || !stands_for(host[i], cells + i * 2)) return false;
    int col = i % pc::kCols;
    if (host[i].rendition & kHostWide) return col + 1 < pc::kCols && half_of_pair(host, cells, i + 1, kHostWideRight);
    if (host[i].rendition & kHostWideRight) return col > 0 && half_of_pair(host, cells, i - 1, kHostWide);
    return true;
}

void host_look(const TermCaps& caps, const HostCell& h, uint8_t attr, bool mono, Look& l) {
    l.host = h;
    l.pen = mono ? pen_for(attr, true, caps) : pen_for_host(h, caps);
    if (h.rendition & kHostWideRight) {
        l.width = 0;
        return;
    }
    if (h.rendition & kHostConceal) {  // concealed: the cell shows its background only
        l.bytes[0] = ' ';
        l.size = 1;
        return;
    }
    if (!caps.charset.utf8) {  // the nearest character, as a terminal without UTF-8 always showed
        const Glyph& g = caps.charset.of(h.nearest);
        std::copy(g.bytes, g.bytes + g.size, l.bytes);
        l.size = g.size;
        l.line_drawing = g.line_drawing;
        return;
    }
    std::string u;
    pc::append_utf8(u, h.ch);
    if (h.mark) pc::append_utf8(u, h.mark);
    std::copy(u.begin(), u.end(), l.bytes);
    l.size = uint8_t(u.size());
    l.width = h.rendition & kHostWide ? 2 : 1;
    l.moves_unsure = l.width == 2 || h.mark || !surely_narrow(h.ch);
}

}  // namespace

Pen pen_for(uint8_t attr, bool mono, const TermCaps& caps) {
    Style s = style_of(attr, mono);
    Pen p = pen_of_style(s.fg, s.bg, false, false, caps);
    p.blink = s.blink && !caps.blink.empty();
    p.underline = s.underline && !caps.underline.empty();
    return p;
}

namespace {

void look_of(const TermCaps& caps, const uint8_t* cells, const HostCell* host, bool mono, int i, Look& l) {
    l = Look{};
    uint8_t attr = cells[i * 2 + 1];
    if (host_counts(host, cells, i)) {
        host_look(caps, host[i], attr, mono, l);
        return;
    }
    const Glyph& g = caps.charset.of(cells[i * 2]);
    std::copy(g.bytes, g.bytes + g.size, l.bytes);
    l.size = g.size;
    l.line_drawing = g.line_drawing;
    l.pen = pen_for(attr, mono, caps);
}

}  // namespace

void looks_of(const TermCaps& caps, const uint8_t* cells, const HostCell* host, bool mono, Look (&out)[kCells]) {
    for (int i = 0; i < kCells; ++i) look_of(caps, cells, host, mono, i, out[i]);
}

void looks_of_row(const TermCaps& caps, const uint8_t* cells, const HostCell* host, bool mono,
                  Look (&out)[pc::kCols]) {
    for (int i = 0; i < pc::kCols; ++i) look_of(caps, cells, host, mono, i, out[i]);
}

}  // namespace front
