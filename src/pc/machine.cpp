#include "pc/machine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "pc/cp437.h"
#include "pc/frontend.h"
#include "pc/mouse_pixels.h"
#include "pc/session.h"

namespace pc {
namespace {

Options g_options;
State* g_state = nullptr;
Frontend* g_frontend = nullptr;

bool env_flag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

std::string env_text(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Writes a text file onto the page of the adapter's mode as a command's output
// would stand there: line by line from the top left corner, what does not fit
// left out, the cursor behind the text. The other page stays blank, so a
// program reading the wrong segment sees nothing.
void preload_screen(State& s, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "emulated PC: cannot read the screen file %s\n", path.c_str());
        stop_program(kExitMachineFault);
    }
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    uint8_t* page = s.video.mode == kModeMono ? s.video.mono : s.video.colour;
    int row = 0, col = 0;
    for (size_t i = 0; i < text.size() && row < kRows;) {
        char32_t c;
        size_t used = pc::decode_utf8(text, i, c);
        if (used == 0) break;
        i += used;
        if (c == '\r') continue;
        if (c == '\n') {
            ++row;
            col = 0;
            continue;
        }
        if (col >= kCols) continue;
        int code = pc::unicode_to_cp437(c);
        page[(row * kCols + col++) * 2] = uint8_t(code < 0 ? '?' : code);
    }
    if (col >= kCols) {  // a full row: the teletype would go on in the next one
        ++row;
        col = 0;
    }
    if (row >= kRows) {  // the text filled the screen: the cursor on the last row
        row = kRows - 1;
        col = 0;
    }
    s.video.cursor_row = uint8_t(row);
    s.video.cursor_col = uint8_t(col);
}

}  // namespace

const Options& options() { return g_options; }

Options options_from_environment() {
    Options o;
    o.mono = env_flag("PC_MONO");
    o.no_mouse = env_flag("PC_NOMOUSE");
    o.root = env_text("PC_ROOT", "/");
    o.screen = env_text("PC_SCREEN", "");
    o.no_utf8 = env_flag("PC_NOUTF8");
    return o;
}

void power_on(State& s, const Options& opts) {
    std::memset(&s, 0, sizeof s);
    s.header.magic = kStateMagic;
    s.header.version = kStateVersion;
    s.header.size = sizeof(State);
    for (int i = 0; i < kPageBytes; i += 2) {
        s.video.mono[i] = s.video.colour[i] = ' ';
        s.video.mono[i + 1] = s.video.colour[i + 1] = 0x07;
    }
    s.video.mode = opts.mono ? kModeMono : kModeColour;
    s.video.cursor_start = normal_cursor_shape(opts.mono).start;
    s.video.cursor_end = normal_cursor_shape(opts.mono).end;
    s.pointer.x = kCentreX;
    s.pointer.y = kCentreY;
    if (!opts.screen.empty()) preload_screen(s, opts.screen);
}

void attach_state(State* s, const Options& opts) {
    g_state = s;
    g_options = opts;
    mouse_reset_process();
}

void reset_machine(const Options& opts) {
    static State local;
    power_on(local, opts);
    attach_state(&local, opts);
}

State& state() {
    if (!g_state) fault("the emulated PC was used before it was switched on");
    return *g_state;
}

Frontend& frontend() {
    if (!g_frontend) fault("the emulated PC was used without a front-end");
    return *g_frontend;
}

void set_frontend(Frontend* f) { g_frontend = f; }
bool has_frontend() { return g_frontend != nullptr; }

void* frontend_block(const FrontendLayout& layout) {
    StateHeader& h = state().header;
    if (layout.size == 0 || layout.size > kFrontendBlockBytes)
        fault("a front-end block of %u bytes does not fit the state's %d", layout.size, kFrontendBlockBytes);
    if (h.frontend_size == 0) {
        h.frontend_size = layout.size;
        h.frontend_version = layout.version;
    }
    if (h.frontend_size != layout.size || h.frontend_version != layout.version)
        fault("the front-ends' block is laid out as version %u of %u bytes, not as version %u of %u", h.frontend_version,
              h.frontend_size, layout.version, layout.size);
    return state().frontend;
}

void fault(const char* fmt, ...) {
    // A fault while the front-end is being made finds none to give back.
    if (g_frontend) g_frontend->abandon();
    std::fputs("emulated PC: programming error: ", stderr);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    stop_program(kExitMachineFault);
}

}  // namespace pc
