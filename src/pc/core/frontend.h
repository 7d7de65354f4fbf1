// What a front-end must supply to the emulated PC: it feeds keys and mouse
// actions in and shows (or writes out) the screen. The machine calls only this
// interface; the front-ends (src/front) are built on top of the machine, and a
// program's start names the one it runs with.
#pragma once
#include <cstdint>
#include <optional>

namespace pc {

class Frontend {
public:
    virtual ~Frontend() = default;
    // A pump point: input may be handed to the PC. With `may_idle` set and
    // nothing to hand over, the front-end may wait for input: the program
    // polls for it, and its previous poll brought nothing either.
    virtual void pump(bool may_idle) = 0;
    // The program ends with `code`, after its exit routines ran.
    virtual void finish(int code) = 0;
    // The program stops abnormally (a machine fault): give back what was taken.
    virtual void abandon() {}
    // A child program is about to run on this PC / has ended.
    virtual void suspend() {}
    virtual void resume() {}
    // False when no key or mouse action can come any more (a replay script
    // with no input steps left): a program may then skip a wait for a key.
    virtual bool input_left() { return true; }
    // True when input comes as the steps of a script (the replay front-end),
    // each one for a program that waits for it, not as a person types.
    virtual bool scripted() { return false; }
    // Asked when a child program has ended, before anything else happens.
    // The child may have ended the input of every program of the PC (a
    // replay script it ran out): then the exit status this program stops
    // with at once.
    virtual std::optional<int> stop_after_child() { return std::nullopt; }
    // A look at the keyboard that is no wait for input: the command
    // interpreter's between the lines of a batch file, for a Ctrl-C. Keys
    // typed since go into the keyboard buffer as far as it has room. No other
    // input is taken and nothing is waited for.
    virtual void take_typed_keys() {}
    // The top `rows` rows of the screen are about to scroll off it (a host
    // command's output, the teletype); video memory still holds them.
    // `teletype`: the video BIOS moves video memory alone, and what the
    // front-end keeps beside it for each cell it moves itself.
    virtual void rows_leaving_top(int rows, bool teletype) {
        (void)rows;
        (void)teletype;
    }
    // A program cleared the whole screen (clrscr, the interpreter's cls).
    virtual void screen_cleared() {}
};

// The front-end this program runs with. A program's start names it before the
// program runs; using the PC without one is a programming error.
Frontend& frontend();
void set_frontend(Frontend* f);
bool has_frontend();

// How the front-ends lay out their block of the shared state: the bytes they
// use of it and the version of that layout. The state's header records the
// layout of the programs that made the state.
struct FrontendLayout {
    uint16_t size;
    uint16_t version;
};

// The front-ends' block of the state this program works on. The machine
// never reads it. On a state no front-end has laid out yet, `layout` becomes
// its layout; a layout other than the recorded one is a programming error.
void* frontend_block(const FrontendLayout& layout);

}  // namespace pc
