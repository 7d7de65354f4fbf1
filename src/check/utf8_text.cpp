#include "check/utf8_text.h"

#include <algorithm>
#include <cstdio>

#include "language/texts.h"
#include "pc/dos/text.h"
#include "pc/hardware/cp437.h"
#include "shell/command_line.h"
#include "shell/line_kind.h"
#include "shell/paths.h"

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

bool is_console(const std::string& name) {
    std::string word;
    shell::Device d = shell::is_host_path(name) ? shell::host_device_named(name, word) : shell::device_named(name, word);
    return d == shell::Device::console;
}

// Whether what stage `i` of a DOS pipeline writes reaches the screen, where
// the interpreter shows its code page 437 view: without a redirection at the
// end of the pipeline, through ">&2" or "> con", or through a more after it
// that pages the pipe. A file, the null device or a host program after the
// pipe gets the UTF-8 of an echo's text.
bool output_shows(const std::vector<shell::Stage>& stages, size_t i) {
    const shell::Redirection& r = stages[i].redirection;
    if (r.out_to_err) return r.err.empty() || is_console(r.err);
    if (!r.out.empty()) return is_console(r.out);
    if (i + 1 == stages.size()) return true;
    const shell::Stage& next = stages[i + 1];
    std::string text = shell::trim(next.text);
    bool pages_the_pipe = shell::internal_command_of(text) == "more" && next.redirection.in.empty() &&
                          shell::after_first_word(text).empty();
    return pages_the_pipe && output_shows(stages, i + 1);
}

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
                for (size_t i = 0; i < stages.size(); ++i) {
                    const shell::Stage& st = stages[i];
                    const shell::Redirection& r = st.redirection;
                    if (holds_lacking(r.in) || holds_lacking(r.out) || holds_lacking(r.err)) return true;
                    std::string name = shell::internal_command_of(st.text);
                    if (name.empty() || !holds_lacking(st.text)) continue;
                    // An echo into a file or a pipe writes the line's UTF-8.
                    if (name != "echo" || output_shows(stages, i)) return true;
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
