// The catalogue against the screen and the sources: every English text of a
// program fits its German text's place, every host text keeps its
// placeholders, and every German text the code hands to the catalogue is in
// it (and every line of the catalogue is a text the code shows).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/catalogue.h"
#include "language/texts.h"

namespace fs = std::filesystem;

namespace {

using language::Translation;

std::string shown(std::string_view text) {
    std::string s;
    for (unsigned char c : text) {
        if (c == '\n') s += "\\n";
        else if (c == '\r') s += "\\r";
        else if (c >= 0x80) s += "\\x" + std::to_string(c);
        else s += char(c);
    }
    return s;
}

// The lines of a program's text: what stands between its LF CR breaks.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t at = 0;;) {
        size_t brk = text.find("\n\r", at);
        lines.push_back(text.substr(at, brk == std::string_view::npos ? std::string_view::npos : brk - at));
        if (brk == std::string_view::npos) return lines;
        at = brk + 2;
    }
}

bool holds_control(std::string_view line) {
    for (unsigned char c : line)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// A program's text is written through the BIOS teletype at a place of the
// screen that its German original fits: the English one has its line breaks
// where the German one has them (a leading LF CR stays leading), and no line
// longer than the German line it stands for.
TEST(Catalogue, EveryProgramTextFitsItsGermanTextsPlace) {
    ASSERT_FALSE(language::program_catalogue().empty());
    for (const Translation& t : language::program_catalogue()) {
        SCOPED_TRACE(shown(t.german));
        std::vector<std::string_view> de = lines_of(t.german), en = lines_of(t.english);
        ASSERT_EQ(en.size(), de.size()) << "the line breaks (LF CR) stay where they are: " << shown(t.english);
        for (size_t i = 0; i < de.size(); ++i) {
            EXPECT_LE(en[i].size(), de[i].size()) << "line " << i << " is longer than the German one: " << shown(en[i]);
            EXPECT_EQ(en[i].empty(), de[i].empty()) << "line " << i << ": " << shown(t.english);
            EXPECT_FALSE(holds_control(en[i])) << "a control character outside an LF CR: " << shown(t.english);
        }
        EXPECT_NE(t.english, t.german);
    }
}

std::set<std::string> placeholders(std::string_view text) {
    std::set<std::string> found;
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}')
            found.insert(std::string(text.substr(i, 3)));
    return found;
}

bool valid_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

TEST(Catalogue, EveryHostTextKeepsItsPlaceholders) {
    ASSERT_FALSE(language::host_catalogue().empty());
    for (const Translation& t : language::host_catalogue()) {
        SCOPED_TRACE(std::string(t.german));
        EXPECT_EQ(placeholders(t.english), placeholders(t.german)) << t.english;
        EXPECT_TRUE(valid_utf8(t.german));
        EXPECT_TRUE(valid_utf8(t.english)) << t.english;
        EXPECT_FALSE(t.english.empty());
    }
}

TEST(Catalogue, NoGermanTextIsInATableTwice) {
    for (auto table : {language::program_catalogue(), language::host_catalogue()}) {
        std::set<std::string_view> seen;
        for (const Translation& t : table) EXPECT_TRUE(seen.insert(t.german).second) << shown(t.german);
    }
}

TEST(Catalogue, PlaceholdersAreFilledInAnyOrder) {
    EXPECT_EQ(language::fill("{2} vor {1}, {1} noch einmal", {"a", "b"}), "b vor a, a noch einmal");
    EXPECT_EQ(language::fill("${XDG_CONFIG_HOME:-~/.config} {3} {0}", {"a"}), "${XDG_CONFIG_HOME:-~/.config} {3} {0}");
}

// The sources of src/ with their comments blanked out, string literals kept.
std::string without_comments(const std::string& s) {
    std::string out = s;
    enum { code, line_comment, block_comment, string_literal, char_literal } state = code;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i], next = i + 1 < s.size() ? s[i + 1] : 0;
        switch (state) {
            case code:
                if (c == '/' && next == '/') state = line_comment;
                else if (c == '/' && next == '*') state = block_comment;
                else if (c == '"') state = string_literal;
                else if (c == '\'') state = char_literal;
                break;
            case line_comment:
                if (c == '\n') state = code;
                break;
            case block_comment:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = code;
                }
                break;
            case string_literal:
            case char_literal:
                if (c == '\\') ++i;
                else if ((state == string_literal && c == '"') || (state == char_literal && c == '\'')) state = code;
                break;
        }
        if ((state == line_comment || state == block_comment) && c != '\n') out[i] = ' ';
    }
    return out;
}

