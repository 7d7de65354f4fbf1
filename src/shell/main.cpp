// The PC's command interpreter, named by COMSPEC: "command /C line" runs one
// line (and the batch files it starts), "command" alone reads command lines at
// the PC's keyboard, except in a restricted session, where it ends at once
// with errorlevel 1.
#include <string>

#include "pc/core/restricted.h"
#include "pc/seam.h"
#include "pc/session/session.h"
#include "shell/interpreter.h"
#include "shell/standard_files.h"

int dosmain(int argc, char** argv) {
    pc::put_programs_on_path(pc::program_dir());
    shell::Interpreter sh(shell::take_standard_files());
    std::string first = argc > 1 ? argv[1] : "";
    if (first.size() < 2 || first[0] != '/' || (first[1] != 'C' && first[1] != 'c')) {
        // A restricted session has no prompt: nothing the user types is a command.
        return pc::restricted() ? 1 : sh.run_prompt();
    }
    std::string line = first.substr(2);
    for (int i = 2; i < argc; ++i) {
        if (!line.empty()) line += ' ';
        line += argv[i];
    }
    return sh.run_line(line);
}
