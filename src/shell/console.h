// Where the interpreter's output goes: the PC screen through the BIOS
// teletype, or a host file. And its waits for a key.
#pragma once
#include <string_view>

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

// The screen a page at a time: after a screenful it asks for a key before it
// goes on ("more").
class PagedScreen : public ScreenOutput {
public:
    explicit PagedScreen(int rows_per_page) : rows_per_page_(rows_per_page) {}
    int pauses() const { return pauses_; }

protected:
    void put(unsigned char c) override;

private:
    int rows_per_page_;
    int rows_ = 0, col_ = 0, pauses_ = 0;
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

constexpr std::string_view kMorePrompt = "-- More --";

// Waits for a key when one can still come (a key is waiting or the front-end
// has input left) and returns it (an extended key as 0); -1 without a wait.
int wait_for_key();

}  // namespace shell
