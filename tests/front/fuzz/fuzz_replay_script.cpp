// libFuzzer target for the replay script: any text is parsed without a fault;
// written with CR LF line ends instead of LF it parses the same; an error
// names a line the text has; a parsed script's steps are sound (no negative
// wait, a dump label on one line) and are taken by the replay front-end on a
// switched-on PC, as a program that reads every key and mouse event would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "front/replay.h"
#include "front/shared.h"
#include "pc/core/options.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/power_on.h"

namespace {

struct Parsed {
    bool ok = false;
    std::vector<front::Step> steps;
    std::string error;
};

Parsed parse(const std::string& text) {
    Parsed p;
    p.ok = front::parse_script(text, p.steps, p.error);
    return p;
}

bool same_step(const front::Step& a, const front::Step& b) {
    return a.kind == b.kind && a.code.ch == b.code.ch && a.code.scan == b.code.scan && a.row == b.row &&
           a.col == b.col && a.button == b.button && a.polls == b.polls && a.label == b.label;
}

bool same(const Parsed& a, const Parsed& b) {
    if (a.ok != b.ok || a.error != b.error || a.steps.size() != b.steps.size()) return false;
    for (size_t i = 0; i < a.steps.size(); ++i)
        if (!same_step(a.steps[i], b.steps[i])) return false;
    return true;
}

std::string with_crlf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

size_t lines_of(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n + (!text.empty() && text.back() != '\n');
}

// "line N: ..." with N among the text's lines.
bool names_a_line(const std::string& error, size_t lines) {
    if (error.rfind("line ", 0) != 0) return false;
    size_t n = 0, at = 5;
    for (; at < error.size() && error[at] >= '0' && error[at] <= '9' && n <= lines; ++at) n = n * 10 + size_t(error[at] - '0');
    return at > 5 && error.compare(at, 2, ": ") == 0 && n >= 1 && n <= lines;
}

void take_every_step(const std::vector<front::Step>& steps) {
    pc::reset_machine(pc::Options{});
    front::Replay replay(steps, "/dev/null");
    while (replay.input_left()) {
        front::shared().replay.pending_polls = 0;  // a wait's polls pass at once
        replay.pump(false);
        while (pc::key_waiting()) pc::key_pop();
        while (pc::mouse_event_pending()) pc::mouse_deliver_one();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Parsed p = parse(text);
    if (!same(p, parse(with_crlf(text)))) __builtin_trap();
    if (!p.ok) {
        if (!names_a_line(p.error, lines_of(text))) __builtin_trap();
        return 0;
    }
    for (const front::Step& s : p.steps) {
        if (s.kind == front::Step::wait && s.polls < 0) __builtin_trap();
        if (s.kind == front::Step::dump && s.label.find('\n') != std::string::npos) __builtin_trap();
    }
    take_every_step(p.steps);
    return 0;
}
