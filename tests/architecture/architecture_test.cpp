// The tree as docs/architecture.md maps it: every include of src/ is an arrow
// the include table allows, every file under src/ has its line in the code
// map, and the click the page follows names functions its files hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = MENU_SOURCE_DIR;
const fs::path kSrc = kRoot / "src";

// A file that cannot be opened gives an empty string and no error here, so a missing page only
// shows where a test finds nothing in it. Binary mode leaves carriage returns in the text.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string architecture_page() { return read_all(kRoot / "docs" / "architecture.md"); }

// The lines of the page's section whose heading starts with `heading`, up to
// the next heading of the same level.
std::vector<std::string> section(const std::string& page, const std::string& heading) {
    // The heading is matched as a prefix: "Includes" also takes "## Includes of src", and a second
    // matching section is appended to the first. A "### " line is no boundary, because its third
    // character is not a blank, so it is collected like other text.
    std::vector<std::string> lines;
    std::istringstream in(page);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inside = line.rfind("## " + heading, 0) == 0;
        else if (inside) lines.push_back(line);
    }
    return lines;
}

// The iterator points into `text`, so the words are copied out while it lives. An empty pair of
// backticks gives no word, and neither does a bare fence line.
std::vector<std::string> backticked(const std::string& text) {
    std::vector<std::string> words;
    static const std::regex code("`([^`]+)`");
    for (std::sregex_iterator it(text.begin(), text.end(), code), end; it != end; ++it) words.push_back((*it)[1]);
    return words;
}

// The include table: for a folder or a file below src/, the folders and
// files below src/ it may include besides its own folder's.
using Table = std::map<std::string, std::set<std::string>>;

Table include_table(const std::string& page) {
    Table table;
    for (const std::string& line : section(page, "Includes")) {
        if (line.rfind("|", 0) != 0) continue;
        std::vector<std::string> cells;
        // The first bar is cut off so that cells[0] is the row's first column. A row with two
        // places in its first cell allows both of them everything in the second. A heading or dash
        // row without backticks in its first cell adds nothing.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        if (cells.size() < 2) continue;
        for (const std::string& from : backticked(cells[0])) {
            // The row is created before its targets are read: a place with an empty second cell is
            // in the table and allowed nothing beyond its own folder.
            std::set<std::string>& allowed = table[from];
            for (const std::string& to : backticked(cells[1])) allowed.insert(to);
        }
    }
    return table;
}

std::string folder_of(const std::string& path) { return fs::path(path).parent_path().generic_string(); }

// For vt/pty_child.cpp including pc/session/children.h the rows `vt/pty_child.cpp` and `vt` are
// tried, and either may name `pc/session` or the header itself. A file's row therefore adds to its
// folder's and cannot narrow it. A target `pc` would not cover pc/session, as folders are compared
// whole.
bool allows(const Table& table, const std::string& from, const std::string& included) {
    if (folder_of(from) == folder_of(included)) return true;
    for (const std::string& key : {from, folder_of(from)}) {
        auto row = table.find(key);
        if (row != table.end() && (row->second.count(folder_of(included)) || row->second.count(included))) return true;
    }
    return false;
}

struct Include {
    std::string from;      // below src/
    std::string included;  // as written, a path below src/
};

std::vector<Include> includes_of_src() {
    std::vector<Include> found;
    // The path must hold a slash, so an include of a bare file name is passed over. The `re`
    // delimiter is needed because the pattern itself contains )" which would end a plain raw
    // string.
    static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+/[^"]+)")re");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSrc)) {
        std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".S")) continue;
        std::istringstream in(read_all(e.path()));
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include))
                found.push_back({fs::relative(e.path(), kSrc).generic_string(), m[1]});
        }
    }
    return found;
}

std::set<std::string> files_under_src() {
    std::set<std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSrc))
        if (e.is_regular_file()) files.insert(fs::relative(e.path(), kSrc).generic_string());
    return files;
}

// A folder gets in through an include found in one of its files, so one whose files include no
// quoted path with a slash is not asked for in the table.
std::set<std::string> folders_with_sources() {
    std::set<std::string> folders;
    for (const Include& i : includes_of_src()) folders.insert(folder_of(i.from));
    return folders;
}

