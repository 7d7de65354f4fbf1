/*
 * Finds for each name the header-like line with the smallest edit distance and says what sets the
 * two apart. A loose form of both names decides whether a line is close enough, the raw form
 * settles ties. One pass over the file serves all names and moves the shared position of menudat.
 */
#include "check/nearest_header.h"

#include <algorithm>
#include <vector>

#include "check/menudat_lines.h"
#include "language/texts.h"
#include "menu/state.h"

namespace check {
namespace {

std::string lower(std::string s) {
    // Only A to Z: the other letters of code page 437 keep their case.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string without(const std::string& s, const std::string& chars) {
    std::string out;
    for (char c : s)
        if (chars.find(c) == std::string::npos) out += c;
    return out;
}

// What a reader does not see at a glance: letter case, blanks, '>'.
std::string loose(const std::string& s) { return lower(without(s, " >")); }

// Edit distance in a single row: after round i, row[j] is the least number of insertions,
// deletions and replacements between the first i characters of `a` and the first j of `b`. "spiel"
// and "spiele" give 1.
size_t distance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Goes from the narrowest difference to wider ones, since a later test would also accept what an
// earlier one explains: names that differ in case alone are equal in loose form too.
std::string why(const std::string& line, const std::string& name, const std::string& candidate) {
    if (candidate == name) {
        if (line != rstrip(line)) return language::tr("Leerzeichen nach dem Doppelpunkt");
        return language::tr("steht nicht am Anfang eines Blocks: die Leerzeile davor fehlt");
    }
    if (name.size() == size_t(kNameMax) && candidate.compare(0, name.size(), name) == 0)
        return language::tr("länger als 17 Zeichen: so lang liest das Menü keinen Namen");
    if (lower(candidate) == lower(name)) return language::tr("Groß- und Kleinschreibung zählen");
    if (without(candidate, " ") == without(name, " ")) return language::tr("die Leerzeichen müssen genau stimmen");
    if (loose(candidate) == loose(name)) return language::tr("„>“ und die Leerzeichen müssen genau stimmen");
    return "";
}

}  // namespace

std::vector<std::optional<Nearest>> nearest_headers(const std::vector<std::string>& names) {
    struct Search {
        std::string loose_name;
        size_t allowed, best_loose = 0, best_raw = 0;
    };
    std::vector<std::optional<Nearest>> best(names.size());
    std::vector<Search> searches;
    for (const std::string& name : names) {
        std::string l = loose(name);
        // A quarter of the loose length, at least 1: 12 characters allow 3 changes, 5 allow 1.
        size_t allowed = std::max<size_t>(1, l.size() / 4);
        searches.push_back({std::move(l), allowed});
    }
    LineReader reader(0, 0);
    Line line;
    while (reader.next(line)) {
        // The blanks after the colon go for this test only; line.text keeps them, and why() looks
        // for them.
        std::optional<Header> h = header_of(rstrip(line.text));
        if (!h) continue;
        const std::string& candidate = h->name;
        for (size_t k = 0; k < names.size(); ++k) {
            const std::string& name = names[k];
            Search& s = searches[k];
            // A name of full length may be the front of a longer header, whose further characters
            // must not count as distance.
            bool longer = name.size() == size_t(kNameMax) && candidate.compare(0, name.size(), name) == 0;
            size_t d_loose = longer ? 0 : distance(s.loose_name, loose(candidate));
            size_t d_raw = distance(name, candidate);
            if (d_loose > s.allowed) continue;
            // With both distances equal the earlier line stays.
            if (best[k] && (d_loose > s.best_loose || (d_loose == s.best_loose && d_raw >= s.best_raw))) continue;
            best[k] = Nearest{reader.index() - 1, line.text, why(line.text, name, candidate)};
            s.best_loose = d_loose;
            s.best_raw = d_raw;
        }
    }
    return best;
}

}  // namespace check
