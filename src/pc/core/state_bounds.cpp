/*
 * Checks counts and sizes in the shared state against their bounds. state_bounds_fault goes
 * through a table of fields and returns a text about the first one out of range, or an empty
 * string; stop_on_field_out_of_bounds and count_by instead end the program with kExitBadState.
 */
#include "pc/core/state_bounds.h"

#include <algorithm>

#include "pc/core/fault.h"
#include "pc/core/frontend.h"

namespace pc {
namespace {

// The largest value a field of the kept lines holds.
int64_t widest(const State& s, uint16_t KeptLineState::*field) {
    // The fields are unsigned, so checking the largest one covers the upper bound for all slots;
    // the result is never below 0.
    int64_t most = 0;
    for (const KeptLineState& l : s.kept.lines) most = std::max<int64_t>(most, l.*field);
    return most;
}

struct FieldCheck {
    const Bound& bound;
    int64_t (*value)(const State&);
};

const FieldCheck kFieldChecks[] = {
    {kKeyHeadBound, [](const State& s) -> int64_t { return s.keyboard.head; }},
    {kKeyCountBound, [](const State& s) -> int64_t { return s.keyboard.count; }},
    {kKeptMouseCountBound, [](const State& s) -> int64_t { return s.kept_mouse.count; }},
    {kDepthBound, [](const State& s) -> int64_t { return s.depth; }},
    {kBatchDepthBound, [](const State& s) -> int64_t { return s.batch_depth; }},
    {kKeptLineLengthBound, [](const State& s) { return widest(s, &KeptLineState::length); }},
    {kKeptOriginalBytesBound, [](const State& s) { return widest(s, &KeptLineState::original_bytes); }},
    {kKeptSizeBound, [](const State& s) -> int64_t { return s.restricted.kept[0].size; }},
    {kKeptSizeBound, [](const State& s) -> int64_t { return s.restricted.kept[1].size; }},
};

std::string describe(const Bound& b, int64_t value) {
    return std::string(b.what) + " is " + std::to_string(value) + ", outside " + std::to_string(b.low) + " to " +
           std::to_string(b.high);
}

}  // namespace

std::string state_bounds_fault(const State& s) {
    for (const FieldCheck& c : kFieldChecks) {
        int64_t v = c.value(s);
        if (v < c.bound.low || v > c.bound.high) return describe(c.bound, v);
    }
    return "";
}

void stop_on_field_out_of_bounds(const Bound& b, int64_t value) {
    // The front-end gives back what it took before the message is printed.
    if (has_frontend()) frontend().abandon();
    say_state_unusable(describe(b, value));
    stop_program(kExitBadState);
}

void count_by(int32_t& field, const Bound& b, int step) {
    int32_t v = within(field, b);
    // The sum is formed in 64 bits so that it cannot wrap before the comparison. A step of -1 from
    // b.low gives b.low - 1 and stops the program with the field unchanged.
    if (int64_t(v) + step < b.low || int64_t(v) + step > b.high) stop_on_field_out_of_bounds(b, int64_t(v) + step);
    __atomic_store_n(&field, v + step, __ATOMIC_RELAXED);
}

}  // namespace pc
