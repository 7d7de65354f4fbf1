/*
 * Turns repeated measurements into medians, ratios and verdicts and lays them out as a table.
 * Repetitions enter through Figure::add, which keeps subject and peer values aligned by index;
 * ratio() and met() compute from them afresh on each call. report() makes one row of strings per
 * figure, and both the printed table and the tab-separated file are written from those rows.
 */
#include "bench/common/figures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {
namespace {

std::vector<double> sorted(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::string number(double v) {
    char b[32];
    double a = v < 0 ? -v : v;
    bool whole = a == double(long(a));
    // Decimals shrink as the size grows, and whole numbers get none: 0.1234 gives 0.123, 1.234
    // gives 1.23, 16.74 gives 16.7 and 250.4 gives 250.
    std::snprintf(b, sizeof b, "%.*f", whole || a >= 100 ? 0 : a >= 10 ? 1 : a >= 1 ? 2 : 3, v);
    return b;
}

std::string goal_text(const Goal& g) {
    return (g.kind == Goal::ratio_at_most ? "ratio <= " : "<= ") + number(g.limit);
}

using Row = std::array<std::string, 7>;

Row row_of(const Figure& f) {
    std::optional<double> ratio = f.ratio();
    std::optional<bool> met = f.met();
    return {f.name,
            f.subject + " " + cell(f.subject_values),
            f.peer.empty() ? "-" : f.peer,
            f.peer.empty() ? "-" : cell(f.peer_values),
            ratio ? number(*ratio) : "-",
            f.goal ? goal_text(*f.goal) : "-",
            !met ? (f.goal ? "not measured" : "-") : *met ? "met" : "NOT MET"};
}

}  // namespace

double Series::median() const {
    // Sorts a copy: `values` must stay in repetition order, since ratio() pairs the two series by
    // index.
    std::vector<double> v = sorted(values);
    if (v.empty()) return 0;
    size_t n = v.size();
    // With an even count the two middle values are averaged: 1, 2, 3, 4 gives 2.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Series::low() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }

double Series::high() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }

bool Figure::add(std::optional<double> subject_value, std::optional<double> peer_value) {
    bool paired = !peer.empty();
    if (!subject_value || (paired && !peer_value)) return false;
    subject_values.values.push_back(*subject_value);
    if (paired) peer_values.values.push_back(*peer_value);
    return true;
}

std::optional<double> Figure::ratio() const {
    Series ratios;
    // Takes the median of the ratios, not the ratio of the medians: pairs 10/5, 12/4 and 30/10
    // give 2, 3, 3 and so 3, where the medians 12 and 5 would give 2.4. Pairs whose peer value is
    // not above zero are left out; without a peer no pair exists and the result is empty.
    for (size_t i = 0; i < subject_values.values.size() && i < peer_values.values.size(); ++i)
        if (peer_values.values[i] > 0) ratios.values.push_back(subject_values.values[i] / peer_values.values[i]);
    if (ratios.empty()) return std::nullopt;
    return ratios.median();
}

std::optional<bool> Figure::met() const {
    if (!goal || subject_values.empty()) return std::nullopt;
    // This kind of goal needs no peer. A median exactly on the limit counts as met.
    if (goal->kind == Goal::value_at_most) return subject_values.median() <= goal->limit;
    std::optional<double> r = ratio();
    if (!r) return std::nullopt;
    return *r <= goal->limit;
}

std::string cell(const Series& s) {
    if (s.empty()) return "n/a";
    // A single repetition, or equal ones, would give a range of no width, so only the median is
    // shown.
    if (s.low() == s.high()) return number(s.median());
    return number(s.median()) + " [" + number(s.low()) + "-" + number(s.high()) + "]";
}

void report(const std::vector<Figure>& figures) {
    std::vector<Row> rows{{"figure", "subject median [range]", "peer", "peer median [range]", "ratio", "goal", ""}};
    for (const Figure& f : figures) rows.push_back(row_of(f));
    std::array<size_t, 7> width{};
    for (const Row& r : rows)
        for (size_t c = 0; c < r.size(); ++c) width[c] = std::max(width[c], r[c].size());
    for (const Row& r : rows) {
        for (size_t c = 0; c < r.size(); ++c) std::printf("%-*s%s", int(width[c]), r[c].c_str(), c + 1 < r.size() ? "  " : "\n");
    }
    std::fflush(stdout);
    const char* table = std::getenv("BENCH_TABLE");
    if (!table || !*table) return;
    std::ofstream out(table, std::ios::app);
    // Row 0 holds the headings and stays out of the file, so the rows of several appended runs
    // follow each other without headings between them.
    for (size_t i = 1; i < rows.size(); ++i) {
        for (size_t c = 0; c < rows[i].size(); ++c) out << rows[i][c] << (c + 1 < rows[i].size() ? '\t' : '\n');
    }
}

}  // namespace bench
