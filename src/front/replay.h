// The replay front-end: input from a script, screens written out as text.
#pragma once
#include <string>
#include <vector>

#include "pc/core/frontend.h"
#include "pc/core/state.h"
#include "pc/hardware/mouse_driver.h"

namespace front {

// Exit status of a program stopped because the replay script ran out.
constexpr int kExitScriptEnd = 86;

struct Step {
    enum Kind { key, move, press, release, wait, dump } kind = key;
    pc::KeyCode code{};
    int row = 0, col = 0;
    pc::Button button = pc::Button::left;
    int polls = 0;
    std::string label;
};

// Parses a script; on an error, `error` names the line and the fault.
bool parse_script(const std::string& text, std::vector<Step>& steps, std::string& error);

class Replay : public pc::Frontend {
public:
    explicit Replay(std::vector<Step> steps, std::string dump_path);
    void pump(bool may_idle) override;
    // A script's keys are for the program that waits for input; only a
    // Ctrl-C or Ctrl-Break that is the next step is typed while a batch file
    // runs.
    void take_typed_keys() override;
    // Only the outermost program of the PC writes its end: a program started
    // by another one ends in the middle of the run.
    void finish(int code) override;
    bool input_left() override;
    bool scripted() override { return true; }
    // A child that ran the script out stops every program of the PC.
    std::optional<int> stop_after_child() override;
    void write_dump(const std::string& label);

private:
    bool take_step();
    std::vector<Step> steps_;
    std::string dump_path_;
    int idle_pumps_ = 0;
};

// Idle pumps after the last step before the script counts as exhausted: the
// program gets to look at the last input before it is stopped.
constexpr int kGracePumps = 8;

}  // namespace front
