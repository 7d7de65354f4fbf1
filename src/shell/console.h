// Where the interpreter's output goes: the PC screen through the BIOS
// teletype, or a host file. And its waits for a key.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/core/state.h"

namespace shell {

class Output {
public:
    virtual ~Output() = default;
    // The interpreter's own words; '\n' ends a line.
    virtual void text(std::string_view s) = 0;
    // A file's contents as they are.
    virtual void bytes(std::string_view s) = 0;
    // The descriptor a host command writes to instead; -1 for this program's own.
    virtual int host_fd() const = 0;
    virtual bool is_screen() const { return false; }
    // False once the reader ended the output (Ctrl-C at "more"'s prompt).
    virtual bool wants_more() const { return true; }
};

// The PC screen. A line break is CR LF; a bare LF in a file's contents breaks
// the line too, and a tab moves to the next multiple of eight columns.
class ScreenOutput : public Output {
public:
    void text(std::string_view s) override { bytes(s); }
    void bytes(std::string_view s) override;
    int host_fd() const override { return -1; }
    bool is_screen() const override { return true; }

protected:
    virtual void put(unsigned char c);
    void put_teletype(unsigned char c);
    unsigned char previous_ = 0;
};

// Text that may be UTF-8 (a Linux user's file, a host command's output) as
// the PC screen shows it: each UTF-8 character as its code page 437 view (FEh
// where code page 437 lacks it), any other byte as the code page 437
// character it is. A character cut at the end of one piece waits for the next.
// A byte order mark at the start is left out, as a UTF-8 file's reading does.
class Cp437View {
public:
    std::string take(std::string_view bytes);
    // What is left of a cut character at the end, as it is.
    std::string rest() { return std::exchange(pending_, std::string()); }

private:
    std::string pending_;
    bool started_ = false;
};

// The screen a page at a time: after a screenful it asks for a key before it
// goes on ("more"). Ctrl-C or q there ends the output. UTF-8 in the text
// shows as its code page 437 view.
class PagedScreen : public ScreenOutput {
public:
    explicit PagedScreen(int rows_per_page) : rows_per_page_(rows_per_page) {}
    void bytes(std::string_view s) override { ScreenOutput::bytes(view_.take(s)); }
    // The end of the text: a character cut short is shown as its bytes.
    void finish() { ScreenOutput::bytes(view_.rest()); }
    // False once Ctrl-C or q ended it.
    bool wants_more() const override { return !interrupted_; }

protected:
    void put(unsigned char c) override;

private:
    int rows_per_page_;
    int rows_ = 0, col_ = 0;
    bool interrupted_ = false;
    Cp437View view_;
};

// A host file descriptor (not owned). The interpreter's line breaks are
// written as CR LF, as DOS writes them.
class FileOutput : public Output {
public:
    explicit FileOutput(int fd) : fd_(fd) {}
    void text(std::string_view s) override;
    void bytes(std::string_view s) override;
    int host_fd() const override { return fd_; }

private:
    int fd_;
};

// The messages of a command run beside this one (a pipe's other commands).
// They are the interpreter's own words, written to a host pipe in UTF-8, as a
// host command writes them, CR LF ending a line.
class MessageOutput : public FileOutput {
public:
    explicit MessageOutput(int fd) : FileOutput(fd) {}
    void text(std::string_view s) override { FileOutput::text(utf8(s)); }
    void bytes(std::string_view s) override { FileOutput::bytes(utf8(s)); }

private:
    static std::string utf8(std::string_view cp437);
};

// Text a host command wrote (UTF-8, maybe cut inside a character) as code
// page 437: each call gives what is complete so far.
class HostText {
public:
    std::string take(std::string_view bytes);

private:
    std::string pending_;
};

// Reads once from `fd`, a pipe of host text, and shows what came on `out` as
// code page 437 (`text` keeps a character cut in two for the next read).
// Returns the bytes read: 0 at the pipe's end, -1 on an error.
long show_host_text(int fd, HostText& text, Output& out);

// The input of a command fed by a pipe whose writer runs meanwhile. While it
// waits, the messages of the pipe's other commands (`messages`, -1 for none)
// are shown on `shown_on` as they come (the pages of "more"). For a command
// that writes on the screen (`on_screen`) at a person's terminal, the
// front-end has its turns meanwhile, so the screen is shown live.
class StageInput {
public:
    StageInput(int fd, int messages, Output& shown_on, bool on_screen)
        : fd_(fd), messages_(messages), shown_on_(shown_on), on_screen_(on_screen) {}
    // Up to `size` bytes; 0 at the end of the input, -1 on an error.
    long read(char* buffer, size_t size);

private:
    void show_messages();
    int fd_, messages_;
    Output& shown_on_;
    bool on_screen_;
    HostText text_;
};

constexpr std::string_view kMorePrompt = "-- More --";
// The key that ends a command, and "more" at its prompt.
constexpr int kCtrlC = 3;

// Waits for a key when one can still come (a key is waiting, or the front-end
// has input left), and returns it (an extended key as 0). Without a wait: -1.
int wait_for_key();

// Every key waiting in the keyboard buffer, taken out, in their order.
std::vector<pc::KeyCode> take_waiting_keys();
// Puts `keys` back into the keyboard buffer in front of those waiting there now.
void put_back_first(const std::vector<pc::KeyCode>& keys);

}  // namespace shell
