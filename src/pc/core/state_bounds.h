// The indexes and counts in the shared state, and the bounds each keeps. Every
// program of the terminal maps the state file. Any of them, or anything else
// that may write the file, can change it at any moment. So a field is checked
// when a program maps the file, and again, read once, where a program uses it. A value out of bounds ends the program as a state file that cannot
// be used: never an access outside the state, never an overflow.
#pragma once
#include <cstdint>
#include <string>

#include "pc/core/state.h"

namespace pc {

struct Bound {
    const char* what;
    int64_t low, high;
};

constexpr Bound kKeyHeadBound{"the keyboard buffer's head", 0, kKeyBufferSize - 1};
constexpr Bound kKeyCountBound{"the keyboard buffer's count of keys", 0, kKeyBufferSize};
constexpr Bound kKeptMouseCountBound{"the count of mouse events kept for a waiting program", 0, kKeptMouseEvents};
constexpr Bound kDepthBound{"the nesting of programs", 0, kMaxNesting};
constexpr Bound kBatchDepthBound{"the nesting of batch files", 0, kMaxNesting};
constexpr Bound kKeptLineLengthBound{"the length of a kept line", 0, kKeptLineText};
constexpr Bound kKeptOriginalBytesBound{"the byte count of a kept line's characters", 0, kKeptOriginalBytes};
constexpr Bound kKeptSizeBound{"the size of a kept hand-over file", 0, kKeptHandoverBytes};

// The first field of `s` out of its bounds, described; empty when every field
// keeps them. A field added to the state that indexes or counts gets a line
// in this check's table (state_bounds.cpp).
std::string state_bounds_fault(const State& s);

// Ends the program: `b`'s field holds `value`.
[[noreturn]] void stop_on_field_out_of_bounds(const Bound& b, int64_t value);

// The field's value, read once, as long as it keeps its bounds.
template <typename T>
T within(const T& field, const Bound& b) {
    T v = __atomic_load_n(&field, __ATOMIC_RELAXED);
    if (int64_t(v) < b.low || int64_t(v) > b.high) stop_on_field_out_of_bounds(b, int64_t(v));
    return v;
}

// A nesting count `step` up or down; past its bounds the program stops as
// for a field out of bounds.
void count_by(int32_t& field, const Bound& b, int step);
inline void count_in(int32_t& field, const Bound& b) { count_by(field, b, 1); }
inline void count_out(int32_t& field, const Bound& b) { count_by(field, b, -1); }

}  // namespace pc
