#include "check/check.h"

#include <unistd.h>

#include <climits>
#include <set>

#include "check/menu_file.h"
#include "check/menudat_lines.h"
#include "check/risky_commands.h"
#include "check/utf8_text.h"
#include "check/walk.h"
#include "language/texts.h"
#include "menu/datfile.h"
#include "menu/state.h"
#include "pc/core/fault.h"
#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "pc/dos/directories.h"
#include "pc/dos/text.h"
#include "pc/hardware/cp437.h"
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

void lines_too_long(const MenuDatLines& file, const std::string& name, std::vector<Finding>& out) {
    for (size_t i = 0; i < file.lines().size(); ++i) {
        const Line& l = file.lines()[i];
        if (!l.cut) continue;
        out.push_back(Finding{Severity::warning, name, int(i) + 1,
                              language::tr("länger als 80 Zeichen: das Menü liest nur bis „{1}“, der Rest fällt weg",
                                           {utf8_of(l.text.substr(l.text.size() - 12))})});
    }
}

// Where the menu or a command still shows the small square for a character
// code page 437 lacks: entries, headers, any line but a command line, and a
// command line where the interpreter's own commands take the text. A shell
// line or a host command gets the character as written: no warning.
void characters_lacking(const std::string& name, const MenuDatLines& file, const std::vector<size_t>& command_lines,
                        std::vector<Finding>& out) {
    std::string bytes, text;
    read_menu_file(name, bytes);
    std::vector<pc::LackingAt> lacking;
    pc::utf8_as_cp437(bytes, text, &lacking);
    std::set<size_t> commands(command_lines.begin(), command_lines.end());
    for (const Lacking& l : lacking_characters(bytes)) {
        size_t index = size_t(l.line - 1);
        bool command = commands.count(index) && index < file.lines().size();
        if (command) {
            const Line& line = file.lines()[index];
            std::vector<size_t> at;
            for (const pc::LackingAt& p : lacking)
                if (p.at >= size_t(line.offset) && p.at < size_t(line.offset) + line.text.size()) at.push_back(p.at - size_t(line.offset));
            if (!square_stays_in_command(with_lacking_marked(line.text, at))) continue;
        }
        bool absent = pc::unicode_to_cp437(l.c) < 0;
        std::string text_of_it =
            command ? (absent ? language::tr("{1} gibt es in Codepage 437 nicht; der DOS-Befehl bekommt ■", {describe(l.c)})
                              : language::tr("{1} steht in Codepage 437 auf einem Steuerzeichen; der DOS-Befehl bekommt ■",
                                             {describe(l.c)}))
                    : (absent ? language::tr("{1} gibt es in Codepage 437 nicht; das Menü zeigt ■", {describe(l.c)})
                              : language::tr("{1} steht in Codepage 437 auf einem Steuerzeichen; das Menü zeigt ■",
                                             {describe(l.c)}));
        out.push_back(Finding{Severity::warning, name, l.line, text_of_it});
    }
}

void check_menudat(const std::string& name, Edition edition, bool restricted, std::vector<Finding>& out) {
    if (datlaenge == 0) {
        file_error(out, name, language::tr("die Datei ist leer; das Menü findet darin kein „hauptmenu:“"));
        return;
    }
    MenuDatLines file;
    file.read();
    lines_too_long(file, name, out);
    Walk walk(file, edition, name, out);
    walk.blocks(walk.from_root());
    if (restricted) warn_risky_commands(file, walk.command_lines(), name, out);
    characters_lacking(name, file, walk.command_lines(), out);
}

// Found in any letter case, as the PC finds it.
void help_text(std::vector<Finding>& out) {
    std::string no_help = language::tr("F1 zeigt statt der Hilfe nur die Meldung des Befehlsinterpreters");
    std::string path = pc::host_path("menu.hlp", false);
    MenuFile help = path.empty() ? MenuFile{} : look_at(path);
    if (help.kind == MenuFile::regular) return;
    if (help.kind == MenuFile::missing)
        out.push_back(Finding{Severity::warning, "menu.hlp", 0, language::tr("fehlt: {1}", {no_help})});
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

std::vector<Finding> check_home(const std::string& home, Edition edition, bool restricted) {
    std::vector<Finding> out;
    InDirectory in(home);
    if (!in.entered()) {
        file_error(out, kMenuDat, language::tr("das Verzeichnis {1} lässt sich nicht betreten", {home}));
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
    sort_findings(out);
    return out;
}

}  // namespace check
