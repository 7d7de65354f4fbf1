#include "shell/interpreter.h"

#include <signal.h>
#include <unistd.h>

#include "pc/core/restricted.h"
#include "pc/core/state.h"
#include "pc/core/state_bounds.h"
#include "pc/dos/handover_kept.h"
#include "pc/dos/kept_characters.h"
#include "pc/seam.h"
#include "pc/session/children.h"
#include "pc/session/multiplex.h"
#include "shell/batch_file.h"
#include "shell/builtins.h"
#include "shell/dos_files.h"
#include "shell/host_command.h"
#include "shell/line_kind.h"
#include "shell/restricted.h"

namespace shell {
namespace {

constexpr size_t kMaxTypedLine = 127;  // as DOS's keyboard buffer for a command line

// `line` without the blanks and '@' before its command.
std::string command_part(const std::string& line) {
    std::string text = trim(line);
    while (!text.empty() && text[0] == '@') text = trim(text.substr(1));
    return text;
}

// A line of MENU2.BAT that goes to the host as written gets no batch
// parameters: its '%' is the host's, so that a MENU.DAT line runs alike in
// both editions (`printf '%05d\n' 42`, `seq -f "%03g" 3`). That is a shell
// line, or a DOS line whose first command is a host program: none of the
// internal commands, no batch file, no PC program. Every other batch line
// is read the DOS way, its kind decided after.
bool is_menu2(const std::string& batch_path) { return equals_nocase(pc::host_base_name(batch_path), "MENU2.BAT"); }

bool is_menu2_host_line(const std::string& batch_path, const std::string& line) {
    if (!is_menu2(batch_path)) return false;
    std::string text = command_part(line);
    switch (kind_of_line(text)) {
        case LineKind::shell: return true;
        case LineKind::dos: {
            std::string word = first_word(text.substr(0, text.find('|')));
            return internal_command_of(text).empty() && find_batch(word).empty() && !pc_program_place(text);
        }
        default: return false;
    }
}

}  // namespace

Interpreter::Interpreter(StandardFiles standard)
    : standard_in_(standard.in ? 0 : -1), standard_out_(standard.out ? static_cast<Output&>(file_out_) : screen_) {}

int Interpreter::run_line(const std::string& line) {
    line_from_utf8_ = pc::handed_on_from_utf8(line);  // system() of a menu that read it from a UTF-8 MENU.DAT
    execute(line, false);
    line_from_utf8_ = false;
    run_batches();
    return exit_ ? exit_code_ : errorlevel_;
}

int Interpreter::run_prompt() {
    while (!exit_) {
        if (echo_) screen_.text(prompt());
        std::string line = read_typed_line();
        // read_typed_line does not show the Enter key, so the line break is written here.
        screen_.text("\n");
        bool echo_before = echo_;
        execute(line, false);
        // This must be asked before run_batches, which leaves frames_ empty.
        bool batch = !frames_.empty();
        run_batches();
        if (batch) echo_ = echo_before;  // a batch file's "echo off" ends with it
    }
    return exit_code_;
}

std::string Interpreter::prompt() const {
    std::string dir;
    return current_dir_text(dir) ? dir + ">" : "C:>";
}

// The frames go through pop_batch so that the machine's batch_depth stays in step; with none left,
// run_batches stops as well.
void Interpreter::request_exit(int code) {
    exit_ = true;
    exit_code_ = code;
    while (!frames_.empty()) pop_batch();
}

void Interpreter::execute(const std::string& line, bool from_batch) {
    // An interpreter whose parent is gone runs no further line, not even an
    // internal command: the session it belonged to has ended.
    pc::hang_up_if_parent_gone();
    std::string text = command_part(line);
    bool hidden = text.size() != trim(line).size();
    if (text.empty() || text[0] == ':') return;  // a label
    if (from_batch && echo_ && !hidden) screen_.text(prompt() + text + "\n");
    run_text(text);
}

// A DOS "if" decides whether its command runs; the command is then read as a
// line of its own, so that it may be a shell line.
void Interpreter::run_text(std::string text) {
    for (;;) {
        switch (kind_of_line(text)) {
            case LineKind::nothing: return;  // a remark does not even open its redirections
            case LineKind::shell: {
                Io io{standard_in_, standard_out_, screen_};
                run_host(text, io, HostPlace::screen);
                return;
            }
            case LineKind::dos_if: {
                bool holds;
                std::string args, command;
                internal_name(text, args);
                if (!if_condition(*this, args, holds, command)) {
                    screen_.text("Syntax error\n");
                    return;
                }
                if (!holds) return;
                text = command;
                continue;
            }
            case LineKind::dos: {
                std::vector<Stage> stages;
                if (!split_pipeline(text, stages)) {
                    screen_.text("Syntax error\n");
                    return;
                }
                run_pipeline(stages);
                return;
            }
        }
    }
}

void Interpreter::run_command(const std::string& text, Io& io) {
    if (text.empty()) return;
    std::string args;
    if (Builtin builtin = find_builtin(text, args)) {
        command_text_ = text;
        builtin(*this, args, io);
        return;
    }
    std::string batch = find_batch(first_word(text));
    if (!batch.empty()) {
        start_batch(batch, text, false);
        return;
    }
    run_host(text, io);
}

void Interpreter::run_host(const std::string& text, Io& io, std::optional<HostPlace> where) {
    int status;
    std::string host;
    if (where) {
        host = host_text_of_shell_line(text);
    } else {
        DosCommand command = dos_command_of(text);
        host = command.host_text;
        if (!off_screen_) where = command.pc_place.value_or(HostPlace::screen);
    }
    if (off_screen_) {
        pid_t pid = start_host_line(host, io.in, io.out.host_fd(), io.screen.host_fd());
        status = pid > 0 ? wait_for_process(pid) : -1;
    } else {
        status = run_host_line(host, *where, io.in, io.out.host_fd(), io.screen, io.messages);
    }
    if (status < 0) io.screen.text("Bad command or file name\n");
    errorlevel_ = status < 0 ? 1 : status & 0xFF;
    line_status_ = errorlevel_;
    io.interrupted = status == 128 + SIGINT;
    // As DOS asks when Ctrl-C ends a program of a batch file, the batch line
    // after a host command Ctrl-C ended asks first. A PC program reads Ctrl-C
    // as a key (the menu passes over it, halteda's pause ends on it), so how
    // it ends asks nothing.
    if (io.interrupted && in_batch_line_ && !off_screen_ && where != HostPlace::pc) command_broken_ = true;
}

void Interpreter::start_batch(const std::string& path, const std::string& command, bool call) {
    Frame frame{path, split_words(pc::KeptLine{command, pc::originals_of(command)}), 0};
    if (!call && in_batch_line_ && !frames_.empty()) {
        note_chain();
        frames_.back() = frame;  // chained: the running batch file is left for good
        return;
    }
    if (frames_.size() >= kMaxBatchNesting) {
        screen_.text("Batch files nested too deeply\n");
        return;
    }
    frames_.push_back(frame);
    pc::count_in(pc::state().batch_depth, pc::kBatchDepthBound);
}

void Interpreter::pop_batch() {
    frames_.pop_back();
    pc::count_out(pc::state().batch_depth, pc::kBatchDepthBound);
    note_pop();
}

void Interpreter::run_batches() {
    while (!frames_.empty() && !exit_) {
        if (terminate_requested()) {
            end_batches_of_entry();
            continue;
        }
        Frame& top = frames_.back();
        std::string line;
        uint64_t line_start = top.offset;
        BatchRead got = read_batch_line(top.path, top.offset, line, top.text);
        if (got != BatchRead::line) {
            if (got == BatchRead::missing && pc::restricted() && pc::kept_handover_path("MENU2.BAT") == top.path)
                pc::forged_handover(top.path);  // the hand-over taken away is changed too
            if (got == BatchRead::missing) screen_.text("Batch file missing\n");
            pop_batch();
            continue;
        }
        note_menu2_start(top, line_start);
        std::string entry;
        bool logged = is_handed_over_entry_line(top.path, top.text.text, line_start, entry);
        if (logged) pc::log_event("run", {{"entry", entry}, {"line", pc::logged_line(line)}});
        in_batch_line_ = true;
        line_from_utf8_ = top.text.utf8 || (is_menu2(top.path) && pc::handed_on_from_utf8(line));
        line_status_ = 0;
        // Without a '%', a line that keeps nothing of what its FEh stand for
        // runs the same either way: only another needs the lookup of its
        // first word that tells a host line.
        bool reads_alike = line.find('%') == std::string::npos && !line_from_utf8_;
        if (reads_alike || is_menu2_host_line(top.path, line)) {
            execute(line, true);
        } else {
            // What the FEh of the line and of its parameters stand for stays
            // known in the line they make. A line of MENU2.BAT from a UTF-8
            // MENU.DAT is kept as the newest too: a part of it (an echo's
            // text) then finds its characters by its own line, not by
            // another line of the section that holds the same part.
            pc::KeptLine expanded = substitute_parameters(pc::KeptLine{line, pc::originals_of(line)}, top.params);
            if (expanded.text != line || line_from_utf8_) pc::keep_read_line(expanded);
            execute(expanded.text, true);
        }
        in_batch_line_ = line_from_utf8_ = false;
        if (logged) pc::log_event("done", {{"entry", entry}, {"status", std::to_string(line_status_)}});
    }
    command_broken_ = false;
}

std::string Interpreter::read_typed_line() {
    std::string line;
    for (;;) {
        int key = dos::getch();
        if (key == 0) {
            dos::getch();  // an extended key has no place in a command line
            continue;
        }
        if (key == '\r' || key == '\n') return line;
        if (key == '\b') {
            // With nothing typed, a backspace must not wipe out the prompt.
            if (line.empty()) continue;
            line.pop_back();
            // Step back, overwrite with a blank, step back again.
            screen_.text("\b \b");
        } else if (key >= ' ' && line.size() < kMaxTypedLine) {
            line += char(key);
            screen_.text(std::string(1, char(key)));
        }
    }
}

}  // namespace shell
