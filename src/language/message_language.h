// The language of the texts a user gets: English or German. The message
// locale chooses, as gettext chooses a catalogue: LC_ALL, else LC_MESSAGES,
// else LANG (the first that is set and not empty). In the C or POSIX locale
// (or none) the texts are German. Otherwise LANGUAGE, when it is set, comes
// before that locale: its entries are taken in order, and the first one that
// is English or German decides; one that is C or POSIX gives German, as
// gettext then shows the originals; when no entry is either, the texts are
// German too (gettext, finding no catalogue, shows the originals). Without
// LANGUAGE the locale decides. English is a language part `en` (en, en_GB,
// en_US.UTF-8, en@quot); German is `de` and everything else, C.UTF-8
// included: the German texts are the originals.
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
