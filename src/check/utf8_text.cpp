#include "check/utf8_text.h"

#include <algorithm>
#include <cstdio>

#include "language/texts.h"
#include "pc/dos/text.h"
#include "pc/hardware/cp437.h"
#include "shell/command_line.h"
#include "shell/line_kind.h"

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

bool holds_lacking(const std::string& s) { return s.find(pc::kNoCp437) != std::string::npos; }

// "if [not] exist NAME CMD", "if [not] errorlevel N CMD", "if [not] A==B CMD":
// the condition's words in `condition`, CMD in `command`.
void split_if(const std::string& args, std::string& condition, std::string& command) {
    std::string rest = shell::trim(args), word = shell::first_word(rest);
    condition.clear();
    if (word == "not" || word == "NOT" || word == "Not") {
        condition += word + " ";
        rest = shell::after_first_word(rest);
        word = shell::first_word(rest);
    }
    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(c)); });
    size_t words = lower == "exist" || lower == "errorlevel" ? 2 : 1;
    for (size_t i = 0; i < words; ++i) {
        condition += shell::first_word(rest) + " ";
        rest = shell::after_first_word(rest);
    }
    command = rest;
}

}  // namespace

bool square_stays_in_command(const std::string& lacking) {
    std::string text = shell::trim(lacking);
    while (!text.empty() && text[0] == '@') text = shell::trim(text.substr(1));
    for (;;) {
        switch (shell::kind_of_line(text)) {
            case shell::LineKind::nothing:
            case shell::LineKind::shell: return false;
            case shell::LineKind::dos_if: {
                std::string condition, command;
                split_if(shell::after_first_word(text), condition, command);
                if (holds_lacking(condition)) return true;
                text = command;
                continue;
            }
            case shell::LineKind::dos: {
                std::vector<shell::Stage> stages;
                if (!shell::split_pipeline(text, stages)) return holds_lacking(text);
                for (const shell::Stage& st : stages) {
                    const shell::Redirection& r = st.redirection;
                    if (holds_lacking(r.in) || holds_lacking(r.out) || holds_lacking(r.err)) return true;
                    if (!shell::internal_command_of(st.text).empty() && holds_lacking(st.text)) return true;
                }
                return false;
            }
        }
    }
}

std::string with_lacking_marked(const std::string& line, const std::vector<size_t>& lacking_at) {
    std::string marked = line;
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i] == pc::kNoCp437 && !std::binary_search(lacking_at.begin(), lacking_at.end(), i)) marked[i] = '_';
    return marked;
}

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
