// A private tmux server with one pane running a plain shell: the tests type
// into it as a person would and read the pane back.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace terminal_test {

class TmuxSession {
public:
    TmuxSession(int cols = 80, int rows = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Types a shell command line and Enter.
    void run(const std::string& line);
    // tmux key names ("Down", "Escape", "F1", "M-x", "C-j").
    void keys(const std::vector<std::string>& names);
    // Bytes as typed, exactly (mouse reports, escape sequences).
    void bytes(const std::string& raw);
    void literal(const std::string& text);
    void resize(int cols, int rows);

    std::vector<std::string> screen();           // the pane's rows as text
    std::vector<std::string> history_and_screen();  // the scrollback's lines, then the rows
    std::vector<std::string> screen_escapes();   // with SGR sequences
    std::string format(const std::string& fmt);  // `display -p`
    // Waits until `done(screen())` (at most `timeout`); true when it came.
    bool wait_for(const std::function<bool(const std::vector<std::string>&)>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool wait_for_text(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The process the shell is running now, 0 when none.
    int foreground_child();
    const std::string& dir() const { return dir_; }
    std::string dump();

private:
    std::string tmux(const std::string& args);
    std::string socket_, dir_;
};

// The look of one cell as capture-pane -e shows it.
struct PaneCell {
    std::string text;
    int fg = -1, bg = -1;  // -1 default
    bool bold = false, underline = false, blink = false, reverse = false;
};
// capture-pane -e carries the pen from one row to the next, so rows are read
// in order.
std::vector<std::vector<PaneCell>> parse_pane(const std::vector<std::string>& rows_with_escapes);

}  // namespace terminal_test
