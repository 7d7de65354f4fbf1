// The language of the texts a user gets: English or German. The message
// locale chooses, as gettext chooses a catalogue: LC_ALL, else LC_MESSAGES,
// else LANG (the first that is set and not empty). Unless that locale is C or
// POSIX, the first entry of LANGUAGE comes before it. English for a language
// part `en` (en, en_GB, en_US.UTF-8, en@quot), German for everything else,
// C, C.UTF-8, POSIX and no locale at all included: the German texts are the
// originals.
#pragma once

namespace language {

enum class Language { german, english };

// The variables as the environment holds them; nullptr for one not set.
struct LocaleVariables {
    const char* lc_all = nullptr;
    const char* lc_messages = nullptr;
    const char* lang = nullptr;
    const char* language = nullptr;
};

Language message_language(const LocaleVariables& v);
// The same for this process's environment.
Language message_language();

}  // namespace language
