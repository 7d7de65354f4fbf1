/*
 * Follows the menu from its root section down, marks the blocks it reaches and collects errors and
 * warnings on the way. from_root takes visits from a stack; visit reads a menu's lines and hands
 * them to entry, which turns a submenu into a new visit and has a command section examined at
 * once. The lookups share the open menudat stream and move its position. Errors about entries
 * without a section get their nearest header after the walk, by index into findings_, so the
 * sorting by line has to come last.
 */
#include "check/walk.h"

#include <algorithm>
#include <cstdint>

#include "check/command_lines.h"
#include "check/nearest_header.h"
#include "check/risky_commands.h"
#include "language/texts.h"
#include "menu/datfile.h"
#include "menu/shared.h"
#include "menu/state.h"
#include "pc/dos/streams.h"
#include "pc/dos/text.h"
#include "pc/hardware/cp437.h"

namespace check {
namespace {

// A line a menu section holds where a command section was meant: it has what
// command lines have and entry texts do not.
bool looks_like_command(const std::string& line) {
    // A dash counts at the start or after a space, so "ls -l" looks like a command and "T-Shirt"
    // does not.
    if (line.find_first_of("/\\|<;&$=*") != std::string::npos) return true;
    return line.find(" -") != std::string::npos || line.rfind("-", 0) == 0;
}

void sort_by_line(std::vector<Finding>& findings) {
    // The sort is stable so that findings on the same line keep the order they were made in.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

}  // namespace

// Printable ASCII is the same in both encodings and is copied. The control bytes and everything
// from 0x7F up go through the code page table.
void append_utf8_of(std::string& out, std::string_view cp437) {
    for (char c : cp437) {
        auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code < 0x7F) out += c;
        else pc::append_utf8(out, pc::cp437_to_unicode(code));
    }
}

std::string utf8_of(std::string_view cp437) {
    std::string s;
    append_utf8_of(s, cp437);
    return s;
}

Walk::Walk(MenuDatBlocks& blocks, Edition edition, const std::string& file_name, bool restricted)
    : blocks_(blocks), edition_(edition), file_name_(file_name), restricted_(restricted) {
    // menudat must be open before a Walk is made. While lacking_ is false, command_texts_ stays
    // empty.
    pc::StreamText text = pc::stream_text(menudat);
    lacking_ = text.utf8 && text.lacking;
}

void Walk::add(Severity s, size_t line, const std::string& text) {
    // Lines are counted from 0 in the walk and from 1 in a Finding.
    findings_.push_back(Finding{s, file_name_, int(line) + 1, text});
}

std::string Walk::header_text(const Section& s) const {
    const Block& b = blocks_[s.block];
    return std::string(b.name_view()) + (b.batch ? "-b:" : ":");
}

std::optional<Walk::Section> Walk::lookup(const std::string& name) {
    // Failures are kept as well as hits: a name without a section is searched for once, however
    // many entries carry it.
    auto known = found_.find(name);
    if (known != found_.end()) return known->second;
    std::optional<Section> s;
    int16_t count = 0;
    start_lookup(name);
    if (locatesection(name.c_str(), &count)) {
        // After a hit the stream stands at the section's body, and the last block before that
        // offset is the one whose header was found.
        int32_t body_offset = int32_t(dos::ftell(menudat));
        size_t b = blocks_.last_before(body_offset);
        if (b < blocks_.size()) {
            const Block& header = blocks_[b];
            // A header on the last line has body == lines(), so the limit below gives it a count
            // of 0.
            size_t body = std::min(size_t(header.line) + 1, blocks_.lines());
            // A file changed since it was read gives no line beyond its lines then.
            size_t n = std::min(size_t(count < 0 ? -count : count), blocks_.lines() - body);
            // Looking up "X" and landing on "X-b:" gives a header text other than "X:", so batch
            // is true. Looking up "X-b" and landing on the same line gives equal texts, so batch
            // is false.
            Section found{b, header.line, body, body_offset, n, false};
            // "X-b:" is the plain header of the name "X-b".
            found.batch = header.kind != Block::header || header_text(found) != name + ":";
            s = found;
        }
    }
    found_[name] = s;
    return s;
}

// The lookup from the start of the file finds the first block in the file
// that carries the header. Started at the first block of the header's name
// it finds the same one, instead of reading the whole file before it for
// every entry.
void Walk::start_lookup(const std::string& name) {
    std::string plain = name + ":";
    std::string_view plain_name;
    bool batch;
    size_t first = blocks_.first_named(name);
    // A name such as "X-b" can match a block stored under the plain name "X" with the batch mark,
    // so the earlier of both candidates counts. first_named gives blocks_.size() for no match,
    // which is above every index and so loses in the min.
    if (header_parts(plain, plain_name, batch)) first = std::min(first, blocks_.first_named(plain_name));
    if (first == blocks_.size()) dos::rewind(menudat);
    else dos::fseek(menudat, blocks_[first].offset, dos::seek_set);
}

bool Walk::from_root() {
    std::optional<Section> root = lookup(kRootName);
    if (root) {
        // An explicit stack instead of recursion: the submenu pushed last is visited first.
        std::vector<Visit> pending{Visit{*root, 0}};
        while (!pending.empty()) {
            Visit v = pending.back();
            pending.pop_back();
            visit(v, pending);
        }
    }
    // Must run before the sorting: each Missing holds an index into findings_, which would point
    // to another finding afterwards.
    name_nearest_headers(root.has_value());
    sort_by_line(findings_);
    sort_by_line(risky_);
    return root.has_value();
}

void Walk::visit(const Visit& v, std::vector<Visit>& pending) {
    const Section& s = v.section;
    auto known = level_.find(s.header);
    bool first = known == level_.end();
    // A section is visited again only at a deeper level than before. As entry caps the level at
    // kMaxLevels, a menu that opens itself is visited with rising levels up to the cap and then
    // stops here.
    if (!first && known->second >= v.level) return;
    level_[s.header] = v.level;
    blocks_[s.block].reached = 1;
    size_t n = s.count;
    if (first && n > size_t(kMaxEntries))
        add(Severity::warning, s.body + size_t(kMaxEntries),
            language::tr("„{1}“ hat {2} Einträge; das Menü zeigt die ersten 22, diesen und die folgenden nicht",
                         {utf8_of(header_text(s)), std::to_string(n)}));
    // The entries are read before any of them is looked up: a lookup moves the stream.
    std::vector<Line> entries;
    LineReader reader(s.body_offset, s.body);
    for (Line l; entries.size() < std::min(n, size_t(kMaxEntries)) && reader.next(l);) entries.push_back(l);
    // SIZE_MAX stands for no such line yet. entry fills in the first one, so a section gets one
    // warning however many command lines it holds.
    size_t commandlike = SIZE_MAX;
    std::string commandlike_text;
    for (size_t i = 0; i < entries.size(); ++i)
        entry(entries[i], s.body + i, v.level, first, pending, commandlike, commandlike_text);
    if (commandlike != SIZE_MAX)
        add(Severity::warning, s.header,
            language::tr("„{1}“ wird als Menü gezeigt, hält aber Befehlszeilen wie „{2}“ (Zeile {3})",
                         {utf8_of(header_text(s)), utf8_of(commandlike_text), std::to_string(commandlike + 1)}));
}

void Walk::entry(const Line& line, size_t index, int level, bool first, std::vector<Visit>& pending,
                 size_t& commandlike, std::string& commandlike_text) {
    std::string name = entry_name(line.text);
    // A repeat visit only carries the deeper level on to the submenus; what concerns the line
    // itself was reported on the first.
    if (first) entry_shape(line, index);
    if (submenuentry(name.c_str())) {
        std::optional<Section> sub = lookup(name);
        if (!sub) {
            if (first) missing(index, name, true);
            return;
        }
        // The level is that of the menu holding the entry, so kMaxLevels - 1 is the last one the
        // menu can show. warned_ keeps a repeat visit from reporting the entry twice.
        if (level == kMaxLevels - 1 && warned_.insert(index).second)
            add(Severity::warning, index,
                language::tr("„{1}“ öffnet die 11. Ebene; das Menü hat nur 10 und meldet „Das war eine Ebene zuviel“",
                             {utf8_of(name)}));
        pending.push_back(Visit{*sub, level + 1 < kMaxLevels ? level + 1 : int(kMaxLevels)});
        return;
    }
    if (!first) return;
    std::optional<Section> commands = lookup(name);
    if (!commands) {
        missing(index, name, false);
        if (commandlike == SIZE_MAX && looks_like_command(line.text)) {
            commandlike = index;
            commandlike_text = line.text;
        }
        return;
    }
    command_section(*commands, index);
}

void Walk::entry_shape(const Line& line, size_t index) {
    // Trailing blanks are dropped first, so they neither make an entry too long nor hide a ">" at
    // its end.
    std::string whole = rstrip(line.text);
    if (whole.size() > size_t(kNameMax))
        add(Severity::warning, index,
            language::tr("Eintrag länger als 17 Zeichen: das Menü zeigt und sucht nur „{1}“", {utf8_of(entry_name(whole))}));
    // marker counts from 0, so 15 is the 16th place. "Spiele >" has it at 7 and is reported as
    // place 8. A line with ">" at 15 and another at its end gets no warning.
    size_t marker = whole.rfind('>');
    if (!whole.empty() && whole.back() == '>' && marker != 15 && !(whole.size() > 15 && whole[15] == '>'))
        add(Severity::warning, index,
            language::tr("„>“ an Stelle {1} statt 16: „{2}“ ist kein Untermenü-Eintrag",
                         {std::to_string(marker + 1), utf8_of(entry_name(whole))}));
}

void Walk::command_section(const Section& s, size_t entry_line) {
    blocks_[s.block].reached = 1;
    // Several entries may lead to one command section. It is examined for the first of them, whose
    // line the warning below names.
    if (!warned_.insert(s.header).second) return;
    if (s.batch && edition_ == Edition::restarting)
        add(Severity::warning, s.header,
            language::tr("„{1}“ ist ein Stapel-Abschnitt; die neu startende Ausgabe (menuneu) behandelt ihn wie jeden "
                         "anderen",
                         {utf8_of(header_text(s))}));
    bool looks_like_menu = false;
    LineReader reader(s.body_offset, s.body);
    Line line;
    for (size_t i = 0; i < s.count && reader.next(line); ++i) {
        if (restricted_) warn_if_risky(line.text, s.body + i, file_name_, risky_);
        // A cut line is kept even without the square, since the character may stand in the part
        // that was cut off.
        if (lacking_ && (line.cut || line.text.find(pc::kNoCp437) != std::string::npos))
            command_texts_[s.body + i] = line.text;
        for (const std::string& w : command_line_warnings(line)) add(Severity::warning, s.body + i, w);
        bool submenu = line.text.size() <= size_t(kNameMax) && submenuentry(line.text.c_str());
        // One submenu entry is enough for the warning; the loop still goes on for the checks
        // above.
        if (!submenu || looks_like_menu) continue;
        looks_like_menu = true;
        add(Severity::warning, s.header,
            language::tr("„{1}“ wird als Befehle ausgeführt (Eintrag in Zeile {2}), sieht aber aus wie ein Menü: „{3}“ "
                         "ist ein Untermenü-Eintrag",
                         {utf8_of(header_text(s)), std::to_string(entry_line + 1), utf8_of(line.text)}));
    }
}

void Walk::missing(size_t line, const std::string& name, bool submenu) {
    std::string message = submenu ? language::tr("kein Abschnitt „{1}:“ für den Untermenü-Eintrag „{1}“", {utf8_of(name)})
                                  : language::tr("kein Abschnitt „{1}:“ mit den Befehlen des Eintrags „{1}“", {utf8_of(name)});
    // The index is taken before add, when findings_.size() is the place the new error will get.
    missing_.push_back(Missing{findings_.size(), name});
    add(Severity::error, line, message);
}

// One reading of the file finds the nearest header for every error that
// names one, and for a missing hauptmenu.
void Walk::name_nearest_headers(bool root_found) {
    if (missing_.empty() && root_found) return;
    std::vector<std::string> names;
    for (const Missing& m : missing_) names.push_back(m.name);
    if (!root_found) names.push_back(kRootName);
    // Sorted and without duplicates, so each name is searched for once and the binary search below
    // finds its place; nearest runs parallel to names.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::optional<Nearest>> nearest = nearest_headers(names);
    auto nearest_to = [&](const std::string& name) -> const std::optional<Nearest>& {
        return nearest[size_t(std::lower_bound(names.begin(), names.end(), name) - names.begin())];
    };
    for (const Missing& m : missing_) {
        const std::optional<Nearest>& n = nearest_to(m.name);
        if (!n) continue;
        std::string& message = findings_[m.finding].text;
        message += language::tr("; am nächsten kommt Zeile {1} „{2}“", {std::to_string(n->line + 1), utf8_of(n->text)});
        if (!n->reason.empty()) message += " (" + n->reason + ")";
        named_.insert(n->line);
    }
    if (root_found) return;
    std::string message = language::tr("kein Abschnitt „hauptmenu:“, mit dem das Menü beginnt");
    const std::optional<Nearest>& n = nearest_to(kRootName);
    if (!n) {
        // Pushed directly because add would make the line at least 1; here 0 means that no line
        // can be named.
        findings_.push_back(Finding{Severity::error, file_name_, 0, message});
        return;
    }
    message += language::tr("; am nächsten kommt „{1}“", {utf8_of(n->text)});
    if (!n->reason.empty()) message += " (" + n->reason + ")";
    add(Severity::error, n->line, message);
}

}  // namespace check
