#include "language/message_language.h"

#include <cstdlib>
#include <string_view>

namespace language {
namespace {

bool given(const char* v) { return v && *v; }

// A locale name is language[_territory][.codeset][@modifier].
Language of_locale_name(std::string_view name) {
    std::string_view part = name.substr(0, name.find_first_of("_.@"));
    return part == "en" ? Language::english : Language::german;
}

// LANGUAGE is a list separated by colons; an empty entry says nothing.
std::string_view first_entry(std::string_view list) {
    for (size_t at = 0; at <= list.size();) {
        size_t end = list.find(':', at);
        if (end == std::string_view::npos) end = list.size();
        if (end > at) return list.substr(at, end - at);
        at = end + 1;
    }
    return {};
}

}  // namespace

Language message_language(const LocaleVariables& v) {
    const char* locale = given(v.lc_all) ? v.lc_all : given(v.lc_messages) ? v.lc_messages : v.lang;
    std::string_view name = given(locale) ? locale : "C";
    if (name == "C" || name == "POSIX") return Language::german;
    std::string_view preferred = given(v.language) ? first_entry(v.language) : std::string_view{};
    return of_locale_name(preferred.empty() ? name : preferred);
}

Language message_language() {
    return message_language(LocaleVariables{std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                                            std::getenv("LANGUAGE")});
}

}  // namespace language
