// malloc and free inside the program's own segment: the heap lies between the
// zeroed data and the stack (see com.ld). Blocks follow one another, each
// behind a header; free neighbours are joined when they are next walked over.
#include "dos/runtime.h"

extern "C" char __heap_start[], __heap_end[];

namespace {

struct Header {
    uint16_t size;  // bytes of the block behind the header
    uint16_t used;
};

constexpr uint16_t kHeader = sizeof(Header);
bool heap_ready = false;

Header* first() { return reinterpret_cast<Header*>(__heap_start); }
char* heap_limit() { return __heap_end; }
Header* next(Header* h) { return reinterpret_cast<Header*>(reinterpret_cast<char*>(h) + kHeader + h->size); }
bool inside(Header* h) { return reinterpret_cast<char*>(h) + kHeader <= heap_limit(); }

void prepare() {
    Header* h = first();
    h->size = uint16_t(heap_limit() - __heap_start - kHeader);
    h->used = 0;
    heap_ready = true;
}

void join_free_followers(Header* h) {
    for (Header* n = next(h); inside(n) && !n->used; n = next(h)) h->size = uint16_t(h->size + kHeader + n->size);
}

}  // namespace

namespace dos {

void* malloc(size_t size) {
    if (!heap_ready) prepare();
    size_t heap_bytes = size_t(heap_limit() - __heap_start);
    if (size > heap_bytes) return nullptr;
    uint16_t want = uint16_t((size + 1) & ~size_t(1));
    if (want == 0) want = 2;
    for (Header* h = first(); inside(h); h = next(h)) {
        if (h->used) continue;
        join_free_followers(h);
        if (h->size < want) continue;
        if (h->size >= want + kHeader + 2) {
            Header* rest = reinterpret_cast<Header*>(reinterpret_cast<char*>(h) + kHeader + want);
            rest->size = uint16_t(h->size - want - kHeader);
            rest->used = 0;
            h->size = want;
        }
        h->used = 1;
        return reinterpret_cast<char*>(h) + kHeader;
    }
    return nullptr;
}

void free(void* block) {
    if (!block) return;
    Header* h = reinterpret_cast<Header*>(static_cast<char*>(block) - kHeader);
    h->used = 0;
    join_free_followers(h);
}

}  // namespace dos
