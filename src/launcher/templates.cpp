/*
 * Hands out the built-in menu texts as views into the byte arrays of templates_data.inc, without
 * copying them.
 */
#include "launcher/templates.h"

#include <cstddef>

namespace launcher {
namespace {

#include "templates_data.inc"

// The length comes from the array type, so the bytes need no closing zero and may contain zeros.
template <size_t N>
std::string_view text(const unsigned char (&bytes)[N]) {
    return std::string_view(reinterpret_cast<const char*>(bytes), N);
}

}  // namespace

Template starter_template(language::Language language) {
    // Every language other than English gets the German texts.
    if (language == language::Language::english)
        return Template{{"MENU.DAT", text(kStarterEnglishMenuDat)}, {"menu.hlp", text(kStarterEnglishMenuHlp)}};
    return Template{{"MENU.DAT", text(kStarterGermanMenuDat)}, {"menu.hlp", text(kStarterGermanMenuHlp)}};
}

Template demo_template() {
    return Template{{"MENU.DAT", text(kDemoMenuDat)}, {"menu.hlp", text(kDemoMenuHlp)}};
}

}  // namespace launcher
