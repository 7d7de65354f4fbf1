// The walk from hauptmenu through every section the menu can reach, with the
// menu's own lookup (locatesection on the open MENU.DAT). It finds which
// entries find no section and how deep the levels go. It tells which
// sections are used as what, and which blocks no entry ever reaches.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/finding.h"
#include "check/menudat_lines.h"
#include "menu/edition.h"

namespace check {

class Walk {
public:
    Walk(const MenuDatLines& file, Edition edition, const std::string& file_name, std::vector<Finding>& out);
    // False, with its error, when there is no hauptmenu.
    bool from_root();
    // Blocks no lookup of the walk found, blocks without a header, duplicate
    // headers. `root_found` says whether reaching means anything.
    void blocks(bool root_found);
    // The body lines of every command section an entry reached, in the order
    // the walk met them.
    const std::vector<size_t>& command_lines() const { return command_lines_; }

private:
    struct Section {
        size_t header, body;  // line indexes
        size_t count;         // body lines
        bool batch;           // "-b:"
    };
    struct Visit {
        Section section;
        int level;
    };

    std::optional<Section> lookup(const std::string& name);
    void start_lookup(const std::string& name);
    void visit(const Visit& v, std::vector<Visit>& pending);
    void entry(size_t line, int level, bool first, std::vector<Visit>& pending, size_t& commandlike);
    void entry_shape(size_t line);
    void command_section(const Section& s, size_t entry_line);
    // The error for an entry whose section is not found, naming the nearest
    // header-like line. The menu never gets there through the entry, and
    // neither does the walk: a header there, and what only it opens, are
    // never reached.
    void missing(size_t line, const std::string& name, bool submenu);
    void add(Severity s, size_t line, const std::string& text);
    const std::string& text(size_t line) const { return file_.lines()[line].text; }

    const MenuDatLines& file_;
    Edition edition_;
    std::string file_name_;
    std::vector<Finding>& out_;
    std::map<std::string, std::optional<Section>> found_;
    std::map<std::string, size_t> first_block_;  // a block's first line: the first block that has it
    std::map<size_t, int> level_;  // header line of a menu section: the deepest level it was shown at
    std::set<size_t> reached_, warned_;
    std::set<size_t> named_;  // lines an error names as the nearest header: no warning of a headless block
    std::vector<size_t> command_lines_;
};

// Texts of the file (code page 437) as UTF-8.
std::string utf8_of(const std::string& cp437);

}  // namespace check