TEST(IncludeTable, EveryIncludeOfSrcIsAnArrowTheTableAllows) {
    const Table table = include_table(architecture_page());
    // Stops here when there is no table, since otherwise every include across folders would be
    // listed as forbidden.
    ASSERT_FALSE(table.empty()) << "docs/architecture.md has no include table under \"## Includes\"";
    std::string forbidden;
    for (const Include& i : includes_of_src())
        if (!allows(table, i.from, i.included)) forbidden += "\n  src/" + i.from + " includes " + i.included;
    EXPECT_EQ(forbidden, "") << "arrows the include table of docs/architecture.md does not allow:";
}

// A folder the table leaves out, or a row for a place that is not there,
// would let the table say nothing of an arrow.
TEST(IncludeTable, NamesEveryFolderOfSrcAndNothingElse) {
    const Table table = include_table(architecture_page());
    std::string missing, stray;
    for (const std::string& folder : folders_with_sources())
        if (!table.count(folder)) missing += " " + folder;
    for (const auto& [from, allowed] : table) {
        if (!fs::exists(kSrc / from)) stray += " " + from;
        for (const std::string& to : allowed)
            if (!fs::exists(kSrc / to)) stray += " " + to;
    }
    EXPECT_EQ(missing, "") << "folders of src/ without a row in the include table";
    EXPECT_EQ(stray, "") << "places the include table names that src/ does not hold";
}

TEST(CodeMap, NamesEveryFileUnderSrcAndOnlyThose) {
    const std::string page = architecture_page();
    const std::set<std::string> files = files_under_src();
    std::string unnamed, gone;
    // The closing backtick is part of the search, so that `src/a.h` is not found in `src/a.hpp`.
    for (const std::string& f : files)
        if (page.find("`src/" + f + "`") == std::string::npos) unnamed += "\n  src/" + f;
    std::istringstream lines(page);
    bool fenced = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("```", 0) == 0) fenced = !fenced;
        if (fenced) continue;
        for (const std::string& word : backticked(line)) {
            // A word with a blank or a star is taken for a command or a pattern, not for one path.
            if (word.rfind("src/", 0) != 0 || word.find_first_of(" *") != std::string::npos) continue;
            if (!fs::exists(kRoot / word)) gone += "\n  " + word;
        }
    }
    EXPECT_EQ(unnamed, "") << "files under src/ that docs/architecture.md does not name:";
    EXPECT_EQ(gone, "") << "paths docs/architecture.md names that do not exist:";
}

// Each step of the click names its file and the functions it passes
// through there: `Class::name()` or `name()`.
TEST(CodeMap, TheClickNamesFunctionsItsFilesHold) {
    std::string missing;
    int checked = 0;
    for (const std::string& line : section(architecture_page(), "One click")) {
        std::vector<std::string> files, functions;
        for (const std::string& w : backticked(line)) {
            if (w.rfind("src/", 0) == 0) files.push_back(w);
            else if (w.size() > 2 && w.compare(w.size() - 2, 2, "()") == 0) functions.push_back(w.substr(0, w.size() - 2));
        }
        if (files.empty()) continue;
        for (const std::string& f : functions) {
            // `Class::name` is cut after its last colon to `name`. The name then goes into the
            // pattern unescaped, so the page must give a plain identifier. A call, a declaration
            // and a definition all match.
            std::string name = f.substr(f.rfind(':') == std::string::npos ? 0 : f.rfind(':') + 1);
            const std::regex call("\\b" + name + "\\s*\\(");
            bool held = false;
            for (const std::string& file : files) held |= std::regex_search(read_all(kRoot / file), call);
            if (!held) missing += "\n  " + f + "() in " + files.front();
            // Without this count a renamed heading would leave nothing to compare and the test
            // would pass.
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "docs/architecture.md follows no click under \"## One click\"";
    EXPECT_EQ(missing, "") << "functions the click names that its files do not hold:";
}

}  // namespace
