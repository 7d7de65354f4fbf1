// The PC's command interpreter: internal commands, batch files, DOS's
// redirections and pipes; a line written for the host shell, and every other
// command, goes to the host shell.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "shell/batch_file.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/host_command.h"
#include "shell/standard_files.h"

namespace shell {

// What one command works with: its input (a host descriptor, -1 for none),
// its output, and the screen, where messages go whatever the output is
// (unless "2>" sends them elsewhere). `messages` is the pipe that brings the
// messages of the commands running before this one in a DOS pipe (-1: none);
// the command shows them while it runs. `interrupted` tells that Ctrl-C
// ended the command. `console`, when set, is where a question to the person
// at the keyboard goes instead of `screen`.
struct Io {
    int in;
    Output& out;
    Output& screen;
    int messages = -1;
    bool interrupted = false;
    Output* console = nullptr;
    Output& asking() { return console ? *console : screen; }
};

// Batch files started with "call" from one another, at most.
constexpr size_t kMaxBatchNesting = 32;

class Interpreter {
public:
    // `standard` tells which of its standard input and output are a
    // redirection of the interpreter that started it (standard_files.h).
    explicit Interpreter(StandardFiles standard = {});
    // Runs one command line and the batch files it starts to their end.
    // Returns the exit code: the errorlevel, or what "exit" gave.
    int run_line(const std::string& line);
    // Reads command lines at the PC's keyboard until "exit".
    int run_prompt();

    // One command, its pipes and redirections already taken care of.
    void run_command(const std::string& text, Io& io);
    // A batch file named by a command: it replaces the running batch file,
    // unless started with "call", which returns to the caller's next line.
    // The command's words are its parameters.
    void start_batch(const std::string& path, const std::string& command, bool call);
    void request_exit(int code);
    bool echo() const { return echo_; }
    void set_echo(bool on) { echo_ = on; }
    int errorlevel() const { return errorlevel_; }
    // The line running was read from a UTF-8 file: from a batch file of
    // that kind, or handed on by the menu from a UTF-8 MENU.DAT (a line of
    // MENU2.BAT, the line of "command /C" that system() gives). Its code page
    // 437 text stands for that UTF-8.
    bool line_from_utf8() const { return line_from_utf8_; }
    // The internal command running, as run_command got it ("echo ■"): its
    // arguments are the end of it.
    const std::string& command_text() const { return command_text_; }
    Output& screen() { return screen_; }
    // "C:\PATH>", the current directory in DOS form.
    std::string prompt() const;

private:
    struct Frame {
        std::string path;
        std::vector<pc::KeptLine> params;  // %0 .. %9, with what their FEh stand for
        uint64_t offset;                  // where the next line starts
        BatchText text = {};              // the file's text as read last
    };
    void execute(const std::string& line, bool from_batch);
    void run_text(std::string text);
    // A host command; a DOS line's command runs where pc_program_place says,
    // unless `where` was decided before (a shell line: on the screen).
    void run_host(const std::string& text, Io& io, std::optional<HostPlace> where = std::nullopt);
    // pipeline.cpp: a DOS pipe's commands run side by side.
    void run_pipeline(const std::vector<Stage>& stages);
    bool run_last(const Stage& stage, int from_previous, int messages);
    pid_t start_stage(const std::string& text, int in, int out, int messages, std::initializer_list<int> child_closes);
    pid_t fork_internal(const std::string& text, int in, int out, int messages, std::initializer_list<int> child_closes);
    void finish_stages(std::vector<pid_t>& started, int messages);
    void run_batches();
    void pop_batch();
    std::string read_typed_line();
    // batch_break.cpp: Ctrl-C and Ctrl-Break between the lines of a batch file,
    // and a host command of a batch line that Ctrl-C ended.
    bool terminate_requested();
    bool terminate_confirmed(bool after_command);
    bool entry_left_to_run() const;
    void end_batches_of_entry();
    void note_menu2_start(const Frame& frame, uint64_t line_start);
    void note_chain();
    void note_pop();

    // A MENU2.BAT the menu handed over, whose entry lines run. Its closing
    // lines (the way home, halteda, the restart) are not the entry's. A
    // Ctrl-C that ends the entry's batch files leaves them to run.
    struct WayBack {
        size_t depth;  // its frame's index
        std::string path;
        std::vector<pc::KeptLine> params;
        bool chained_away = false;  // an entry line chained to another batch file in its place
    };

    std::vector<Frame> frames_;
    std::optional<WayBack> way_back_;
    bool echo_ = true;
    bool in_batch_line_ = false;
    bool command_broken_ = false;  // Ctrl-C ended a host command of the batch line
    bool line_from_utf8_ = false;
    std::string command_text_;
    bool off_screen_ = false;  // a copy running one command of a pipe: host commands off the screen
    bool exit_ = false;
    int exit_code_ = 0;
    int errorlevel_ = 0;
    int line_status_ = 0;  // the status of the batch line's host commands (0 for an internal one), for the log
    ScreenOutput screen_;
    // Where a command reads and writes unless its line says otherwise.
    int standard_in_;
    FileOutput file_out_{1};
    Output& standard_out_;
};

}  // namespace shell
