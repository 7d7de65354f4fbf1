#include "tests/mouse/mouse_fixture.h"

#include "pc/core/options.h"

// Every program gives the standard masks their initial value; this is the menu's.
PTRVIEW stdptr = 0x300000FF;

namespace {

// The library's variables as at program start. Its private record of the last
// masks handed over cannot be reached directly: handing over the sentinel
// masks sets it to a value no test uses.
void forget_library() {
    if (bpuf) dos::free(bpuf);
    bpuf = nullptr;
    blen = 0;
    tline = tcol = 0;
    mouse = 0;
    akt_bereich = nullptr;
    anz_bereich = 0;
    mouevent = 0x0014;
    moucol = 0;
    mourow = 0;
    mouber = kNoArea;
    ev_col = ev_row = ev_ber = 0;
    stdptr = 0x300000FF;
    asshand_busy = 0;
    definemouptr(MouseTest::kSentinel);
}

}  // namespace

void MouseTest::SetUp() {
    PcTest::SetUp();
    forget_library();
}

void MouseTest::power(const pc::Options& o) {
    PcTest::power(o);
    forget_library();
}

void MouseTest::TearDown() {
    forget_library();
    PcTest::TearDown();
}
