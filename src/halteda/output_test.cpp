#include "halteda/output_test.h"

bool output_test(uint16_t seg) {
    // The offset runs on from where a group of five ended, one row further
    // down, so each row is tested five columns further right.
    uint16_t i = 0;
    while (i < 640) {
        for (int16_t j = 0; j < 5; ++j) {
            if (dos::peekb(seg, i) != ' ') return true;
            i = uint16_t(i + 2);
        }
        i = uint16_t(i + 160);
    }
    return false;
}
