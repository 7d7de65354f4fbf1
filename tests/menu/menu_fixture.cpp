/*
 * Puts the menu's global state into a known condition around each test and takes it down again.
 * MenuDatTest works on a MENU.DAT written by the test, while MenuTest changes into a fixture
 * directory and brings up the data file, mouse and first column there. Both share the global
 * menudat, which their TearDown closes before the base class cleans up.
 */
#include "tests/menu/menu_fixture.h"

#include <unistd.h>

#include <cstring>

#include "menu/columns.h"
#include "menu/datfile.h"
#include "menu/levels.h"
#include "menu/shared.h"
#include "menu/state.h"

namespace menu_test {

std::string fixture_dir(const std::string& name) {
    return std::string(MENU_SOURCE_DIR) + "/tests/menu/fixtures/" + name;
}

void MenuDatTest::SetUp() {
    PcTest::SetUp();
    reset_menu_state();
}

void MenuDatTest::TearDown() {
    if (menudat) dos::fclose(menudat);
    menudat = nullptr;
    PcTest::TearDown();
}

void MenuDatTest::open(const std::string& content) {
    if (menudat) dos::fclose(menudat);
    dir.write("MENU.DAT", content);
    menudat = dos::fopen(dir.file("MENU.DAT").c_str(), "r");
    ASSERT_NE(menudat, nullptr);
    datlaenge = filesize(menudat);
}

std::string MenuDatTest::next_line() {
    char line[kLineSize];
    return readline(line, kLineRead, menudat);
}

// Clears menudat without closing it, so an open stream must be closed first.
void reset_menu_state() {
    ebene = 0;
    std::memset(pfad, 0, sizeof pfad);
    std::memset(menuber, 0, sizeof menuber);
    std::memset(startzeile, 0, sizeof startzeile);
    std::memset(heimverz, 0, sizeof heimverz);
    menudat = nullptr;
    datlaenge = 0;
    markzeile = -1;
    markspalte = 0;
    bildlassen = 0;
    setupstate();
}

void MenuTest::start_in(const std::string& dir) {
    char buf[4096];
    saved_cwd_ = getcwd(buf, sizeof buf) ? buf : "/";
    ASSERT_EQ(chdir(dir.c_str()), 0) << dir;
    reset_menu_state();
    // Must follow both chdir and the reset, which wipes heimverz.
    getpath(heimverz);
    dos::clrscr();
    opendat();
    ASSERT_EQ(mouinit(25, 80), 1);
    // Set only after mouinit succeeded, so TearDown calls mouend only for a started mouse.
    mouse_started_ = true;
    cursorform(-1);
    showsection(0, kRootName);
}

void MenuTest::open_entry(int row) {
    char text[kNameSize];
    entrytext(int16_t(row), menuber[deepestcolumn()].x1, text);
    openlevel(int16_t(row - 1), text, 0);
}

void MenuTest::TearDown() {
    if (mouse_started_) mouend();
    if (menudat) dos::fclose(menudat);
    menudat = nullptr;
    if (!saved_cwd_.empty() && chdir(saved_cwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << saved_cwd_;
    PcTest::TearDown();
}

}  // namespace menu_test
