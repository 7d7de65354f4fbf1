// The start of the PC's programs file: the program the name it is started
// under names (programs/program_name.h) switches the PC on, or joins the one
// running at this terminal, with the front-end the options name, runs and
// ends through exit, as every program's main does (src/front/program_main.cpp).
#include <cstdio>
#include <iterator>

#include "front/options.h"
#include "front/select.h"
#include "front/shared.h"
#include "pc/seam.h"
#include "pc/session/session.h"
#include "programs/program_name.h"

// Each program's main (dosmain in its own sources), renamed for this file
// (src/programs/CMakeLists.txt).
extern "C" {
int pc_program_command(int argc, char** argv);
int pc_program_menu(int argc, char** argv);
int pc_program_halteda(int argc, char** argv);
int pc_program_zeigpfad(int argc, char** argv);
}

namespace {

struct Entry {
    const char* name;
    int (*main)(int, char**);
};

constexpr Entry kEntries[] = {{"command", pc_program_command},
                              {"menuneu", pc_program_menu},
                              {"menures", pc_program_menu},
                              {"halteda", pc_program_halteda},
                              {"zeigpfad", pc_program_zeigpfad}};

static_assert(std::size(kEntries) == std::size(programs::kProgramNames));

int (*program_main(const std::string& name))(int, char**) {
    for (const Entry& e : kEntries)
        if (name == e.name) return e.main;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    int (*run)(int, char**) = program_main(programs::program_named(argc > 0 ? argv[0] : nullptr));
    if (!run) {
        std::fprintf(stderr, "%s: not a name of the PC's programs (command, menuneu, menures, halteda, zeigpfad)\n",
                     argc > 0 && argv[0] ? argv[0] : "(no name)");
        return 127;
    }
    front::read_options();
    pc::start_session(front::kSharedLayout, front::make_frontend);
    dos::exit(run(argc, argv));
}
