// A host command line run by /bin/sh on a pseudo-terminal of its own.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace vt {

class PtyChild {
public:
    // Starts `/bin/sh -c line` in a new session whose controlling terminal is
    // a new pseudo-terminal of `rows` x `cols`, with `environment`
    // ("NAME=value" texts) as its environment. `in` and `out` replace its
    // standard input and output when they are not -1; its errors always go to
    // the terminal. The session's leader is a keeper process that waits for
    // the shell; what the command leaves running in the background survives
    // its end.
    PtyChild(const std::string& line, int rows, int cols, const std::vector<std::string>& environment,
             int in = -1, int out = -1);
    // A command still running is hung up (and killed if it ignores that).
    // Closing the terminal leaves what runs in the background without it:
    // its output goes nowhere from then on.
    ~PtyChild();
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads the command's output that is there now, without waiting. Returns
    // the number of bytes, 0 when none waits. Once the command has ended, no
    // process has the terminal open any more and everything was read, it
    // returns -1.
    long read_some(char* buffer, size_t size);
    // Writes as much of `bytes` as the terminal takes now and removes that part.
    void write_some(std::string& bytes);
    // Waits up to `timeout_ms` for output, the command's end, (with
    // `want_write`) room for input, or something to read on `also` (-1 for
    // none). Returns whether `also` has something, or has ended.
    bool wait(int timeout_ms, bool want_write, int also = -1);

    // Whether the command has ended (its keeper, which ends with the shell);
    // a keeper stopped by a signal is continued. Once it has, this side's own
    // descriptor of the terminal is closed, so that read_some reports the end
    // as soon as no process of the command has the terminal open any more.
    bool ended();
    // Its exit code: the status it gave, or 128 + the signal that ended it.
    int exit_code() const { return exit_code_; }

    // Input written to the terminal that the command has not read yet.
    bool input_unread() const;
    // Whether every process of the command's foreground job waits for input
    // from its terminal (or for such a process); false while any computes,
    // sleeps or waits for something else. `known` is false when the system
    // does not tell.
    bool waits_for_input(bool& known) const;

private:
    void close_own_end();

    int master_ = -1;
    // The command's end of the terminal, held open here for input_unread from
    // the start until the command has ended. A look that opened it anew could,
    // by its close, make the terminal report its end while the command still
    // ran, before the last of its output.
    int slave_ = -1;
    int pidfd_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int exit_code_ = -1;
    std::string slave_name_;
};

}  // namespace vt
