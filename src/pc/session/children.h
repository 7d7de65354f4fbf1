// Programs this one starts on the PC, and the ties between a program and the
// one that started it.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace pc {

// Standard input and output of a child; -1 keeps this program's.
struct ChildIo {
    int in = -1;
    int out = -1;
};

// A way to start a program: the file run, the arguments it gets (the first
// the name it is started under), and variables set for it alone.
struct ChildExec {
    std::string file;
    std::vector<std::string> argv;
    std::vector<std::pair<std::string, std::string>> env = {};
};

// Runs a program on this PC and waits for it, as DOS does: the front-end
// neither reads input nor draws meanwhile, and the directory the child left
// is current afterwards. When the front-end says so, this program stops as
// well (Frontend::stop_after_child). Returns the child's exit status (128 +
// the signal that ended it), or -1 when it could not be started.
int run_child(const std::vector<std::string>& argv, const ChildIo& io = {});
// The same with the first of `tries` that starts: a later one runs only
// when the exec of those before it failed.
int run_child(const std::vector<ChildExec>& tries, const ChildIo& io = {});

// The exit code of a waited-for process's `status`: the code it gave, 128 +
// the signal that ended it, or -1 for neither (a stopped process).
int exit_code_of(int status);

// The two pipes that tie a waiting program to the child it started. The
// child learns of the parent's end from the watch: the parent holds its only
// write end, so the read end hangs up when the parent is gone, however it
// ended and whoever runs in between (the host shell that starts a PC
// program). The parent learns of the end of the child and of every program
// of the PC below it from the child's lifeline: each of them holds a write
// end, the parent the only read end. Every program passes on the lifelines
// it holds, so each waiting program above it learns of its end; host
// commands hold none.
class ChildLink {
public:
    ChildLink() = default;
    ~ChildLink();
    ChildLink(const ChildLink&) = delete;
    ChildLink& operator=(const ChildLink&) = delete;

    // Opens both pipes; false when the system had none to give.
    bool open();
    // In the child, between the fork and the exec: its ends, and the
    // lifelines this program holds, named in the environment the child takes
    // (take_parent_watch).
    void hand_to_child() const;
    // In the parent after the fork: closes the ends that are the child's.
    void close_child_ends();
    // After the child has ended: waits until every program of the PC below it
    // has ended as well (they end within moments once their parent is gone),
    // for at most a second, so that none of them draws or reads after this
    // program goes on. Hangs up when this program's own parent ends meanwhile.
    void wait_for_programs_below();

private:
    int watch_[2] = {-1, -1};
    int lifeline_[2] = {-1, -1};
};

// Takes the watch and the lifelines the program that started this one left
// in the environment.
void take_parent_watch();
// A descriptor that reports a hang-up once the program that started this one
// has ended; -1 for a program started by none (the first at a terminal,
// without the command `menu`).
int parent_watch_fd();
// True when that program has ended. Safe in a signal handler.
bool parent_gone();
// Ends this program as on a hang-up (pc::hang_up) when the program that
// started it has ended: nothing of a program whose parent is gone runs on.
void hang_up_if_parent_gone();

}  // namespace pc
