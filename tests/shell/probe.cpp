// A small program of the PC for the interpreter's and the shared state's
// tests: "probe VERB ARGS".
//   write TEXT    writes TEXT and a line break at the cursor
//   seen          writes what row 0 shows: "seen:" and its first 20 cells
//   system LINE   runs LINE through the command interpreter, then writes
//                 "system=CODE" and the current directory
//   state FILE [wait|signal]  writes the state folder PC_STATE names, the
//                 state's mode and the depth to the host file FILE, then
//                 waits for a key or ends by SIGTERM if asked
//   key           waits for a key and writes its code
//   system-key LINE  system LINE, then key
//   log TEXT      sends "done entry=probe status=TEXT" to the session log
//   sockets FILE  writes how many sockets it holds to the host file FILE
//   args FILE WORDS  writes each of WORDS, ended by a NUL, then the
//                 environment's PWD to the host file FILE; the exit status
//                 is the number of WORDS
//   block NAME    puts a directory where this PC's own copy of the current
//                 directory's hand-over file NAME goes: no new text of it
//                 can be renamed into place
//   env NAME...   writes "NAME=value" (or "NAME unset") for each, as this
//                 program's environment has them
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "h/h.h"
#include "pc/core/restricted.h"
#include "pc/core/state.h"
#include "pc/dos/directories.h"
#include "pc/dos/handover_files.h"
#include "pc/seam.h"
#include "pc/session/state_file.h"

namespace {

void line(const std::string& text) { psyx((text + "\r\n").c_str()); }

std::string rest_of(int argc, char** argv, int from) {
    std::string s;
    for (int i = from; i < argc; ++i) s += (i > from ? " " : "") + std::string(argv[i]);
    return s;
}

}  // namespace

int dosmain(int argc, char** argv) {
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "write") {
        line(rest_of(argc, argv, 2));
    } else if (verb == "seen") {
        std::string row;
        for (int c = 0; c < 20; ++c) row += char(dos::peekb(videoseg(), uint16_t(c * 2)));
        line("seen:" + row);
    } else if (verb == "system" || verb == "system-key") {
        int code = dos::system(rest_of(argc, argv, 2).c_str());
        std::string dir;
        pc::dos_current_dir(dir);
        line("system=" + std::to_string(code) + " dir=\\" + dir);
        if (verb == "system-key") line("key=" + std::to_string(keyb()));
    } else if (verb == "state" && argc > 2) {
        std::FILE* f = std::fopen(argv[2], "w");
        if (!f) return 2;
        const char* handed_down = std::getenv("PC_STATE");
        pc::HandedDown h;
        struct stat st {};
        if (handed_down && pc::parse_state_variable(handed_down, h)) fstat(h.state, &st);
        std::fprintf(f, "%s\n%o\n%d\n", h.folder_path.c_str(), unsigned(st.st_mode & 07777), int(pc::state().depth));
        std::fclose(f);
        std::string then = argc > 3 ? argv[3] : "";
        if (then == "wait") keyb();
        if (then == "signal") raise(SIGTERM);
    } else if (verb == "block" && argc > 2) {
        std::string own = pc::own_copy_to_write(".", argv[2]);
        if (own.empty() || mkdir(own.c_str(), 0700) != 0) return 2;
    } else if (verb == "env") {
        for (int i = 2; i < argc; ++i) {
            const char* v = std::getenv(argv[i]);
            line(std::string(argv[i]) + (v ? "=" + std::string(v) : " unset"));
        }
    } else if (verb == "log") {
        pc::log_event("done", {{"entry", "probe"}, {"status", rest_of(argc, argv, 2)}});
    } else if (verb == "sockets" && argc > 2) {
        int n = 0;
        for (int fd = 3; fd < 1024; ++fd) {
            struct stat st;
            if (fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode)) ++n;
        }
        std::FILE* f = std::fopen(argv[2], "w");
        if (!f) return 2;
        std::fprintf(f, "%d\n", n);
        std::fclose(f);
    } else if (verb == "args" && argc > 2) {
        std::FILE* f = std::fopen(argv[2], "w");
        if (!f) return 2;
        for (int i = 3; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
        const char* pwd = std::getenv("PWD");
        std::fprintf(f, "PWD=%s", pwd ? pwd : "(unset)");
        std::fclose(f);
        return argc - 3;
    } else if (verb == "key") {
        line("key=" + std::to_string(keyb()));
    } else {
        return 2;
    }
    return 0;
}
