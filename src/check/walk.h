// The walk from hauptmenu through every section the menu can reach, with the
// menu's own lookup (locatesection on the open MENU.DAT). It finds which
// entries find no section and how deep the levels go. It tells which
// sections are used as what, and marks the blocks it reaches. What it reads
// of the file it reads again where it needs it: a section's lines, the
// nearest header for an entry without one.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/blocks.h"
#include "check/finding.h"
#include "check/menudat_lines.h"
#include "menu/edition.h"

namespace check {

class Walk {
public:
    // `restricted` adds the warnings of the restricted menu (risky_commands.h).
    Walk(MenuDatBlocks& blocks, Edition edition, const std::string& file_name, bool restricted);
    // False, with its error, when there is no hauptmenu.
    bool from_root();
    // What the walk found, by line; a line's findings in the order they were made.
    const std::vector<Finding>& findings() const { return findings_; }
    // The restricted menu's warnings about command lines, by line.
    const std::vector<Finding>& risky() const { return risky_; }
    // Lines an error names as the nearest header: no warning of a headless block.
    const std::set<size_t>& named() const { return named_; }
    // The command lines reached that may hold a character code page 437
    // lacks (a kNoCp437 in the text, or a cut line), by line, with their
    // text; none unless the file is UTF-8 holding such a character.
    const std::map<size_t, std::string>& command_texts() const { return command_texts_; }

private:
    struct Section {
        size_t block;         // the header's block
        size_t header, body;  // line indexes
        int32_t body_offset;
        size_t count;  // body lines
        bool batch;    // "-b:"
    };
    struct Visit {
        Section section;
        int level;
    };
    // An error whose text ends with the nearest header, found when the walk is done.
    struct Missing {
        size_t finding;
        std::string name;
    };

    std::optional<Section> lookup(const std::string& name);
    void start_lookup(const std::string& name);
    void visit(const Visit& v, std::vector<Visit>& pending);
    void entry(const Line& line, size_t index, int level, bool first, std::vector<Visit>& pending, size_t& commandlike,
               std::string& commandlike_text);
    void entry_shape(const Line& line, size_t index);
    void command_section(const Section& s, size_t entry_line);
    // The error for an entry whose section is not found, naming the nearest
    // header-like line. The menu never gets there through the entry, and
    // neither does the walk: a header there, and what only it opens, are
    // never reached.
    void missing(size_t line, const std::string& name, bool submenu);
    void name_nearest_headers(bool root_found);
    void add(Severity s, size_t line, const std::string& text);
    std::string header_text(const Section& s) const;

    MenuDatBlocks& blocks_;
    Edition edition_;
    std::string file_name_;
    bool restricted_;
    bool lacking_;  // the file is UTF-8 text holding a character code page 437 lacks
    std::map<size_t, std::string> command_texts_;
    std::vector<Finding> findings_, risky_;
    std::vector<Missing> missing_;
    std::map<std::string, std::optional<Section>> found_;
    std::map<size_t, int> level_;  // header line of a menu section: the deepest level it was shown at
    std::set<size_t> warned_;
    std::set<size_t> named_;
};

// Texts of the file (code page 437) as UTF-8.
std::string utf8_of(std::string_view cp437);
// The same, appended to `out`.
void append_utf8_of(std::string& out, std::string_view cp437);

}  // namespace check