size_t skip_space(const std::string& s, size_t at) {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
    return at;
}

// Adjacent string literals from `at` as the bytes they make, or false when
// none starts there.
bool read_literals(const std::string& s, size_t at, std::string& bytes) {
    bytes.clear();
    bool any = false;
    for (at = skip_space(s, at); at < s.size() && s[at] == '"'; at = skip_space(s, at)) {
        any = true;
        for (++at; at < s.size() && s[at] != '"'; ++at) {
            if (s[at] != '\\') {
                bytes += s[at];
                continue;
            }
            char e = s[++at];
            if (e == 'n') bytes += '\n';
            else if (e == 'r') bytes += '\r';
            else if (e == 't') bytes += '\t';
            else if (e == 'x') {
                size_t end = at + 1;
                while (end < s.size() && std::isxdigit(static_cast<unsigned char>(s[end]))) ++end;
                bytes += char(std::stoi(s.substr(at + 1, end - at - 1), nullptr, 16));
                at = end - 1;
            } else bytes += e;
        }
        ++at;
    }
    return any;
}

struct Use {
    std::string file, text;
};

struct Sources {
    std::map<std::string, std::string> files;  // path below the tree -> code without comments
};

Sources read_sources() {
    Sources src;
    const fs::path root = MENU_SOURCE_DIR;
    for (const auto& e : fs::recursive_directory_iterator(root / "src")) {
        std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        src.files[fs::relative(e.path(), root).generic_string()] = without_comments(text.str());
    }
    return src;
}

// The text `NAME[] = "..."` defines in any of the sources.
bool defined_text(const Sources& src, const std::string& name, std::string& bytes) {
    for (const auto& [path, code] : src.files) {
        for (size_t at = code.find(name + "[] ="); at != std::string::npos; at = code.find(name + "[] =", at + 1))
            if (read_literals(code, at + name.size() + 4, bytes)) return true;
    }
    return false;
}

// Every text handed to `call` in the sources: a string literal written out
// in the call, or the name of an array a literal defines.
std::vector<Use> uses_of(const Sources& src, const std::string& call, std::vector<std::string>& unreadable) {
    std::vector<Use> uses;
    for (const auto& [path, code] : src.files) {
        for (size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
            size_t arg = skip_space(code, at + call.size());
            std::string bytes;
            if (read_literals(code, arg, bytes)) {
                uses.push_back({path, bytes});
                continue;
            }
            size_t end = arg;
            while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_')) ++end;
            std::string name = code.substr(arg, end - arg);
            if (!name.empty() && defined_text(src, name, bytes)) uses.push_back({path, bytes});
            else unreadable.push_back(path + ": " + code.substr(at, 60));
        }
    }
    return uses;
}

std::set<std::string_view> keys_of(std::span<const Translation> table) {
    std::set<std::string_view> keys;
    for (const Translation& t : table) keys.insert(t.german);
    return keys;
}

// A German text the code shows but the catalogue lacks would reach an
// English reader in German; a catalogue line no code shows is a text that
// changed in the code and not in the catalogue.
TEST(Catalogue, HoldsExactlyTheTextsTheCodeHandsIt) {
    Sources src = read_sources();
    struct Kind {
        const char* call;
        std::span<const Translation> table;
    };
    for (const Kind& k : {Kind{"dos::usertext(", language::program_catalogue()},
                          Kind{"language::tr(", language::host_catalogue()}}) {
        SCOPED_TRACE(k.call);
        std::vector<std::string> unreadable;
        std::vector<Use> uses = uses_of(src, k.call, unreadable);
        EXPECT_TRUE(unreadable.empty()) << "a text not written out where it is used: " << ::testing::PrintToString(unreadable);
        EXPECT_FALSE(uses.empty());
        std::set<std::string_view> keys = keys_of(k.table), used;
        for (const Use& u : uses) {
            EXPECT_TRUE(keys.count(u.text)) << u.file << ": not in the catalogue: " << shown(u.text);
            used.insert(u.text);
        }
        for (std::string_view key : keys) EXPECT_TRUE(used.count(key)) << "no code shows " << shown(key);
    }
}

}  // namespace
