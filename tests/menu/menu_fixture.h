// The menu's code inside the test process: a PC switched on, the menu state
// as startup leaves it, MENU.DAT of a fixture directory opened.
#pragma once
#include <string>

#include "tests/support/pc_test.h"

namespace menu_test {

// A fixture directory of tests/menu/fixtures.
std::string fixture_dir(const std::string& name);

class MenuTest : public testing_pc::PcTest {
protected:
    void TearDown() override;
    // Startup as the menu does it, in `dir`, up to hauptmenu drawn.
    void start_in(const std::string& dir);
    // Opens the submenu entry on `row` of the deepest visible column.
    void open_entry(int row);
    std::string saved_cwd_;
    bool mouse_started_ = false;
};

// Puts every menu variable back to its value at program start.
void reset_menu_state();

// The menu state as at program start, MENU.DAT of a temporary directory
// opened as the menu's stream.
class MenuDatTest : public testing_pc::PcTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes MENU.DAT and opens it as the menu does, with its length.
    void open(const std::string& content);
    // The next line through the menu's readline.
    std::string next_line();
    testing_pc::TempDir dir;
};

}  // namespace menu_test
