// Ctrl-C and Ctrl-Break while the interpreter runs batch lines itself: before
// each line it looks at the keyboard, as DOS does, and asks "Terminate batch
// job (Y/N)?"; so it does after a host command Ctrl-C ended, as DOS asks when
// Ctrl-C ends a program. Y ends the batch files, N goes on. The menu's
// MENU2.BAT is the one exception: Y ends what its entry started, and its
// closing lines still take the user home, through halteda and back into the
// menu.
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/core/frontend.h"
#include "pc/core/restricted.h"
#include "pc/core/state.h"
#include "pc/dos/directories.h"
#include "pc/dos/text.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/video.h"
#include "shell/dos_files.h"
#include "shell/interpreter.h"
#include "shell/restricted.h"

namespace shell {

size_t closing_lines_start(std::string text) {
    text = text.substr(0, text.find(kCtrlZ));
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size();) {
        starts.push_back(at);
        size_t lf = text.find('\n', at);
        at = lf == std::string::npos ? text.size() : lf + 1;
    }
    if (starts.size() < 3) return kNoClosingLines;
    auto line = [&](size_t i) {
        size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        std::string l = text.substr(starts[i], end - starts[i]);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        return trim(l);
    };
    size_t n = starts.size();
    std::string home = line(n - 3);
    bool closing = home.size() > 2 && equals_nocase(home.substr(0, 3), "cd\\") && equals_nocase(line(n - 2), "halteda") &&
                   equals_nocase(first_word(line(n - 1)), "menu");
    return closing ? starts[n - 3] : kNoClosingLines;
}

namespace {

bool is_menu2(const std::string& path) { return equals_nocase(pc::host_base_name(path), "MENU2.BAT"); }

size_t closing_lines_of(const std::string& path) {
    std::string text;
    return pc::read_dos_text(path, text) ? closing_lines_start(text) : kNoClosingLines;
}

// Whether a batch text holds a line with a command in [from, to), before its Ctrl-Z.
bool command_between(const std::string& text, size_t from, size_t to) {
    to = std::min({to, text.find(kCtrlZ), text.size()});
    return from < to && text.find_first_not_of(" \t\r\n", from) < to;
}

// The terminal echoes the Ctrl-C that ends a command as "^C": the question
// then needs no "^C" of its own, whether or not more of them were typed.
bool cursor_behind_caret_c() {
    int col = pc::cursor_col();
    const uint8_t* cell = pc::active_page() + (pc::cursor_row() * pc::kCols + col) * 2;
    return col >= 2 && cell[-4] == '^' && cell[-2] == 'C';
}

}  // namespace

// The keys typed before the Ctrl-C stay for the programs after the question,
// in their order: only the Ctrl-C is taken (every one waiting, so a burst of
// them asks once), and the answer is typed after it.
bool Interpreter::terminate_requested() {
    bool broken = std::exchange(command_broken_, false) && entry_left_to_run();
    pc::frontend().take_typed_keys();
    if (!broken && !pc::key_waiting()) return false;
    std::vector<pc::KeyCode> ahead = take_waiting_keys();
    bool typed = std::erase_if(ahead, pc::is_break_key) > 0;
    bool yes = (typed || broken) && terminate_confirmed(broken);
    put_back_first(ahead);
    return yes;
}

// After a host command Ctrl-C ended, the question is asked only while the
// entry has a line left to run: a MENU2.BAT at its closing lines, with nothing
// of the entry's batch files after them, goes on to its pause unasked. A
// chain away from MENU2.BAT asks even at its end, since only Y brings the
// menu back then.
bool Interpreter::entry_left_to_run() const {
    if (way_back_ && way_back_->chained_away) return true;
    for (size_t i = way_back_ ? way_back_->depth : 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        size_t end = way_back_ && i == way_back_->depth ? closing_lines_start(f.text.text) : std::string::npos;
        if (command_between(f.text.text, f.offset, end)) return true;
    }
    return false;
}

// Only Y or N answers. With no input left to come (a script that ran out)
// nothing can: the batch files end.
bool Interpreter::terminate_confirmed(bool after_command) {
    screen_.text(after_command && cursor_behind_caret_c() ? "\n" : "^C\n");
    screen_.text("Terminate batch job (Y/N)?");
    for (;;) {
        int key = wait_for_key();
        if (key < 0) {
            screen_.text("\n");
            return true;
        }
        char c = char(key | 0x20);
        if (c == 'y' || c == 'n') {
            screen_.text(std::string(1, char(key)) + "\n");
            return c == 'y';
        }
    }
}

// Every batch file ends, as on DOS. Within a MENU2.BAT the menu handed over,
// those its entry started end, and it goes on at its closing lines. When they
// were running it starts them again: the way home, the pause and the restart
// may run twice.
void Interpreter::end_batches_of_entry() {
    // In a restricted session the user is never left at the prompt, nor are
    // the closing lines run again: the session ends, as Ctrl-C asked.
    if (pc::restricted()) pc::end_restricted_session("signal", 128 + SIGINT);
    std::optional<WayBack> back = way_back_;
    size_t closing = back && back->depth < frames_.size() ? closing_lines_of(back->path) : kNoClosingLines;
    if (closing == kNoClosingLines) {
        while (!frames_.empty()) pop_batch();
        return;
    }
    while (frames_.size() > back->depth + 1) pop_batch();
    frames_.back() = Frame{back->path, back->params, closing};
    way_back_ = WayBack{back->depth, back->path, back->params};
}

void Interpreter::note_menu2_start(const Frame& frame, uint64_t line_start) {
    if (line_start != 0 || !is_menu2(frame.path) || closing_lines_start(frame.text.text) == kNoClosingLines) return;
    way_back_ = WayBack{frames_.size() - 1, frame.path, frame.params};
}

// A chain from MENU2.BAT's entry lines takes its place until Ctrl-C brings it
// back; the chain of its last line, the restart, ends the entry.
void Interpreter::note_chain() {
    if (!way_back_ || way_back_->depth + 1 != frames_.size()) return;
    const Frame& running = frames_.back();
    bool restart = !way_back_->chained_away && running.offset > closing_lines_start(running.text.text);
    if (restart) way_back_.reset();
    else way_back_->chained_away = true;
}

void Interpreter::note_pop() {
    if (way_back_ && frames_.size() <= way_back_->depth) way_back_.reset();
}

}  // namespace shell
