#include "check/walk.h"

#include <algorithm>
#include <cstdint>

#include "check/command_lines.h"
#include "check/nearest_header.h"
#include "language/texts.h"
#include "menu/datfile.h"
#include "menu/shared.h"
#include "menu/state.h"
#include "pc/hardware/cp437.h"

namespace check {
namespace {

// A line a menu section holds where a command section was meant: it has what
// command lines have and entry texts do not.
bool looks_like_command(const std::string& line) {
    if (line.find_first_of("/\\|<;&$=*") != std::string::npos) return true;
    return line.find(" -") != std::string::npos || line.rfind("-", 0) == 0;
}

}  // namespace

std::string utf8_of(const std::string& cp437) {
    std::string s;
    for (char c : cp437) s += pc::cp437_to_utf8(uint8_t(c));
    return s;
}

Walk::Walk(const MenuDatLines& file, Edition edition, const std::string& file_name, std::vector<Finding>& out)
    : file_(file), edition_(edition), file_name_(file_name), out_(out) {
    for (size_t i = 0; i < file.lines().size(); ++i)
        if (file.block_start(i)) first_block_.emplace(file.lines()[i].text, i);
}

void Walk::add(Severity s, size_t line, const std::string& text) {
    out_.push_back(Finding{s, file_name_, int(line) + 1, text});
}

std::optional<Walk::Section> Walk::lookup(const std::string& name) {
    auto known = found_.find(name);
    if (known != found_.end()) return known->second;
    std::optional<Section> s;
    int16_t count = 0;
    start_lookup(name);
    if (locatesection(name.c_str(), &count)) {
        size_t body = file_.index_at(int32_t(dos::ftell(menudat)));
        // A file changed since its lines were read gives no line beyond them.
        size_t n = std::min(size_t(count < 0 ? -count : count), file_.lines().size() - body);
        if (body > 0) s = Section{body - 1, body, n, text(body - 1) != name + ":"};
    }
    found_[name] = s;
    return s;
}

// The lookup from the start of the file finds the first block in the file
// that carries the header. Started at that block it finds the same one at
// once, instead of reading the whole file before it for every entry.
void Walk::start_lookup(const std::string& name) {
    size_t first = SIZE_MAX;
    for (const std::string& header : {name + ":", name + "-b:"}) {
        auto at = first_block_.find(header);
        if (at != first_block_.end()) first = std::min(first, at->second);
    }
    if (first == SIZE_MAX) dos::rewind(menudat);
    else dos::fseek(menudat, file_.lines()[first].offset, dos::seek_set);
}

bool Walk::from_root() {
    std::optional<Section> root = lookup(kRootName);
    if (!root) {
        std::string message = language::tr("kein Abschnitt „hauptmenu:“, mit dem das Menü beginnt");
        std::optional<Nearest> n = nearest_header(file_, kRootName);
        if (!n) {
            out_.push_back(Finding{Severity::error, file_name_, 0, message});
            return false;
        }
        message += language::tr("; am nächsten kommt „{1}“", {utf8_of(text(n->line))});
        if (!n->reason.empty()) message += " (" + n->reason + ")";
        add(Severity::error, n->line, message);
        return false;
    }
    std::vector<Visit> pending{Visit{*root, 0}};
    while (!pending.empty()) {
        Visit v = pending.back();
        pending.pop_back();
        visit(v, pending);
    }
    return true;
}

void Walk::visit(const Visit& v, std::vector<Visit>& pending) {
    const Section& s = v.section;
    auto known = level_.find(s.header);
    bool first = known == level_.end();
    if (!first && known->second >= v.level) return;
    level_[s.header] = v.level;
    reached_.insert(s.header);
    size_t n = s.count;
    if (first && n > size_t(kMaxEntries))
        add(Severity::warning, s.body + size_t(kMaxEntries),
            language::tr("„{1}“ hat {2} Einträge; das Menü zeigt die ersten 22, diesen und die folgenden nicht",
                         {utf8_of(text(s.header)), std::to_string(n)}));
    size_t commandlike = SIZE_MAX;
    for (size_t i = 0; i < n && i < size_t(kMaxEntries); ++i) entry(s.body + i, v.level, first, pending, commandlike);
    if (commandlike != SIZE_MAX)
        add(Severity::warning, s.header,
            language::tr("„{1}“ wird als Menü gezeigt, hält aber Befehlszeilen wie „{2}“ (Zeile {3})",
                         {utf8_of(text(s.header)), utf8_of(text(commandlike)), std::to_string(commandlike + 1)}));
}

void Walk::entry(size_t line, int level, bool first, std::vector<Visit>& pending, size_t& commandlike) {
    std::string name = entry_name(text(line));
    if (first) entry_shape(line);
    if (submenuentry(name.c_str())) {
        std::optional<Section> sub = lookup(name);
        if (!sub) {
            if (first) missing(line, name, true);
            return;
        }
        if (level == kMaxLevels - 1 && warned_.insert(line).second)
            add(Severity::warning, line,
                language::tr("„{1}“ öffnet die 11. Ebene; das Menü hat nur 10 und meldet „Das war eine Ebene zuviel“",
                             {utf8_of(name)}));
        pending.push_back(Visit{*sub, level + 1 < kMaxLevels ? level + 1 : int(kMaxLevels)});
        return;
    }
    if (!first) return;
    std::optional<Section> commands = lookup(name);
    if (!commands) {
        missing(line, name, false);
        if (commandlike == SIZE_MAX && looks_like_command(text(line))) commandlike = line;
        return;
    }
    command_section(*commands, line);
}

void Walk::entry_shape(size_t line) {
    std::string whole = rstrip(text(line));
    if (whole.size() > size_t(kNameMax))
        add(Severity::warning, line,
            language::tr("Eintrag länger als 17 Zeichen: das Menü zeigt und sucht nur „{1}“", {utf8_of(entry_name(whole))}));
    size_t marker = whole.rfind('>');
    if (!whole.empty() && whole.back() == '>' && marker != 15 && !(whole.size() > 15 && whole[15] == '>'))
        add(Severity::warning, line,
            language::tr("„>“ an Stelle {1} statt 16: „{2}“ ist kein Untermenü-Eintrag",
                         {std::to_string(marker + 1), utf8_of(entry_name(whole))}));
}

void Walk::command_section(const Section& s, size_t entry_line) {
    reached_.insert(s.header);
    if (!warned_.insert(s.header).second) return;
    if (s.batch && edition_ == Edition::restarting)
        add(Severity::warning, s.header,
            language::tr("„{1}“ ist ein Stapel-Abschnitt; die neu startende Ausgabe (menuneu) behandelt ihn wie jeden "
                         "anderen",
                         {utf8_of(text(s.header))}));
    for (size_t i = 0; i < s.count; ++i) command_lines_.push_back(s.body + i);
    for (size_t i = 0; i < s.count; ++i)
        for (const std::string& w : command_line_warnings(file_.lines()[s.body + i])) add(Severity::warning, s.body + i, w);
    for (size_t i = 0; i < s.count; ++i) {
        const std::string& line = text(s.body + i);
        bool submenu = line.size() <= size_t(kNameMax) && submenuentry(line.c_str());
        if (!submenu) continue;
        add(Severity::warning, s.header,
            language::tr("„{1}“ wird als Befehle ausgeführt (Eintrag in Zeile {2}), sieht aber aus wie ein Menü: „{3}“ "
                         "ist ein Untermenü-Eintrag",
                         {utf8_of(text(s.header)), std::to_string(entry_line + 1), utf8_of(line)}));
        return;
    }
}

void Walk::missing(size_t line, const std::string& name, bool submenu) {
    std::string message = submenu ? language::tr("kein Abschnitt „{1}:“ für den Untermenü-Eintrag „{1}“", {utf8_of(name)})
                                  : language::tr("kein Abschnitt „{1}:“ mit den Befehlen des Eintrags „{1}“", {utf8_of(name)});
    std::optional<Nearest> n = nearest_header(file_, name);
    if (n) {
        message += language::tr("; am nächsten kommt Zeile {1} „{2}“", {std::to_string(n->line + 1), utf8_of(text(n->line))});
        if (!n->reason.empty()) message += " (" + n->reason + ")";
        named_.insert(n->line);
    }
    add(Severity::error, line, message);
}

void Walk::blocks(bool root_found) {
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < file_.lines().size(); ++i) {
        if (!file_.block_start(i)) continue;
        std::optional<Header> h = header_of(text(i));
        if (!h && named_.count(i)) continue;
        if (!h) {
            add(Severity::warning, i,
                header_of(rstrip(text(i)))
                    ? language::tr("Block ohne Überschrift (Leerzeichen nach dem Doppelpunkt): das Menü liest ihn nie")
                    : language::tr("Block ohne Überschrift: das Menü liest ihn nie"));
            continue;
        }
        if (h->name.size() > size_t(kNameMax)) {
            add(Severity::warning, i, language::tr("Name länger als 17 Zeichen: diesen Abschnitt findet das Menü nie"));
            continue;
        }
        auto earlier = seen.find(h->name);
        if (earlier != seen.end()) {
            add(Severity::warning, i,
                language::tr("„{1}“ steht schon in Zeile {2}; die Suche findet den, der zuerst nach der Leseposition steht",
                             {utf8_of(h->name), std::to_string(earlier->second + 1)}));
            continue;
        }
        seen[h->name] = i;
        if (!root_found || reached_.count(i)) continue;
        add(Severity::warning, i,
            !h->name.empty() && h->name.back() == ' '
                ? language::tr("Abschnitt „{1}“ wird von hauptmenu aus nie erreicht: auf ein Leerzeichen endet kein Eintrag",
                               {utf8_of(h->name)})
                : language::tr("Abschnitt „{1}“ wird von hauptmenu aus nie erreicht", {utf8_of(h->name)}));
    }
}

}  // namespace check
