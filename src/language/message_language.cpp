#include "language/message_language.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace language {
namespace {

bool given(const char* v) { return v && *v; }

bool is_c_locale(std::string_view name) { return name == "C" || name == "POSIX"; }

// A locale name is language[_territory][.codeset][@modifier].
std::string_view language_part(std::string_view name) { return name.substr(0, name.find_first_of("_.@")); }

Language of_locale_name(std::string_view name) {
    return language_part(name) == "en" ? Language::english : Language::german;
}

// What one entry of LANGUAGE says: English, German, or nothing (a language
// without texts of its own, which passes on to the next entry).
std::optional<Language> of_entry(std::string_view entry) {
    if (is_c_locale(entry)) return Language::german;
    std::string_view part = language_part(entry);
    if (part == "en") return Language::english;
    if (part == "de") return Language::german;
    return std::nullopt;
}

// LANGUAGE is a list separated by colons; an empty entry says nothing. An
// empty list (nothing but colons) counts as not set.
std::optional<Language> of_language_list(std::string_view list) {
    bool any = false;
    for (size_t at = 0; at <= list.size();) {
        size_t end = list.find(':', at);
        if (end == std::string_view::npos) end = list.size();
        if (end > at) {
            any = true;
            if (std::optional<Language> l = of_entry(list.substr(at, end - at))) return l;
        }
        at = end + 1;
    }
    if (any) return Language::german;
    return std::nullopt;
}

}  // namespace

Language message_language(const LocaleVariables& v) {
    const char* locale = given(v.lc_all) ? v.lc_all : given(v.lc_messages) ? v.lc_messages : v.lang;
    std::string_view name = given(locale) ? locale : "C";
    if (is_c_locale(name)) return Language::german;
    if (given(v.language))
        if (std::optional<Language> l = of_language_list(v.language)) return *l;
    return of_locale_name(name);
}

Language message_language() {
    return message_language(LocaleVariables{std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                                            std::getenv("LANGUAGE")});
}

}  // namespace language
