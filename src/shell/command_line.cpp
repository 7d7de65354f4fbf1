/*
 * Takes command lines apart as text, without opening or running anything. A line is cut at its
 * unquoted bars, and each part is read character by character into the command's text and its
 * redirections, those of messages recognised before the plain ones. Beside this stand the word
 * helpers and the replacing of batch parameters; both of the latter work on lines that carry the
 * originals of their kNoCp437 characters, and the plain string forms go through the same code.
 */
#include "shell/command_line.h"

namespace shell {
namespace {

bool is_separator(char c) { return is_blank(c) || c == ',' || c == ';' || c == '='; }

// Reads the file name of a redirection starting at `at`; false when there is none.
bool take_name(const std::string& line, size_t& at, std::string& name) {
    while (at < line.size() && is_blank(line[at])) ++at;
    name.clear();
    while (at < line.size() && !is_blank(line[at]) && line[at] != '<' && line[at] != '>' && line[at] != '|')
        name += line[at++];
    return !name.empty();
}

bool is_name_end(char c) { return is_blank(c) || c == '<' || c == '>' || c == '|'; }

// Where the messages go, in the order the redirections stand: "2>&1" sends
// them where the output goes at that point, ">&2" the output where they go.
void redirect_messages(const MessageRedirection& m, Redirection& r) {
    switch (m.kind) {
        case MessageRedirection::to_file:
        case MessageRedirection::append_to_file:
            r.err = m.name;
            r.err_append = m.kind == MessageRedirection::append_to_file;
            r.err_to_out = false;
            break;
        case MessageRedirection::to_output:
            r.err.clear();
            // The order decides: after "> x" the messages join the output in x, while a "2>&1"
            // with no output file named yet leaves them where they go by default.
            r.err_to_out = !r.out.empty();
            break;
        case MessageRedirection::output_to_messages:
            r.out.clear();
            r.out_to_err = true;
            break;
    }
}

bool parse_stage(const std::string& part, Stage& stage) {
    stage = Stage{};
    bool quoted = false;
    for (size_t i = 0; i < part.size();) {
        char c = part[i];
        if (c == '"') quoted = !quoted;
        std::optional<MessageRedirection> m;
        // Tried before the single characters, so that the 2 of "dir 2>x" does not end up in the
        // command's text. In "a2>x" the 2 starts no word: the text is "a2" and the output goes to
        // x.
        if (!quoted) m = message_redirection_at(part, i);
        if (m) {
            redirect_messages(*m, stage.redirection);
            i += m->length;
            continue;
        }
        // An "&" form not recognised above, such as "1>&2", fails the whole stage instead of being
        // taken for a file name.
        if (!quoted && (c == '>' || c == '<') && i + 1 < part.size() && part[i + 1] == '&') return false;
        if (quoted || (c != '<' && c != '>')) {
            stage.text += c;
            ++i;
            continue;
        }
        ++i;
        if (c == '<') {
            if (!take_name(part, i, stage.redirection.in)) return false;
            continue;
        }
        stage.redirection.append = i < part.size() && part[i] == '>';
        if (stage.redirection.append) ++i;
        if (!take_name(part, i, stage.redirection.out)) return false;
        // The last redirection of the output wins: a file named after ">&2" takes the output back.
        stage.redirection.out_to_err = false;
    }
    stage.text = trim(stage.text);
    return true;
}

}  // namespace

// `at` must not lie behind the end of `text`, or compare throws. The caller's position stays as it
// is; `length` tells how far to move on.
std::optional<MessageRedirection> message_redirection_at(const std::string& text, size_t at) {
    auto ends_at = [&](size_t i) { return i >= text.size() || is_name_end(text[i]); };
    char before = at > 0 ? text[at - 1] : ' ';
    if (text.compare(at, 3, ">&2") == 0 && ends_at(at + 3) && before != '>' && !(before >= '0' && before <= '9'))
        return MessageRedirection{MessageRedirection::output_to_messages, "", 3};
    bool word_start = at == 0 || is_blank(text[at - 1]);
    if (!word_start || text.compare(at, 2, "2>") != 0) return std::nullopt;
    if (text.compare(at, 4, "2>&1") == 0 && ends_at(at + 4))
        return MessageRedirection{MessageRedirection::to_output, "", 4};
    bool append = text.compare(at, 3, "2>>") == 0;
    size_t i = at + (append ? 3 : 2);
    if (i < text.size() && text[i] == '&') return std::nullopt;
    std::string name;
    if (!take_name(text, i, name)) return std::nullopt;
    // A name the shell would read otherwise ("nul;", "$HOME/x") makes it no
    // DOS redirection.
    if (name.find_first_of(";&()$`'\"") != std::string::npos) return std::nullopt;
    // The length covers the operator, the blanks and the name: "2>> log" gives 7.
    return MessageRedirection{append ? MessageRedirection::append_to_file : MessageRedirection::to_file, name, i - at};
}

std::string trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && is_blank(text[b])) ++b;
    while (e > b && is_blank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

// Only blanks end the word, so "a,b" stays whole here, while split_words makes two of it.
std::string first_word(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && !is_blank(text[end])) ++end;
    return text.substr(start, end - start);
}

