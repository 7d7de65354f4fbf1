#include "menu/multiplex.h"

namespace {

constexpr int kMultiplex = 0x2F;
constexpr uint8_t kService = 0xD5;
constexpr uint16_t kAsks = 0x504D, kAnswers = 0x4D50;
constexpr uint8_t kMayOpenOptions = 1, kEntryRuns = 2, kMenuLeft = 3;

// The call, with `entry` where DS:SI points; true when the machine answered.
bool ask(uint8_t function, dos::REGS& r, const char* entry) {
    r.h.ah = kService;
    r.h.al = function;
    r.x.bx = kAsks;
    if (entry) dos::int86buf(kMultiplex, &r, &r, const_cast<char*>(entry));
    else dos::int86(kMultiplex, &r, &r);
    return r.x.bx == kAnswers;
}

}  // namespace

bool optionsrefused(const char* entry) {
    dos::REGS r{};
    return ask(kMayOpenOptions, r, entry) && r.h.al != 0;
}

void tellentry(const char* entry, int16_t lines) {
    dos::REGS r{};
    r.x.cx = uint16_t(lines);
    ask(kEntryRuns, r, entry);
}

void tellleaving(int16_t how) {
    dos::REGS r{};
    r.h.cl = uint8_t(how);
    ask(kMenuLeft, r, nullptr);
}
