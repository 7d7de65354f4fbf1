// The figures of one benchmark run and the table they are reported in: each
// figure a series of repetitions of the subject and, taken in the same
// repetitions, of its peer; the median and range of each, the median of the
// ratios pair by pair, and whether the goal is met.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Series {
    std::vector<double> values;
    bool empty() const { return values.empty(); }
    double median() const;
    double low() const;
    double high() const;
};

// A goal on the ratio subject / peer, or on the subject's own median.
struct Goal {
    enum Kind { ratio_at_most, value_at_most } kind;
    double limit;
};

struct Figure {
    std::string name;  // what is measured, with its unit: "restart cycle, restarting edition (ms)"
    std::string subject, peer;
    Series subject_values, peer_values;  // the same length when there is a peer: pair i is repetition i
    std::optional<Goal> goal;
    // Adds one repetition's pair; a repetition with either side missing adds
    // nothing, so the pairs stay aligned.
    bool add(std::optional<double> subject_value, std::optional<double> peer_value);
    std::optional<double> ratio() const;
    // True, false, or nothing when the figure could not be taken.
    std::optional<bool> met() const;
};

// Prints the figures as a table on standard output and, when BENCH_TABLE
// names a file, appends them to it as tab-separated rows (figure, subject,
// peer, ratio, goal, verdict) for `make bench`'s table of every folder.
void report(const std::vector<Figure>& figures);

// Median, low and high as "16.7 [15.9-18.0]".
std::string cell(const Series& s);

}  // namespace bench
