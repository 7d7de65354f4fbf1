/*
 * Keeps this process's front-end pointer and checks the layout of the front-ends' block in the
 * shared state. set_frontend has to come before frontend(), which stops the program on a null
 * pointer; the object is never deleted here.
 */
#include "pc/core/frontend.h"

#include "pc/core/fault.h"
#include "pc/core/state.h"

namespace pc {
namespace {

Frontend* g_frontend = nullptr;

}  // namespace

Frontend& frontend() {
    if (!g_frontend) fault("the emulated PC was used without a front-end");
    return *g_frontend;
}

void set_frontend(Frontend* f) { g_frontend = f; }
bool has_frontend() { return g_frontend != nullptr; }

void* frontend_block(const FrontendLayout& layout) {
    StateHeader& h = state().header;
    // Size 0 is refused because a recorded 0 would still read as not laid out.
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

}  // namespace pc
