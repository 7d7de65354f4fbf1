#include "check/check.h"

#include <unistd.h>

#include <climits>

#include "check/menu_file.h"
#include "check/menudat_lines.h"
#include "check/risky_commands.h"
#include "check/utf8_text.h"
#include "check/walk.h"
#include "menu/datfile.h"
#include "menu/state.h"
#include "pc/core/fault.h"
#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "pc/dos/directories.h"
#include "pc/hardware/cp437.h"
#include "pc/hardware/power_on.h"
#include "pc/seam.h"

namespace check {
namespace {

constexpr char kMenuDat[] = "MENU.DAT";
constexpr char kUnreadable[] = "die Datei lässt sich nicht lesen";

// The checker's PC has no keyboard: the reading code it calls never waits.
class NoInput : public pc::Frontend {
public:
    void pump(bool) override { pc::fault("menu --check asked for input"); }
    void finish(int) override {}
};

// The host's current directory for the time of the check.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) {
        char here[4096];
        if (getcwd(here, sizeof here)) saved_ = here;
        entered_ = chdir(dir.c_str()) == 0;
    }
    ~InDirectory() {
        if (!saved_.empty() && chdir(saved_.c_str()) != 0) pc::fault("cannot return to %s", saved_.c_str());
    }
    bool entered() const { return entered_; }

private:
    std::string saved_;
    bool entered_ = false;
};

void switch_pc_on(NoInput& input) {
    pc::Options o;
    o.root = pc::options_from_environment().root;
    pc::set_frontend(&input);
    pc::reset_machine(o);
}

void file_error(std::vector<Finding>& out, const std::string& file, const std::string& text) {
    out.push_back(Finding{Severity::error, file, 0, text});
}

// Why the check reads nothing of a file the menu reads, and what the menu
// then does (`consequence`); "" for a regular file of a size it can hold.
std::string refusal(const MenuFile& f, const std::string& consequence) {
    switch (f.kind) {
        case MenuFile::regular: return "";
        case MenuFile::missing: return "die Datei gibt es hier nicht";
        case MenuFile::unreadable: return kUnreadable;
        case MenuFile::not_regular:
            return (f.target.empty() ? "ist " : "verweist auf " + f.target + ", ") + f.what +
                   ", keine gewöhnliche Datei; " + consequence;
        case MenuFile::too_large:
            return "ist " + std::to_string(f.size) + " Bytes groß, mehr als die " + std::to_string(kMaxMenuFileBytes) +
                   ", die das Menü fasst";
    }
    return "";
}

void lines_too_long(const MenuDatLines& file, const std::string& name, std::vector<Finding>& out) {
    for (size_t i = 0; i < file.lines().size(); ++i) {
        const Line& l = file.lines()[i];
        if (!l.cut) continue;
        out.push_back(Finding{Severity::warning, name, int(i) + 1,
                              "länger als 80 Zeichen: das Menü liest nur bis " + quoted(l.text.substr(l.text.size() - 12)) +
                                  ", der Rest fällt weg"});
    }
}

void characters_lacking(const std::string& name, std::vector<Finding>& out) {
    std::string bytes;
    read_menu_file(name, bytes);
    for (const Lacking& l : lacking_characters(bytes))
        out.push_back(Finding{Severity::warning, name, l.line,
                              describe(l.c) + (pc::unicode_to_cp437(l.c) < 0
                                                   ? " gibt es in Codepage 437 nicht"
                                                   : " steht in Codepage 437 auf einem Steuerzeichen") +
                                  "; das Menü zeigt ■"});
}

void check_menudat(const std::string& name, Edition edition, bool restricted, std::vector<Finding>& out) {
    if (datlaenge == 0) {
        file_error(out, name, "die Datei ist leer; das Menü findet darin kein „hauptmenu:“");
        return;
    }
    MenuDatLines file;
    file.read();
    lines_too_long(file, name, out);
    Walk walk(file, edition, name, out);
    walk.blocks(walk.from_root());
    if (restricted) warn_risky_commands(file, walk.command_lines(), name, out);
    characters_lacking(name, out);
}

// Found in any letter case, as the PC finds it.
void help_text(std::vector<Finding>& out) {
    constexpr char kNoHelp[] = "F1 zeigt statt der Hilfe nur die Meldung des Befehlsinterpreters";
    std::string path = pc::host_path("menu.hlp", false);
    MenuFile help = path.empty() ? MenuFile{} : look_at(path);
    if (help.kind == MenuFile::regular) return;
    if (help.kind == MenuFile::missing)
        out.push_back(Finding{Severity::warning, "menu.hlp", 0, std::string("fehlt: ") + kNoHelp});
    else
        file_error(out, "menu.hlp", refusal(help, kNoHelp));
}

// Why DOS cannot make the current directory its own, naming the directory
// and PC_ROOT, which moves the drive's root nearer to it.
std::string unreachable_home() {
    char buf[PATH_MAX];
    std::string dir = getcwd(buf, sizeof buf) ? buf : ".";
    std::string root = "PC_ROOT (" + pc::options().root + ")", dos;
    std::string text = pc::dos_form_of(dir, dos)
                           ? "das Verzeichnis " + dir + " ist für DOS zu tief: sein Weg unter " + root + " hat " +
                                 std::to_string(dos.size()) + " Zeichen, DOS fasst 63"
                           : "das Verzeichnis " + dir + " liegt außerhalb von " + root;
    return text + "; das Menü endet mit „Verzeichnis-Setz-Fehler“";
}

}  // namespace

std::vector<Finding> check_home(const std::string& home, Edition edition, bool restricted) {
    std::vector<Finding> out;
    InDirectory in(home);
    if (!in.entered()) {
        file_error(out, kMenuDat, "das Verzeichnis " + home + " lässt sich nicht betreten");
        return out;
    }
    NoInput input;
    switch_pc_on(input);
    std::string dos_dir;
    if (!pc::dos_current_dir(dos_dir)) {
        file_error(out, kMenuDat, unreachable_home());
        pc::set_frontend(nullptr);
        return out;
    }
    getpath(heimverz);
    std::string name = pc::find_entry_nocase(".", kMenuDat);
    MenuFile menu_dat = name.empty() ? MenuFile{} : look_at(name);
    if (menu_dat.kind != MenuFile::regular) {
        file_error(out, name.empty() ? kMenuDat : name,
                   refusal(menu_dat, "das Menü meldet „Die Datei MENU.DAT konnte nicht geöffnet werden“"));
    } else if (!tryopendat()) {
        file_error(out, name, kUnreadable);
    } else {
        check_menudat(name, edition, restricted, out);
        dos::fclose(menudat);
        menudat = nullptr;
    }
    help_text(out);
    pc::set_frontend(nullptr);
    sort_findings(out);
    return out;
}

}  // namespace check
