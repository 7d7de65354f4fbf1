// Terminfo entries of a test's own, compiled with tic into a temporary
// folder. While the object lives, TERMINFO names that folder in this process
// (where terminfo is read first), and `variable()` hands it to the programs a
// test starts.
#pragma once
#include <string>

namespace terminal_test {

// xterm-256color less some of its erases: "xterm-nobce" (no bce: erases
// fill with the terminal's default colours), "xterm-noech" (no ech),
// "xterm-noerase" (neither), and "xterm-wraps" (no xenl: writing the last
// column wraps at once).
extern const char kXtermsLackingErases[];

class OwnTerminfo {
public:
    // Throws std::runtime_error when tic cannot compile `source`.
    explicit OwnTerminfo(const std::string& source = kXtermsLackingErases);
    ~OwnTerminfo();
    OwnTerminfo(const OwnTerminfo&) = delete;
    OwnTerminfo& operator=(const OwnTerminfo&) = delete;
    std::string variable() const { return "TERMINFO=" + dir_; }

private:
    std::string dir_;
    bool had_ = false;
    std::string saved_;
};

}  // namespace terminal_test
