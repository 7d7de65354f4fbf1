/*
 * Loads one terminfo entry, copies what the front-end needs into a TermCaps and releases the entry
 * again before returning. Strings without parameters are ready from then on. Those with parameters
 * are kept as formats and expanded apart from the entry: cursor moves ahead of time for small
 * numbers, colours at their first use, the rest at each call. Padding is stripped on both paths.
 */
#include "front/terminal_caps.h"

#include <unistd.h>

#include <cstdlib>

#include "language/texts.h"
#include "pc/core/state.h"

// terminfo's header defines a macro for every capability name, so it is kept
// to this file.
#include <curses.h>
#include <term.h>

namespace front {
namespace {

std::string text_of(const char* s) {
    // tigetstr returns null for a capability the entry lacks and -1 for a name that is no string
    // capability; both become empty, which callers read as "not available".
    if (!s || s == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    // Padding ("$<5>") matters only on real serial terminals; it is dropped.
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while (*end && *end != '>') ++end;
            // An unclosed "$<" is ordinary text and is copied. For a closed one p stops on the
            // ">", which the loop's own step then skips.
            if (*end) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string cap(const char* name) { return text_of(tigetstr(const_cast<char*>(name))); }

std::string expand(const std::string& format, int a, int b = 0) {
    if (format.empty()) return {};
    return text_of(tiparm(format.c_str(), a, b));
}

// `term` null: the entry $TERM names.
bool load(const char* term, const std::string& codeset, TermCaps& c, std::string& error) {
    int status = 0;
    // Given a status pointer, setupterm returns an error here instead of printing a message and
    // ending the program.
    if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &status) != OK) {
        if (cur_term) del_curterm(cur_term);
        const char* name = term ? term : std::getenv("TERM");
        error = status == 0 ? language::tr("kein terminfo-Eintrag für dieses Terminal (TERM={1})", {name ? name : ""})
                            : language::tr("der terminfo-Eintrag des Terminals lässt sich nicht lesen");
        return false;
    }
    c.cup_format = cap("cup");
    if (c.cup_format.empty()) {
        del_curterm(cur_term);
        error = language::tr("das Terminal kann seinen Cursor nicht setzen");
        return false;
    }
    int colours = tigetnum(const_cast<char*>("colors"));
    c.fg_format = cap("setaf");
    c.bg_format = cap("setab");
    // tigetnum answers a negative number when the count is missing. Colours also need both setaf
    // and setab, so an entry with 8 colours but no setab counts as 0.
    c.colours = colours > 0 && !c.fg_format.empty() && !c.bg_format.empty() ? colours : 0;
    // False only for a terminal with am but without xenl, which wraps as soon as the last column
    // is written.
    c.eat_newline = tigetflag(const_cast<char*>("xenl")) > 0 || tigetflag(const_cast<char*>("am")) <= 0;
    c.sgr0 = cap("sgr0");
    c.bold = cap("bold");
    c.blink = cap("blink");
    c.underline = cap("smul");
    c.reverse = cap("rev");
    c.clear_eol = cap("el");
    c.clear_eos = cap("ed");
    c.clear_all = cap("clear");
    c.back_colour_erase = tigetflag(const_cast<char*>("bce")) > 0;
    // Frames move and erase within the PC screen and one column and row beyond it.
    constexpr int kColumns = pc::kCols + 2, kRows = pc::kRows + 2;
    c.erase_cells.load(cap("ech"), kColumns);
    c.line_start = cap("cr");
    c.down_one = cap("cud1");
    c.left_one = cap("cub1");
    c.right_one = cap("cuf1");
    c.right.load(cap("cuf"), kColumns);
    c.left.load(cap("cub"), kColumns);
    c.down.load(cap("cud"), kRows);
    c.up.load(cap("cuu"), kRows);
    c.to_column.load(cap("hpa"), kColumns);
    c.to_row.load(cap("vpa"), kRows);
    c.cursor_hide = cap("civis");
    c.cursor_show = cap("cnorm");
    c.cursor_style_format = cap("Ss");
    c.cursor_style_reset = cap("Se");
    // Without Se a changed cursor shape could not be undone, so Ss is dropped and cursor_style
    // returns empty. The alternate screen below follows the same rule.
    if (c.cursor_style_reset.empty()) c.cursor_style_format.clear();
    c.enter_alternate_screen = cap("smcup");
    c.leave_alternate_screen = cap("rmcup");
    if (c.leave_alternate_screen.empty()) c.enter_alternate_screen.clear();
    c.charset = make_charset(codeset, cap("acsc"), cap("smacs"), cap("rmacs"), cap("enacs"));
    const std::string& leave = c.charset.leave_line_drawing;
    // The empty check matters: finding an empty string succeeds at position 0, which would report
    // true for a UTF-8 terminal.
    c.sgr0_leaves_line_drawing = !leave.empty() && c.sgr0.find(leave) != std::string::npos;
    // Everything needed is copied out; the entry itself is not kept.
    del_curterm(cur_term);
    return true;
}

}  // namespace

void NumberedCap::load(const std::string& format, int count) {
    format_ = format;
    expanded_.clear();
    if (format.empty()) return;
    for (int n = 0; n < count; ++n) expanded_.push_back(expand(format, n));
}

std::string NumberedCap::operator()(int n) const {
    if (n >= 0 && size_t(n) < expanded_.size()) return expanded_[size_t(n)];
    return expand(format_, n);
}

std::string TermCaps::cup(int row, int col) const { return expand(cup_format, row, col); }
// For colours 0 to 255 the reference points into the cache `made`. Beyond that it names one buffer
// per thread, shared by fg and bg, which the next such call overwrites.
static const std::string& colour_string(const std::string& format, TermCaps::ColourStrings& made, int colour) {
    static thread_local std::string beyond;
    if (colour < 0 || colour > 255) return beyond = expand(format, colour);
    if (!made.made[colour]) {
        made.text[colour] = expand(format, colour);
        made.made[colour] = true;
    }
    return made.text[colour];
}

const std::string& TermCaps::fg(int colour) const { return colour_string(fg_format, fg_made, colour); }
const std::string& TermCaps::bg(int colour) const { return colour_string(bg_format, bg_made, colour); }
std::string TermCaps::cursor_style(int style) const { return expand(cursor_style_format, style); }

bool load_caps(TermCaps& caps, std::string& error) { return load(nullptr, locale_codeset(), caps, error); }
bool load_caps_for(const char* term, TermCaps& caps, std::string& error, const std::string& codeset) {
    return load(term, codeset, caps, error);
}

}  // namespace front
