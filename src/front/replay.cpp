/*
 * Turns a script's text into a list of steps and feeds them to the PC's keyboard and mouse, one
 * input at a time. parse_script fills the list before a Replay is built from it; pump then takes
 * the steps, writing the screens that dump steps ask for on the way to the next input. The list
 * belongs to one program, but the position in it, the polls still to wait and the dump count lie
 * in the shared ReplayState. So programs that share a position must have parsed the same script.
 * When no step is left, pump writes a last screen and stops the program.
 */
#include "front/replay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <climits>

#include "front/keys.h"
#include "front/screen_dump.h"
#include "front/shared.h"
#include "pc/core/fault.h"
#include "pc/core/state.h"
#include "pc/hardware/cp437.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"

namespace front {
namespace {

Step make_step(Step::Kind kind) {
    Step s;
    s.kind = kind;
    return s;
}

bool parse_button(const std::string& word, pc::Button& b) {
    if (word == "left") b = pc::Button::left;
    else if (word == "right") b = pc::Button::right;
    else if (word == "middle") b = pc::Button::middle;
    else return false;
    return true;
}

void add_text(const std::string& text, std::vector<Step>& steps) {
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        size_t used = pc::decode_utf8(text, i, c);
        // Without this a decode that uses no bytes would leave i where it is and loop forever.
        if (used == 0) break;
        i += used;
        Step s = make_step(Step::key);
        // As from a terminal: a character code page 437 lacks is the key FEh
        // that keeps it.
        s.code = c < 0x80 ? key_for_char(uint8_t(c)) : pc::key_of_character(c);
        steps.push_back(s);
    }
}

// Reads a line's words and numbers as a stream's >> does: blanks between
// them skipped, a number a sign and digits that fit an int.
class Words {
public:
    explicit Words(const std::string& line) : line_(line) {}
    bool word(std::string& w) {
        skip_blanks();
        size_t start = at_;
        while (at_ < line_.size() && !blank(line_[at_])) ++at_;
        w = line_.substr(start, at_ - start);
        return at_ > start;
    }
    bool number(int& n) {
        skip_blanks();
        size_t at = at_;
        // Either sign is stepped over, but only '-' sets minus: for "+5" at ends on the 5 and
        // minus is false.
        bool minus = at < line_.size() && (line_[at] == '-' || line_[at] == '+') && line_[at++] == '-';
        long long v = 0;
        size_t digits = at;
        while (at < line_.size() && std::isdigit(static_cast<unsigned char>(line_[at]))) {
            v = v * 10 + (line_[at++] - '0');
            // One more than INT_MAX may pass, so that -2147483648 can be read; the check after the
            // loop refuses 2147483648 without a minus. Stopping here also keeps v from overflowing
            // on a long row of digits.
            if (v > (long long)INT_MAX + 1) return false;
        }
        if (at == digits || (!minus && v > INT_MAX)) return false;
        n = int(minus ? -v : v);
        at_ = at;
        return true;
    }
    std::string rest() {
        skip_blanks();
        return line_.substr(at_);
    }

private:
    static bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    void skip_blanks() {
        while (at_ < line_.size() && blank(line_[at_])) ++at_;
    }
    // A reference, so the line must outlive this object.
    const std::string& line_;
    size_t at_ = 0;
};

// Appends the steps of one line; a blank line or a # comment adds none and succeeds. Each failing
// return sets why first and then yields false through the comma operator.
bool parse_line(const std::string& line, std::vector<Step>& steps, std::string& why) {
    Words in(line);
    std::string verb;
    in.word(verb);
    if (verb.empty() || verb[0] == '#') return true;
    if (verb == "text") {
        // Cut from the raw line, as rest() would skip leading blanks that are to be typed. One
        // space after the verb separates; with two, the second is typed.
        size_t at = line.find("text") + 4;
        if (at < line.size() && line[at] == ' ') ++at;
        add_text(line.substr(at), steps);
        return true;
    }
    if (verb == "key") {
        std::string name;
        bool any = false;
        while (in.word(name)) {
            Step s = make_step(Step::key);
            if (!key_by_name(name, s.code)) return why = "unknown key " + name, false;
            steps.push_back(s);
            any = true;
        }
        return any || (why = "key without a name", false);
    }
    if (verb == "move") {
        Step s = make_step(Step::move);
        if (!in.number(s.row) || !in.number(s.col)) return why = "move needs a row and a column", false;
        steps.push_back(s);
        return true;
    }
    if (verb == "press" || verb == "release" || verb == "click") {
        std::string word;
        Step s = make_step(verb == "release" ? Step::release : Step::press);
        if (!in.word(word) || !parse_button(word, s.button)) return why = "no such button", false;
        steps.push_back(s);
        // A click becomes two steps, so the program can see the press before a later pump brings
        // the release.
        if (verb == "click") {
            s.kind = Step::release;
            steps.push_back(s);
        }
        return true;
    }
    if (verb == "wait") {
        Step s = make_step(Step::wait);
        if (!in.number(s.polls) || s.polls < 0) return why = "wait needs a number of polls", false;
        steps.push_back(s);
        return true;
    }
    if (verb == "dump") {
        Step s = make_step(Step::dump);
        s.label = in.rest();
        steps.push_back(s);
        return true;
    }
    return why = "unknown step " + verb, false;
}

}  // namespace

