// MENU.DAT's findings handed on in the order of its lines, merged from what
// the check keeps: the findings of the walk, the blocks it did or did not
// reach, the lines too long (read again past the ones kept), the restricted
// menu's warnings and the characters code page 437 lacks (read from the file
// as it goes). Nothing is held for the findings of all lines at once.
#pragma once
#include <string>

#include "check/blocks.h"
#include "check/finding.h"
#include "check/utf8_text.h"
#include "check/walk.h"

namespace check {

void report_in_line_order(const MenuDatBlocks& blocks, const Walk& walk, bool root_found, LackingCharacters& lacking,
                          const std::string& file_name, Findings& out);

}  // namespace check