// Blanks before the rest are dropped, those at its end stay: " if  a b " gives "a b ".
std::string after_first_word(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    while (i < text.size() && is_blank(text[i])) ++i;
    return text.substr(i);
}

bool split_pipeline(const std::string& line, std::vector<Stage>& stages) {
    stages.clear();
    std::string part;
    bool quoted = false;
    for (size_t i = 0; i <= line.size(); ++i) {
        // A bar assumed behind the end closes the last stage, even when a quote is still open.
        char c = i < line.size() ? line[i] : '|';
        if (c == '"') quoted = !quoted;
        if (c != '|' || (quoted && i < line.size())) {
            part += c;
            continue;
        }
        Stage stage;
        if (!parse_stage(part, stage)) return false;
        // A lone empty stage is accepted, so a blank line gives one stage without text; "|a", "a|"
        // and "a||b" fail.
        if (stage.text.empty() && (i < line.size() || !stages.empty())) return false;
        stages.push_back(stage);
        part.clear();
    }
    return true;
}

namespace {

// Appends character `at` of `from` to `to`, with what it stands for when it
// is a kNoCp437 (the `k`th of `from`'s, counted on).
void append_kept(pc::KeptLine& to, const pc::KeptLine& from, size_t at, size_t& k) {
    to.text += from.text[at];
    if (from.text[at] != pc::kNoCp437) return;
    // An entry is added even when `from` has none left, so the originals of `to` stay in step with
    // its kNoCp437 characters.
    to.originals.push_back(k < from.originals.size() ? from.originals[k] : pc::Original{});
    ++k;
}

std::vector<pc::KeptLine> plain(const std::vector<std::string>& texts) {
    std::vector<pc::KeptLine> kept;
    for (const std::string& t : texts) kept.push_back(pc::KeptLine{t, {}});
    return kept;
}

}  // namespace

// One pass, so a "%" brought in by a parameter is not replaced again. With the parameters "b" and
// "A.TXT", "copy %1 %%x" becomes "copy A.TXT %x". A number without a parameter leaves nothing, any
// other "%" stays, and only one digit counts: "%12" is parameter 1 followed by "2".
pc::KeptLine substitute_parameters(const pc::KeptLine& line, const std::vector<pc::KeptLine>& params) {
    pc::KeptLine out;
    const std::string& text = line.text;
    size_t k = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char next = i + 1 < text.size() ? text[i + 1] : 0;
        if (text[i] != '%' || !(next == '%' || (next >= '0' && next <= '9'))) {
            append_kept(out, line, i, k);
            continue;
        }
        ++i;
        if (next == '%') {
            out.text += '%';
        } else if (size_t(next - '0') < params.size()) {
            const pc::KeptLine& param = params[size_t(next - '0')];
            // Each use counts the parameter's originals from its start, apart from the line's own
            // `k`.
            size_t pk = 0;
            for (size_t j = 0; j < param.text.size(); ++j) append_kept(out, param, j, pk);
        }
    }
    return out;
}

std::string substitute_parameters(const std::string& line, const std::vector<std::string>& params) {
    return substitute_parameters(pc::KeptLine{line, {}}, plain(params)).text;
}

// Runs of separators make no empty words: "a, b;c=d" gives a, b, c and d. Quotes do not hold a
// word together.
std::vector<pc::KeptLine> split_words(const pc::KeptLine& text) {
    std::vector<pc::KeptLine> words;
    pc::KeptLine word;
    size_t k = 0;
    for (size_t i = 0; i < text.text.size(); ++i) {
        if (!is_separator(text.text[i])) {
            append_kept(word, text, i, k);
            continue;
        }
        if (!word.text.empty()) words.push_back(word);
        word = pc::KeptLine{};
    }
    if (!word.text.empty()) words.push_back(word);
    return words;
}

std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> words;
    for (const pc::KeptLine& w : split_words(pc::KeptLine{text, {}})) words.push_back(w.text);
    return words;
}

}  // namespace shell
