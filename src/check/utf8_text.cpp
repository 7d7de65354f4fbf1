#include "check/utf8_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "check/menu_file.h"
#include "language/texts.h"
#include "pc/dos/text.h"
#include "pc/hardware/cp437.h"
#include "shell/command_line.h"
#include "shell/line_kind.h"
#include "shell/paths.h"

namespace check {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t kPiece = 64 * 1024;
constexpr size_t kLongestSequence = 4;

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

LackingCharacters::LackingCharacters(const std::string& path, bool utf8) : done_(!utf8) {
    if (done_) return;
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        done_ = true;
        return;
    }
    while (piece_.size() < 3 && more()) {
    }
    if (piece_.compare(0, 3, kByteOrderMark) == 0) at_ = line_start_ = 3;
}

LackingCharacters::~LackingCharacters() {
    if (fd_ >= 0) close(fd_);
}

// The next piece after what is left of this one; false at the file's end.
bool LackingCharacters::more() {
    piece_start_ += int64_t(at_);
    piece_.erase(0, at_);
    at_ = 0;
    size_t had = piece_.size();
    size_t want = size_t(std::min<int64_t>(int64_t(kPiece), kMaxMenuFileBytes - read_));
    piece_.resize(had + want);
    ssize_t n;
    do n = want > 0 ? read(fd_, piece_.data() + had, want) : 0;
    while (n < 0 && errno == EINTR);
    piece_.resize(had + size_t(n > 0 ? n : 0));
    if (n <= 0) end_ = true;
    else read_ += n;
    return n > 0;
}

bool LackingCharacters::next(Lacking& l) {
    while (!done_) {
        // A character's bytes are all there, or the file ends.
        if (piece_.size() - at_ < kLongestSequence && !end_) {
            more();
            continue;
        }
        if (at_ >= piece_.size()) break;
        // ASCII is never lacking: only its line feeds count.
        size_t run = at_;
        while (run < piece_.size() && static_cast<unsigned char>(piece_[run]) < 0x80) ++run;
        if (run > at_) {
            int feeds = int(std::count(piece_.begin() + long(at_), piece_.begin() + long(run), '\n'));
            if (feeds > 0) {
                line_ += feeds;
                line_start_ = piece_start_ + int64_t(piece_.rfind('\n', run - 1)) + 1;
            }
            at_ = run;
            continue;
        }
        char32_t c = 0;
        size_t used = pc::decode_utf8(piece_, at_, c);
        if (used == 0 || c == 0xFFFD) break;  // up to the first malformed one
        at_ += used;
        if (c == '\n') ++line_;
        // What the PC shows as the small square although the file wrote another character.
        bool lacking = pc::cp437_text_code(c) == pc::kNoCp437 && c != pc::cp437_to_unicode(uint8_t(pc::kNoCp437));
        if (used > 1 && lacking && reported_ != line_) {
            reported_ = line_;
            l = Lacking{line_, c, line_start_};
            return true;
        }
    }
    done_ = true;
    return false;
}

std::vector<size_t> LackingCharacters::places_in_line(const Lacking& l, size_t chars) const {
    // No character of the text takes more than kLongestSequence bytes.
    std::string bytes(chars * kLongestSequence, '\0');
    ssize_t n;
    do n = pread(fd_, bytes.data(), bytes.size(), off_t(l.line_start));
    while (n < 0 && errno == EINTR);
    bytes.resize(size_t(n > 0 ? n : 0));
    size_t feed = bytes.find('\n');
    bool whole = feed != std::string::npos || bytes.size() < chars * kLongestSequence;
    if (feed != std::string::npos) bytes.resize(feed);
    std::string text(bytes.size(), '\0');
    std::vector<pc::LackingAt> lacking;
    size_t length = 0;
    pc::decode_utf8_piece(bytes, whole, text.data(), length, &lacking);
    std::vector<size_t> places;
    for (const pc::LackingAt& p : lacking)
        if (p.at < chars) places.push_back(p.at);
    return places;
}

std::string describe(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    std::string s;
    pc::append_utf8(s, c);
    return language::tr("„{1}“ ({2})", {s, code});
}

}  // namespace check
