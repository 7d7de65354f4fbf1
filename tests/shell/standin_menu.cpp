// Stands in for the restarting edition of the menu in the run-cycle tests
// until the real one takes its place: it hands over as the menu does (MENU2.BAT
// and MENU_OPT.DAT in the home directory, "del menu_opt.dat" on the restart)
// and logs each run with how deeply it was started.
//
// STANDIN_LOG   host file that gets one line per run
// STANDIN_WAIT  set: wait for a key, Esc leaves, any other hands over
// STANDIN_RUNS  without a wait: hand over in the first N runs, then leave
// STANDIN_COMMAND  the command line MENU2.BAT runs (default: an echo)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "h/h.h"
#include "pc/core/state.h"
#include "pc/seam.h"

namespace {

int count_lines(const char* path) {
    std::FILE* f = std::fopen(path, "r");
    if (!f) return 0;
    int n = 0;
    for (int c; (c = std::fgetc(f)) != EOF;) n += c == '\n';
    std::fclose(f);
    return n;
}

// Processes between this one and the first process of the system.
int ancestors() {
    int n = 0;
    for (pid_t pid = getppid(); pid > 1; ++n) {
        std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
        if (!f) break;
        int parent = 0;
        int got = std::fscanf(f, "%*d (%*[^)]) %*c %d", &parent);
        std::fclose(f);
        if (got != 1) break;
        pid = parent;
    }
    return n;
}

std::string home_dir() {
    char buf[80];
    dos::REGS r{};
    r.h.ah = 0x47;
    r.h.dl = 0;
    dos::int86buf(0x21, &r, &r, buf);
    return std::string("\\") + buf;
}

void writeline(dos::FILE* f, const std::string& line) { dos::fputs((line + "\n").c_str(), f); }

int hand_over(int run) {
    const char* command = std::getenv("STANDIN_COMMAND");
    dos::FILE* bat = dos::fopen("menu2.bat", "w");
    if (!bat) return 1;
    writeline(bat, "@echo off");
    writeline(bat, command ? command : "echo Befehl von Lauf " + std::to_string(run));
    writeline(bat, "cd" + home_dir());
    writeline(bat, "halteda");
    writeline(bat, "menu option");
    dos::fclose(bat);
    dos::FILE* opt = dos::fopen("menu_opt.dat", "w");
    if (!opt) return 1;
    writeline(opt, std::to_string(run));
    dos::fclose(opt);
    dos::clrscr();
    return 0;
}

}  // namespace

int dosmain(int argc, char** argv) {
    const char* log = std::getenv("STANDIN_LOG");
    int run = log ? count_lines(log) + 1 : 1;
    std::string restored = "-";
    if (argc > 1) {
        dos::FILE* opt = dos::fopen("menu_opt.dat", "r");
        char line[16] = "";
        if (opt) {
            dos::fgets(line, sizeof line, opt);
            dos::fclose(opt);
            restored = line;
            if (!restored.empty() && restored.back() == '\n') restored.pop_back();
            dos::system("del menu_opt.dat");
        }
    }
    if (log) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "run %d arg %s restored %s depth %d batches %d ancestors %d\n", run,
                         argc > 1 ? argv[1] : "-", restored.c_str(), int(pc::state().depth),
                         int(pc::state().batch_depth), ancestors());
            std::fclose(f);
        }
    }
    dos::clrscr();
    std::string title = "MENUE Lauf " + std::to_string(run) + (argc > 1 ? std::string(" ") + argv[1] : "");
    ps(0, 0, title.c_str());
    if (std::getenv("STANDIN_WAIT")) {
        if (keyb() == 27) {
            dos::clrscr();
            return 0;
        }
        return hand_over(run);
    }
    const char* runs = std::getenv("STANDIN_RUNS");
    if (run <= (runs ? std::atoi(runs) : 0)) return hand_over(run);
    dos::clrscr();
    return 0;
}
