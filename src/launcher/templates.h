// What `menu --init` writes: the starting menu for Linux, in the user's
// language, or the demonstration. Both are part of the command itself (made
// from starter/ and demo/ at build time), so an installed `menu` needs no
// folder of templates and none of the build tree.
#pragma once
#include <string_view>

#include "language/message_language.h"

namespace launcher {

struct TemplateFile {
    const char* name;
    std::string_view content;
};

struct Template {
    TemplateFile menu_dat, menu_hlp;
};

Template starter_template(language::Language language);
Template demo_template();

}  // namespace launcher
