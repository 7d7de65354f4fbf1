/*
 * Answers the menu's calls by changing the registers in place, and remembers the entry it
 * announces. That notice fills g_entry and g_entry_lines, which next_line_is_the_entrys then uses
 * up line by line, so it has to come before the lines are run. Outside a restricted session
 * nothing is logged or noted, but known calls are still answered.
 */
#include "pc/session/multiplex.h"

#include <cstring>

#include "pc/core/restricted.h"
#include "pc/core/state.h"
#include "pc/dos/kept_characters.h"
#include "pc/dos/text.h"

namespace pc {
namespace {

int g_entry_lines = 0;  // lines of the announced entry system() has still to run
std::string g_entry;

// The entry's name from the program's memory: at most an entry's length,
// zero-terminated there.
std::string entry_name(const void* buffer) {
    if (!buffer) return "";
    const char* s = static_cast<const char*>(buffer);
    return std::string(s, strnlen(s, kKeptEntryBytes - 1));
}

const char* left_by(uint8_t how) {
    switch (how) {
        case 1: return "esc";
        case 2: return "altx";
        case 3: return "rightclick";
        default: return nullptr;
    }
}

void note_entry(const std::string& cp437, int lines) {
    RestrictedState& r = state().restricted;
    // Zeroed first, so nothing of a longer earlier name stays behind the new one.
    std::memset(r.entry, 0, sizeof r.entry);
    std::memcpy(r.entry, cp437.data(), cp437.size());
    g_entry = cp437_line_to_utf8(cp437);
    g_entry_lines = lines;
}

}  // namespace

void multiplex_int2f(dos::REGS& r, const void* buffer) {
    if (r.h.ah != kMenuService || r.x.bx != kMenuServiceAsks) return;
    switch (r.h.al) {
        case kMayOpenOptions:
            r.h.al = restricted() ? 1 : 0;
            if (restricted()) log_event("options-refused", {{"entry", cp437_line_to_utf8(entry_name(buffer))}});
            break;
        case kEntryRuns:
            if (restricted()) note_entry(entry_name(buffer), r.x.cx);
            break;
        case kMenuLeft:
            // An unknown code in CL gives no name and so no log line, yet the call still gets its
            // answer in BX.
            if (const char* how = left_by(r.h.cl); how && restricted()) log_event("logout", {{"reason", how}});
            break;
        default: return;
    }
    r.x.bx = kMenuServiceAnswers;
}

bool next_line_is_the_entrys(std::string& entry) {
    // With 3 lines announced, three calls return true and the fourth false, leaving `entry`
    // untouched.
    if (g_entry_lines <= 0) return false;
    --g_entry_lines;
    entry = g_entry;
    return true;
}

std::string logged_line(const std::string& cp437) {
    std::string line = cp437;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return host_text(line);
}

}  // namespace pc
