// At a real terminal (tmux): a menu that ends because of MENU.DAT clears its
// screen and gives the terminal back; `menu` then writes where the fault is.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/pc_test.h"
#include "tests/terminal/tmux_session.h"

namespace {

TEST(MenuAtTheTerminal, TheFindingsComeAfterTheTerminalIsGivenBack) {
    testing_pc::TempDir home;
    home.write("MENU.DAT", "hauptmenu:\r\nTexte\r\nUhr\r\n\r\nUhr:\r\ndate\r\n");
    home.write("menu.hlp", "");
    terminal_test::TmuxSession tmux(80, 30);
    tmux.run("cd " + home.path() + " && " + testing_pc::program_path("menu") + "; echo \"rc=$?\"");
    ASSERT_TRUE(tmux.wait_for_text("Uhr")) << tmux.dump();
    tmux.keys({"Enter", "Enter"});  // the bar onto Texte, then Texte chosen
    ASSERT_TRUE(tmux.wait_for_text("In der Datei MENU.DAT stimmt etwas nicht.")) << tmux.dump();
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_text("rc=1")) << tmux.dump();
    std::string screen;
    for (std::string row : tmux.screen()) screen += row.erase(row.find_last_not_of(' ') + 1) + "\n";
    size_t said = screen.find("menu: Das Menü endete mit einem Fehler; „menu --check“ findet:\n"
                              "MENU.DAT:2: error: kein Abschnitt „Texte:“ mit den Befehlen des Eintrags „Texte“\n"
                              "MENU.DAT: 1 Fehler, keine Warnungen\n");
    EXPECT_NE(said, std::string::npos) << screen;
    EXPECT_LT(said, screen.find("rc=1")) << screen;
    EXPECT_EQ(tmux.format("#{mouse_any_flag}#{cursor_flag}"), "01") << "the terminal's modes are the shell's again";
}

}  // namespace
