// The interpreter's own standard input and output. Started for a DOS line
// with redirections (`command /C echo x > a.txt`), its internal commands
// read and write them, as DOS's interpreter does; otherwise they use the PC's
// keyboard and screen, and a descriptor the interpreter merely inherited
// (the user's terminal, a test's pipe) is never taken for one.
#pragma once

namespace shell {

// In the interpreter about to start a PC program whose standard input or
// output (-1: none) is a redirection of its line: the program learns which,
// by each file's identity, until the mark goes out of scope.
class StandardFilesMark {
public:
    StandardFilesMark(int in, int out);
    ~StandardFilesMark();
    StandardFilesMark(const StandardFilesMark&) = delete;
    StandardFilesMark& operator=(const StandardFilesMark&) = delete;
};

// In the interpreter at its start: which of its standard input (descriptor
// 0) and output (1) are still the files an interpreter marked for it. The
// marks are removed from the environment.
struct StandardFiles {
    bool in = false;
    bool out = false;
};
StandardFiles take_standard_files();

}  // namespace shell
