// A switched-on PC with the mouse library in its start state.
#pragma once
#include "mouse/mousec.h"
#include "mouse/mouseca.h"
#include "pc/core/options.h"
#include "pc/hardware/mouse_driver.h"
#include "tests/support/pc_test.h"

class MouseTest : public testing_pc::PcTest {
public:
    // Masks no test hands over otherwise: after known_masks() the library's
    // private record of the last masks is this value.
    static constexpr PTRVIEW kSentinel = 0x12345678;
    static constexpr PTRVIEW kMenuMasks = 0x500000FF;
    static constexpr PTRVIEW kGreen = 0x200000FF;
    static constexpr PTRVIEW kRed = 0x400000FF;

protected:

    void SetUp() override;
    void TearDown() override;
    void power(const pc::Options& o);

    static void known_masks() { definemouptr(kSentinel); }
    static int definitions() { return pc::mouse_text_cursor_definitions(); }
    // The masks the driver holds, in the library's form.
    static PTRVIEW driver_masks() {
        return PTRVIEW(pc::mouse_cursor_mask()) << 16 | pc::mouse_screen_mask();
    }
    static BYTE map(int row, int col) { return bpuf[row * tcol + col]; }
    // Pump points as a polling program passes them: each lets one step in.
    static void pump(int n) {
        for (int i = 0; i < n; ++i) dos::kbhit();
    }
};