bool parse_script(const std::string& text, std::vector<Step>& steps, std::string& error) {
    size_t at = 0;
    for (int n = 1; at < text.size(); ++n) {
        size_t end = text.find('\n', at);
        // A last line without a newline ends at the end of the text; at then lies past the size
        // and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // In a script with CR LF line ends, a text step would otherwise type the CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string why;
        if (!parse_line(line, steps, why)) {
            error = "line " + std::to_string(n) + ": " + why;
            return false;
        }
    }
    return true;
}

Replay::Replay(std::vector<Step> steps, std::string dump_path)
    : steps_(std::move(steps)), dump_path_(std::move(dump_path)) {}

// Every program of the PC appends to the same file: one write of the whole
// screen to a descriptor opened for appending keeps each screen in one piece.
void Replay::write_dump(const std::string& label) {
    ReplayState& r = shared().replay;
    std::string text = screen_dump(std::to_string(++r.dumps) + (label.empty() ? "" : " " + label));
    std::fflush(stderr);
    int fd = dump_path_.empty() ? STDERR_FILENO
                                : open(dump_path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) pc::fault("cannot write the replay dump to %s", dump_path_.c_str());
    // A short write goes on after the bytes already written, and one interrupted by a signal is
    // tried again.
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    if (fd != STDERR_FILENO) close(fd);
}

// Dump steps do not count, since they give the program nothing to read; a wait step does.
bool Replay::input_left() {
    const ReplayState& r = shared().replay;
    if (r.pending_polls > 0) return true;
    for (size_t i = r.position; i < steps_.size(); ++i)
        if (steps_[i].kind != Step::dump) return true;
    return false;
}

bool Replay::take_step() {
    ReplayState& r = shared().replay;
    // The position is read once for each step: every program of the PC moves it.
    for (uint32_t at; (at = __atomic_load_n(&r.position, __ATOMIC_RELAXED)) < steps_.size();) {
        // Moved on before the step acts, so that after a dump the loop reads the following step
        // and not the same one again.
        r.position = at + 1;
        const Step& s = steps_[at];
        switch (s.kind) {
            case Step::dump: write_dump(s.label); continue;
            case Step::key: pc::key_push(s.code); return true;
            case Step::move: pc::mouse_move_to_cell(s.row, s.col); return true;
            case Step::press: pc::mouse_button(s.button, true); return true;
            case Step::release: pc::mouse_button(s.button, false); return true;
            // For "wait 3" this pump stores 3, the next three count it down to 0, and the one
            // after them takes the next step.
            case Step::wait: r.pending_polls = uint32_t(s.polls); return true;
        }
    }
    return false;
}

void Replay::pump(bool) {
    ReplayState& r = shared().replay;
    if (pc::key_waiting() || pc::mouse_event_pending()) return;  // one input at a time
    if (r.pending_polls > 0) {
        --r.pending_polls;
        return;
    }
    if (take_step()) {
        idle_pumps_ = 0;
        return;
    }
    // The first seven pumps in a row that find no step return here; the eighth ends the run.
    if (++idle_pumps_ < kGracePumps) return;
    // Set before the program stops, because stop_after_child in a parent and make_replay in a
    // later program read it.
    r.exhausted = 1;
    write_dump("script end");
    pc::stop_program(kExitScriptEnd);
}

std::optional<int> Replay::stop_after_child() {
    if (shared().replay.exhausted) return kExitScriptEnd;
    return std::nullopt;
}

void Replay::take_typed_keys() {
    ReplayState& r = shared().replay;
    if (pc::key_waiting() || pc::mouse_event_pending() || r.pending_polls > 0) return;  // one input at a time
    uint32_t at = __atomic_load_n(&r.position, __ATOMIC_RELAXED);
    // Looks only at the very next step: a dump or another key in front of the break key holds it
    // back.
    if (at >= steps_.size() || steps_[at].kind != Step::key || !pc::is_break_key(steps_[at].code)) return;
    r.position = at + 1;
    pc::key_push(steps_[at].code);
}

void Replay::finish(int code) {
    if (pc::state().depth <= 1) write_dump("exit " + std::to_string(code));
}

}  // namespace front
