// Runs the DOS build's programs in DOSBox, headless: a fresh drive C: (the
// scenario's files) and D: (the programs), the commands of a scenario in a
// batch file, the keys of a replay script stuffed into the BIOS keyboard
// buffer, and the screens the SCREEN helper wrote read back.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/pc_test.h"

namespace dosbox {

// The DOSBox binary, or "" when it is not installed.
std::string executable();

// What the mouse scenarios lack of DOSBox, Xvfb and xdotool, which show
// DOSBox a window to point into: "" when all are there.
std::string missing_live_tools();

// A virtual X display for the time of one scenario.
class XServer {
public:
    XServer();
    ~XServer();
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Plays replay steps into DOSBox's window on `display`: "move ROW COL",
// "click left|right|middle", "key NAME ...", "text STRING".
void play(const std::string& display, const std::string& steps);

// The BIOS words (scan code * 256 + character) of a replay script's keys; its
// "dump" steps become the SCREEN helper's marker. Only key, text and dump
// steps have a meaning here.
std::vector<uint16_t> key_words(const std::string& script);

// A text screen as SCREEN writes it.
struct Screen {
    std::string cells;  // 4000 bytes of page 0
    uint8_t cursor_col = 0, cursor_row = 0, cursor_end = 0, cursor_start = 0;
    uint16_t pointer_x = 0, pointer_y = 0;
    bool valid = false;
};
Screen parse_screen(const std::string& bytes);
// The screen in the emulated PC's dump format, from the character lines to
// the cursor line; the pointer is left out.
std::string comparable(const Screen& s);
// The same part of every screen in an emulated PC's dump text.
std::vector<std::string> comparable_dumps(const std::string& dumps);

// The screen at each "dump" of the script on the emulated PC: `run` plays the
// script up to that step on a fresh drive, and the PC's screen when the
// program waits for more input is the one compared.
std::vector<std::string> emulated_screens(const std::string& script,
                                          const std::function<testing_pc::RunResult(const std::string&)>& run);
// DOSBox's screens equal the emulated PC's, one for one.
void expect_same_screens(const std::vector<std::string>& want, const std::vector<Screen>& got);

// Batch lines that leave the exit code of the program run before them in
// FILE, as "N" and a line break (codes up to 15).
std::vector<std::string> record_exit(const std::string& file);
// The two lists of batch lines one after the other.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b);
// Row `row` of a screen as code page 437 characters.
std::string row_text(const Screen& s, int row);

class Machine {
public:
    Machine();
    const std::string& drive_c() const { return c_.path(); }
    void write(const std::string& name, const std::string& content) const { c_.write(name, content); }
    // A file of drive C:, found regardless of case; "" when it is missing.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    void mkdir(const std::string& name) const;
    // Puts a program of the DOS build, MENU.BAT or a test helper on drive D:,
    // the PATH.
    void install(const std::string& file) const;
    // The keys of `script` go into KEYS.DAT; `keys keys.dat` stuffs them.
    void keys(const std::string& script, const std::string& file = "KEYS.DAT") const;
    // Runs the commands as a batch file on C:, then leaves DOSBox. False when
    // DOSBox did not finish within the time limit.
    bool run(const std::vector<std::string>& commands, int seconds = 60);
    // The same in a window on a virtual display: once the program has taken
    // the first marker key (\SCR01.DAT written), `steps` are played into the
    // window as a person's mouse and keyboard.
    bool run_live(const std::vector<std::string>& commands, const std::string& steps, int seconds = 60);
    // The screens the resident SCREEN helper wrote, in order.
    std::vector<Screen> screens() const;
    const std::string& log() const { return log_; }

private:
    pid_t start(const std::vector<std::string>& commands, int seconds, const std::string& display);
    bool finish(pid_t pid);
    testing_pc::TempDir c_, d_, home_;
    std::string log_;
};

}  // namespace dosbox

// Skips the test where DOSBox, Xvfb or xdotool is missing, naming them.
#define REQUIRE_LIVE_TOOLS()                                                                 \
    do {                                                                                     \
        std::string missing = dosbox::missing_live_tools();                                 \
        if (!missing.empty())                                                                \
            GTEST_SKIP() << "not installed: " << missing                                    \
                         << " (tools/packages.txt; make test installs them when run as root)"; \
    } while (0)

// Skips the test where DOSBox is not installed.
#define REQUIRE_DOSBOX()                                                                              \
    do {                                                                                              \
        if (dosbox::executable().empty())                                                             \
            GTEST_SKIP() << "not installed: dosbox (tools/packages.txt; make test installs it when run as root)"; \
    } while (0)
