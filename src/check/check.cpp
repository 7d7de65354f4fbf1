#include "check/check.h"

#include <unistd.h>

#include <climits>

#include "check/blocks.h"
#include "check/line_order.h"
#include "check/menu_file.h"
#include "check/utf8_text.h"
#include "check/walk.h"
#include "language/texts.h"
#include "menu/datfile.h"
#include "menu/state.h"
#include "pc/core/fault.h"
#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "pc/dos/directories.h"
#include "pc/dos/streams.h"
#include "pc/hardware/power_on.h"
#include "pc/seam.h"

namespace check {
namespace {

constexpr char kMenuDat[] = "MENU.DAT";
std::string unreadable() { return language::tr("die Datei lässt sich nicht lesen"); }

// The checker's PC has no keyboard: the reading code it calls never waits.
class NoInput : public pc::Frontend {
public:
    void pump(bool) override { pc::fault("menu --check asked for input"); }
    void finish(int) override {}
};

// The host's current directory for the time of the check.
class InDirectory {
public:
    // getcwd has to come before chdir, or the way back would be lost. A failed chdir is only
    // noted, so the caller must ask entered() before using relative names.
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

// Takes just the drive root from the environment; the other options keep their defaults. The PC
// holds on to `input`, a local of check_home, which therefore unsets the front-end before it
// returns.
void switch_pc_on(NoInput& input) {
    pc::Options o;
    o.root = pc::options_from_environment().root;
    pc::set_frontend(&input);
    pc::reset_machine(o);
}

void file_error(Findings& out, const std::string& file, const std::string& text) {
    out.add(Finding{Severity::error, file, 0, text});
}

// Why the check reads nothing of a file the menu reads, and what the menu
// then does (`consequence`); "" for a regular file of a size it can hold.
std::string refusal(const MenuFile& f, const std::string& consequence) {
    switch (f.kind) {
        case MenuFile::regular: return "";
        case MenuFile::missing: return language::tr("die Datei gibt es hier nicht");
        case MenuFile::unreadable: return unreadable();
        case MenuFile::not_regular:
            if (f.target.empty()) return language::tr("ist {1}, keine gewöhnliche Datei; {2}", {f.what, consequence});
            return language::tr("verweist auf {1}, {2}, keine gewöhnliche Datei; {3}", {f.target, f.what, consequence});
        case MenuFile::too_large:
            return language::tr("ist {1} Bytes groß, mehr als die {2}, die das Menü fasst",
                                {std::to_string(f.size), std::to_string(kMaxMenuFileBytes)});
    }
    return "";
}

void check_menudat(const std::string& name, Edition edition, bool restricted, Findings& out) {
    if (datlaenge == 0) {
        out.add(Finding{Severity::error, name, 0, language::tr("die Datei ist leer; das Menü findet darin kein „hauptmenu:“")});
        return;
    }
    MenuDatBlocks blocks;
    blocks.read();
    Walk walk(blocks, edition, name, restricted);
    bool root_found = walk.from_root();
    pc::StreamText text = pc::stream_text(menudat);
    LackingCharacters lacking(name, text.utf8 && text.lacking);
    report_in_line_order(blocks, walk, root_found, lacking, name, out);
}

// Found in any letter case, as the PC finds it.
void help_text(Findings& out) {
    std::string no_help = language::tr("F1 zeigt statt der Hilfe nur die Meldung des Befehlsinterpreters");
    std::string path = pc::host_path("menu.hlp", false);
    MenuFile help = path.empty() ? MenuFile{} : look_at(path);
    if (help.kind == MenuFile::regular) return;
    if (help.kind == MenuFile::missing)
        out.add(Finding{Severity::warning, "menu.hlp", 0, language::tr("fehlt: {1}", {no_help})});
    else
        file_error(out, "menu.hlp", refusal(help, no_help));
}

// Why DOS cannot make the current directory its own, naming the directory
// and PC_ROOT, which moves the drive's root nearer to it.
std::string unreachable_home() {
    char buf[PATH_MAX];
    std::string dir = getcwd(buf, sizeof buf) ? buf : ".";
    std::string root = pc::options().root, dos;
    if (pc::dos_form_of(dir, dos))
        return language::tr("das Verzeichnis {1} ist für DOS zu tief: sein Weg unter PC_ROOT ({2}) hat {3} Zeichen, DOS "
                            "fasst 63; das Menü endet mit „Verzeichnis-Setz-Fehler“",
                            {dir, root, std::to_string(dos.size())});
    return language::tr("das Verzeichnis {1} liegt außerhalb von PC_ROOT ({2}); das Menü endet mit "
                        "„Verzeichnis-Setz-Fehler“",
                        {dir, root});
}

}  // namespace

// The findings come in their order: MENU.DAT's (under the name it has
// here, which sorts before "menu.hlp" in any letter case) by line, then
// menu.hlp's.
void check_home(const std::string& home, Edition edition, bool restricted, Findings& out) {
    InDirectory in(home);
    if (!in.entered()) {
        file_error(out, kMenuDat, language::tr("das Verzeichnis {1} lässt sich nicht betreten", {home}));
        return;
    }
    NoInput input;
    switch_pc_on(input);
    std::string dos_dir;
    if (!pc::dos_current_dir(dos_dir)) {
        file_error(out, kMenuDat, unreachable_home());
        pc::set_frontend(nullptr);
        return;
    }
    getpath(heimverz);
    std::string name = pc::find_entry_nocase(".", kMenuDat);
    MenuFile menu_dat = name.empty() ? MenuFile{} : look_at(name);
    if (menu_dat.kind != MenuFile::regular) {
        file_error(out, name.empty() ? kMenuDat : name,
                   refusal(menu_dat, language::tr("das Menü meldet „Die Datei MENU.DAT konnte nicht geöffnet werden“")));
    } else if (!tryopendat()) {
        file_error(out, name, unreadable());
    } else {
        check_menudat(name, edition, restricted, out);
        dos::fclose(menudat);
        menudat = nullptr;
    }
    help_text(out);
    pc::set_frontend(nullptr);
}

std::vector<Finding> check_home(const std::string& home, Edition edition, bool restricted) {
    struct Collect : Findings {
        std::vector<Finding> all;
        void add(const Finding& f) override { all.push_back(f); }
    } collect;
    check_home(home, edition, restricted, collect);
    return std::move(collect.all);
}

}  // namespace check
