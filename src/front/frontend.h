// A front-end drives the emulated PC: it feeds keys and mouse actions in and
// shows (or writes out) the screen.
#pragma once

namespace front {

class Frontend {
public:
    virtual ~Frontend() = default;
    // A pump point: input may be handed to the PC. With `may_idle` set and
    // nothing to hand over, the front-end may wait briefly for input.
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

// The front-end of this process, chosen from the machine's options.
Frontend& current();
void set_current(Frontend* f);

}  // namespace front
