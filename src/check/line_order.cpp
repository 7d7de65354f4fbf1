/*
 * Merges five sources of findings, each already in line order, into one stream ordered by line,
 * without collecting them first. A source tells the line of its next finding in next_line() and
 * hands it over in report(), which also moves it on. The loop in report_in_line_order() takes the
 * lowest line, empties the sources of it in a fixed order and starts again. Sources that make
 * their findings here share one Finding, so a receiver must copy what it wants to keep.
 */
#include "check/line_order.h"

#include <climits>

#include "language/texts.h"
#include "pc/hardware/cp437.h"

namespace check {
namespace {

// Above the real line numbers, so a source with nothing left does not win the std::min of the
// merge.
constexpr int kNone = INT_MAX;

// The texts of the findings made for many lines, each looked up once.
struct Texts {
    std::string too_long = language::tr("länger als 80 Zeichen: das Menü liest nur bis „{1}“, der Rest fällt weg");
    std::string headless = language::tr("Block ohne Überschrift: das Menü liest ihn nie");
    std::string headless_blank =
        language::tr("Block ohne Überschrift (Leerzeichen nach dem Doppelpunkt): das Menü liest ihn nie");
    std::string long_name = language::tr("Name länger als 17 Zeichen: diesen Abschnitt findet das Menü nie");
    std::string repeated =
        language::tr("„{1}“ steht schon in Zeile {2}; die Suche findet den, der zuerst nach der Leseposition steht");
    std::string unreached = language::tr("Abschnitt „{1}“ wird von hauptmenu aus nie erreicht");
    std::string unreached_blank =
        language::tr("Abschnitt „{1}“ wird von hauptmenu aus nie erreicht: auf ein Leerzeichen endet kein Eintrag");
    std::string lacking = language::tr("{1} gibt es in Codepage 437 nicht; das Menü zeigt ■");
    std::string on_control = language::tr("{1} steht in Codepage 437 auf einem Steuerzeichen; das Menü zeigt ■");
    std::string command_lacking = language::tr("{1} gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■");
    std::string command_on_control =
        language::tr("{1} steht in Codepage 437 auf einem Steuerzeichen; der DOS-Befehl bekommt ■");
};

// One source of findings, by line; each hands its own to `out`.
class Source {
public:
    virtual ~Source() = default;
    // The line of the next finding; kNone when there is none.
    virtual int next_line() = 0;
    // Must move past the finding it hands over, or the while loop of the merge would not end. `f`
    // still holds the values of the finding before; a source that uses it has to write line,
    // severity and text, and leaves the file name alone.
    virtual void report(Finding& f, Findings& out) = 0;
};

class CutLines : public Source {
public:
    CutLines(const MenuDatBlocks& blocks, const Texts& t) : blocks_(blocks), t_(t) {
        if (!blocks.all_cut_lines_kept()) resume_ = blocks.cut_resume();
    }
    int next_line() override {
        if (kept_ < blocks_.cut_lines().size()) return int(blocks_.cut_lines()[kept_].line) + 1;
        // read_ marks a line read ahead and not yet reported. Without it each call would go on to
        // another cut line, and the merge asks several times for the same finding.
        if (!blocks_.all_cut_lines_kept() && !read_) read_next();
        return read_ ? int(index_) + 1 : kNone;
    }
    void report(Finding& f, Findings& out) override {
        std::string_view tail;
        if (kept_ < blocks_.cut_lines().size()) {
            const CutLine& c = blocks_.cut_lines()[kept_++];
            tail = std::string_view(c.tail, c.tail_size);
            f.line = int(c.line) + 1;
        } else {
            // The last 12 characters of what was read, or all of a shorter line: 80 characters
            // give those from index 68 on. The view points into line_, which the next read_next()
            // overwrites.
            tail = std::string_view(line_.text).substr(line_.text.size() - std::min<size_t>(12, line_.text.size()));
            f.line = int(index_) + 1;
            read_ = false;
        }
        tail_.clear();
        append_utf8_of(tail_, tail);
        f.severity = Severity::warning;
        language::fill(f.text, t_.too_long, {tail_});
        out.add(f);
    }

private:
    // The lines past the kept ones are read again, up to the next that is cut.
    void read_next() {
        // resume_ holds the line index first and the byte offset second, the reverse of
        // LineReader's parameters. Making the reader moves the shared menudat, so it waits until
        // the kept lines are used up.
        if (!reader_) reader_.emplace(resume_.second, resume_.first);
        for (;;) {
            // Taken before next(), which counts the line it reads.
            index_ = reader_->index();
            if (!reader_->next(line_)) return;
            if (line_.cut) break;
        }
        read_ = true;
    }
    const MenuDatBlocks& blocks_;
    const Texts& t_;
    size_t kept_ = 0;
    std::pair<size_t, int32_t> resume_{0, 0};
    std::optional<LineReader> reader_;
    Line line_;
    size_t index_ = 0;
    bool read_ = false;
    std::string tail_;
};

class Kept : public Source {
public:
    explicit Kept(const std::vector<Finding>& findings) : findings_(findings) {}
    int next_line() override { return at_ < findings_.size() ? findings_[at_].line : kNone; }
    void report(Finding&, Findings& out) override { out.add(findings_[at_++]); }

private:
    const std::vector<Finding>& findings_;
    size_t at_ = 0;
};

// The first line of each block: a header no one reaches, one that repeats
// an earlier one's name, or one the menu never reads.
class Blocks : public Source {
public:
    Blocks(const MenuDatBlocks& blocks, const Walk& walk, bool root_found, const Texts& t)
        : blocks_(blocks), walk_(walk), root_found_(root_found), t_(t) {
        skip();
    }
    int next_line() override { return at_ < blocks_.size() ? int(blocks_[at_].line) + 1 : kNone; }
    void report(Finding& f, Findings& out) override {
        const Block& b = blocks_[at_];
        f.line = int(b.line) + 1;
        f.severity = Severity::warning;
        name_.clear();
        append_utf8_of(name_, b.name_view());
        switch (b.kind) {
            case Block::headless: f.text = t_.headless; break;
            case Block::blank_after_colon: f.text = t_.headless_blank; break;
            case Block::long_header: f.text = t_.long_name; break;
            default:
                if (repeat_ < blocks_.repeats().size() && blocks_.repeats()[repeat_].first == at_) {
                    number_ = std::to_string(blocks_[blocks_.repeats()[repeat_++].second].line + 1);
                    language::fill(f.text, t_.repeated, {name_, number_});
                } else {
                    // Entry names lose their trailing blanks (entry_name()), so none can match a
                    // header name that ends in one.
                    language::fill(f.text, b.name_view().ends_with(' ') ? t_.unreached_blank : t_.unreached, {name_});
                }
        }
        out.add(f);
        ++at_;
        skip();
    }

private:
    // Past the blocks without a finding.
    void skip() {
        // Stops at the next block with a finding. repeats() must run in block order, one item per
        // block and plain headers only: an item passed over would hold repeat_ back and hide the
        // repeats after it.
        for (; at_ < blocks_.size(); ++at_) {
            const Block& b = blocks_[at_];
            bool headless = b.kind == Block::headless || b.kind == Block::blank_after_colon;
            if (headless && walk_.named().count(b.line)) continue;
            if (b.kind != Block::header) return;
            if (repeat_ < blocks_.repeats().size() && blocks_.repeats()[repeat_].first == at_) return;
            // When the root was not found, an unset `reached` says nothing about a block, so the
            // warning is held back.
            if (root_found_ && !b.reached) return;
        }
    }
    const MenuDatBlocks& blocks_;
    const Walk& walk_;
    bool root_found_;
    const Texts& t_;
    size_t at_ = 0, repeat_ = 0;
    std::string name_, number_;
};

// The first character of a line code page 437 lacks, where the small square
// stays: entries, headers, any line but a command line, and a command line
// where the interpreter's own commands take the text. A shell line or a host
// command gets the character as written: no warning.
class LackingFindings : public Source {
public:
    LackingFindings(LackingCharacters& lacking, const Walk& walk, const Texts& t) : lacking_(lacking), walk_(walk), t_(t) {
        more_ = advance();
    }
    int next_line() override { return more_ ? next_.line : kNone; }
    void report(Finding& f, Findings& out) override {
        f.line = next_.line;
        f.severity = Severity::warning;
        bool absent = pc::unicode_to_cp437(next_.c) < 0;
        const std::string& text = command_ ? (absent ? t_.command_lacking : t_.command_on_control)
                                           : (absent ? t_.lacking : t_.on_control);
        language::fill(f.text, text, {describe(next_.c)});
        out.add(f);
        // Comes last, as it overwrites next_ and command_, from which the text above is made.
        more_ = advance();
    }

private:
    bool advance() {
        while (lacking_.next(next_)) {
            auto line = walk_.command_texts().find(size_t(next_.line - 1));
            command_ = line != walk_.command_texts().end();
            if (!command_) return true;
            std::vector<size_t> places = lacking_.places_in_line(next_, line->second.size());
            // A command line in which no square stays is dropped, and the search goes on.
            if (square_stays_in_command(with_lacking_marked(line->second, places))) return true;
        }
        return false;
    }
    LackingCharacters& lacking_;
    const Walk& walk_;
    const Texts& t_;
    Lacking next_{};
    bool more_ = false, command_ = false;
};

}  // namespace

void report_in_line_order(const MenuDatBlocks& blocks, const Walk& walk, bool root_found, LackingCharacters& lacking,
                          const std::string& file_name, Findings& out) {
    Texts texts;
    CutLines cut(blocks, texts);
    Kept found(walk.findings()), risky(walk.risky());
    Blocks unread(blocks, walk, root_found, texts);
    LackingFindings lacking_findings(lacking, walk, texts);
    // A line's findings in the order they are made: the cut, the walk's, the
    // blocks', the restricted menu's, the characters'.
    Source* sources[] = {&cut, &found, &unread, &risky, &lacking_findings};
    Finding f{Severity::warning, file_name, 0, ""};
    for (;;) {
        int line = kNone;
        for (Source* s : sources) line = std::min(line, s->next_line());
        if (line == kNone) return;
        for (Source* s : sources)
            while (s->next_line() == line) s->report(f, out);
    }
}

}  // namespace check
