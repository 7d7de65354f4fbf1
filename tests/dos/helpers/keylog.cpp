// Reads keys until Esc and writes their codes, one a line, to KEYLOG.TXT.
#include "h/h.h"

int dosmain(int, char**) {
    dos::FILE* f = dos::fopen("keylog.txt", "w");
    if (!f) return 2;
    char buf[16];
    for (;;) {
        int16_t k = keyb();
        dos::fputs(dos::itoa(k, buf, 10), f);
        dos::fputs("\n", f);
        if (k == 27) break;
    }
    return dos::fclose(f) == 0 ? 0 : 2;
}
