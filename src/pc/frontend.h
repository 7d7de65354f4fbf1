// What a front-end must supply to the emulated PC: it feeds keys and mouse
// actions in and shows (or writes out) the screen. The machine calls only this
// interface; the front-ends (src/front) are built on top of the machine, and a
// program's start names the one it runs with.
#pragma once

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
};

// The front-end this program runs with. A program's start names it before the
// program runs; using the PC without one is a programming error.
Frontend& frontend();
void set_frontend(Frontend* f);
bool has_frontend();

}  // namespace pc
