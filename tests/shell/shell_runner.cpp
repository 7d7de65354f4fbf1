/*
 * Forks a child for each launch, gives it a directory, environment, descriptors and error file,
 * and replaces it with the program. Both halves share a temporary folder: the script goes in
 * before the fork, dumps and messages are read back after the wait. Started owns that folder, so
 * it must live until finish has read it.
 */
#include "tests/shell/shell_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace shell_test {
namespace {

void clean_environment(const std::map<std::string, std::string>& env) {
    for (const char* name : {"PC_STATE", "PC_SCRIPT", "PC_DUMP", "PC_ROOT", "PC_MONO", "PC_NOMOUSE",
                             "PC_SCREEN", "PC_NOUTF8", "COMSPEC", "XDG_RUNTIME_DIR"})
        unsetenv(name);
    setenv("PATH", "/usr/bin:/bin", 1);
    // Last, so that the caller can replace PATH or bring back a variable cleared above.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
}

void open_descriptors(const std::vector<std::string>& paths) {
    for (size_t i = 0; i < paths.size(); ++i) {
        const int at = kFirstHandedDown + int(i);
        // Closed before the open, so that a path that fails leaves nothing inherited at this
        // number.
        close(at);
        struct stat st;
        bool dir = stat(paths[i].c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        int fd = open(paths[i].c_str(), dir ? O_RDONLY | O_DIRECTORY : O_RDWR);
        // With 10 the lowest free number, open returns 10 itself; closing it then would lose the
        // file.
        if (fd >= 0 && fd != at) {
            dup2(fd, at);
            close(fd);
        }
    }
}

}  // namespace

Started start(const Launch& l, const std::vector<std::string>& descriptors) {
    auto io = std::make_unique<testing_pc::TempDir>();
    io->write("script", l.script);
    pid_t pid = fork();
    if (pid == 0) {
        // Comes first, so relative descriptor and program paths start from l.cwd.
        if (chdir(l.cwd.c_str()) != 0) std::_Exit(125);
        clean_environment(l.env);
        open_descriptors(descriptors);
        setenv("PC_SCRIPT", io->file("script").c_str(), 1);
        if (!l.env.count("PC_DUMP")) setenv("PC_DUMP", io->file("dump").c_str(), 1);
        if (!freopen(io->file("err").c_str(), "w", stderr)) std::_Exit(125);
        std::string path = l.program.find('/') == std::string::npos ? testing_pc::program_path(l.program) : l.program;
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails; _Exit runs no destructors or exit handlers of the copied
        // test process.
        std::_Exit(127);
    }
    return Started{pid, std::move(io)};
}

Ran finish(const Started& s) {
    int status = 0;
    waitpid(s.pid, &status, 0);
    Ran r;
    // A program ended by SIGTERM (15) gives 143, as a shell reports it.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.dumps = s.io->read("dump");
    r.err = s.io->read("err");
    return r;
}

Ran launch(const Launch& l, const std::vector<std::string>& descriptors) { return finish(start(l, descriptors)); }

std::vector<Ran> launch_together(const std::vector<Launch>& launches) {
    std::vector<Started> started;
    for (const Launch& l : launches) started.push_back(start(l));
    std::vector<Ran> ran;
    for (const Started& s : started) ran.push_back(finish(s));
    return ran;
}

}  // namespace shell_test
