// Starting the menu: the PC's command interpreter runs the start procedure
// MENU.BAT in the home directory, as typing `menu` at a DOS prompt does.
#pragma once
#include <string>

namespace launcher {

// Exit status when MENU.BAT or the interpreter is missing beside this command.
constexpr int kExitIncomplete = 72;

// Said on standard error when MENU.BAT or the interpreter is missing beside
// this command (without MENU.BAT the interpreter would hand "menu" to the
// host shell, which finds this command again, and again); false then.
bool start_procedure_complete(const std::string& bin_dir);

// Runs `command /C menu` from `bin_dir` in the current directory and waits
// for it; returns its exit status (128 + the signal's number when a signal
// ended it). Interrupt and quit from the terminal are the PC's business
// meanwhile; a terminate or hang-up sent to this process is passed on.
int run_start_procedure(const std::string& bin_dir);

}  // namespace launcher
