#include "shell/interpreter.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "pc/machine.h"
#include "pc/state_bounds.h"
#include "shell/batch_file.h"
#include "shell/builtins.h"
#include "shell/dos_files.h"
#include "shell/host_command.h"
#include "shell/redirection.h"

namespace shell {
namespace {

constexpr size_t kMaxTypedLine = 127;  // as DOS's keyboard buffer for a command line

std::string command_word(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    return text.substr(0, end);
}

// A pipe is a temporary file, as on DOS: one command writes it to its end,
// then the next reads it from its start.
struct PipeFile {
    PipeFile() : file(std::tmpfile()) {}
    ~PipeFile() {
        if (file) std::fclose(file);
    }
    PipeFile(const PipeFile&) = delete;
    PipeFile& operator=(const PipeFile&) = delete;
    int fd() const { return file ? fileno(file) : -1; }
    std::FILE* file;
};

}  // namespace

int Interpreter::run_line(const std::string& line) {
    execute(line, false);
    run_batches();
    return exit_ ? exit_code_ : errorlevel_;
}

int Interpreter::run_prompt() {
    while (!exit_) {
        if (echo_) screen_.text(prompt());
        std::string line = read_typed_line();
        screen_.text("\n");
        bool echo_before = echo_;
        execute(line, false);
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

void Interpreter::request_exit(int code) {
    exit_ = true;
    exit_code_ = code;
    while (!frames_.empty()) pop_batch();
}

void Interpreter::execute(const std::string& line, bool from_batch) {
    std::string text = trim(line);
    bool hidden = false;
    while (!text.empty() && text[0] == '@') {
        hidden = true;
        text = trim(text.substr(1));
    }
    if (text.empty() || text[0] == ':') return;  // a label
    if (from_batch && echo_ && !hidden) screen_.text(prompt() + text + "\n");
    if (is_remark(text)) return;  // not even its redirections are opened
    std::vector<Stage> stages;
    if (!split_pipeline(text, stages)) {
        screen_.text("Syntax error\n");
        return;
    }
    run_pipeline(stages);
}

void Interpreter::run_pipeline(const std::vector<Stage>& stages) {
    std::unique_ptr<PipeFile> from_previous;
    for (size_t i = 0; i < stages.size() && !exit_; ++i) {
        const Stage& stage = stages[i];
        std::unique_ptr<PipeFile> to_next;
        if (i + 1 < stages.size()) {
            to_next = std::make_unique<PipeFile>();
            if (to_next->fd() < 0) {
                screen_.text("Intermediate file error during pipe\n");
                return;
            }
        }
        OpenRedirections files;
        if (!files.open(stage.redirection, screen_)) return;
        int in = files.in >= 0 ? files.in : from_previous ? from_previous->fd() : -1;
        if (from_previous && in == from_previous->fd()) lseek(in, 0, SEEK_SET);
        FileOutput file_out(files.out >= 0 ? files.out : to_next ? to_next->fd() : -1);
        Output& out = files.out >= 0 || to_next ? static_cast<Output&>(file_out) : screen_;
        Io io{in, out, screen_};
        run_command(stage.text, io);
        from_previous = std::move(to_next);
    }
}

void Interpreter::run_command(const std::string& text, Io& io) {
    if (text.empty()) return;
    std::string args;
    if (Builtin builtin = find_builtin(text, args)) {
        builtin(*this, args, io);
        return;
    }
    std::string batch = find_batch(command_word(text));
    if (!batch.empty()) {
        start_batch(batch, split_words(text), false);
        return;
    }
    int status = run_host_line(text, io.in, io.out.host_fd());
    if (status < 0) screen_.text("Bad command or file name\n");
    errorlevel_ = status < 0 ? 1 : status & 0xFF;
}

void Interpreter::start_batch(const std::string& path, const std::vector<std::string>& params, bool call) {
    Frame frame{path, params, 0};
    if (!call && in_batch_line_ && !frames_.empty()) {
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
}

void Interpreter::run_batches() {
    while (!frames_.empty() && !exit_) {
        Frame& top = frames_.back();
        std::string line;
        BatchRead got = read_batch_line(top.path, top.offset, line);
        if (got != BatchRead::line) {
            if (got == BatchRead::missing) screen_.text("Batch file missing\n");
            pop_batch();
            continue;
        }
        std::string expanded = substitute_parameters(line, top.params);
        in_batch_line_ = true;
        execute(expanded, true);
        in_batch_line_ = false;
    }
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
            if (line.empty()) continue;
            line.pop_back();
            screen_.text("\b \b");
        } else if (key >= ' ' && line.size() < kMaxTypedLine) {
            line += char(key);
            screen_.text(std::string(1, char(key)));
        }
    }
}

}  // namespace shell
