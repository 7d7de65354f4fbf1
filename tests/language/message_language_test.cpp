// The language of the user's texts from the locale variables, a row per case.
#include <gtest/gtest.h>

#include <cstdlib>

#include "language/message_language.h"

namespace {

using language::Language;
using language::LocaleVariables;

// Checks the choice between German and English in two ways. A table hands each set of variables
// straight to message_language, so those rows don't depend on the environment the tests run in.
// The second test calls the overload without arguments and changes this process's environment step
// by step, each step building on the variables left by the one before, so its statements must keep
// their order.
constexpr Language de = Language::german, en = Language::english;

struct Case {
    // A row may leave off trailing variables, as most do with LANGUAGE; nullptr is a variable that
    // isn't set, and an empty string is expected to count the same.
    LocaleVariables v;  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
    Language want;
    const char* why;
};

// The near misses guard the matching of names: en followed by an underscore, a dot or an at sign
// is English, but eng_XX is not, so comparing only the first two letters would fail here.
const Case kCases[] = {
    {{}, de, "nothing set is the C locale"},
    {{nullptr, nullptr, "C"}, de, "C"},
    {{nullptr, nullptr, "POSIX"}, de, "POSIX"},
    {{nullptr, nullptr, "C.UTF-8"}, de, "C.UTF-8"},
    {{nullptr, nullptr, "de_DE.UTF-8"}, de, "German"},
    {{nullptr, nullptr, "fr_FR.UTF-8"}, de, "a language without texts of its own"},
    {{nullptr, nullptr, "en"}, en, "en"},
    {{nullptr, nullptr, "en_US.UTF-8"}, en, "en_US"},
    {{nullptr, nullptr, "en_GB"}, en, "en_GB"},
    {{nullptr, nullptr, "en.UTF-8"}, en, "en with a codeset"},
    {{nullptr, nullptr, "en@quot"}, en, "en with a modifier"},
    {{nullptr, nullptr, "eng_XX"}, de, "a language part that only starts with en"},
    {{"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, de, "LC_ALL before LC_MESSAGES and LANG"},
    {{nullptr, "en_US.UTF-8", "de_DE.UTF-8"}, en, "LC_MESSAGES before LANG"},
    {{"", "", "en_US.UTF-8"}, en, "empty variables count as not set"},
    {{"C", nullptr, "en_US.UTF-8"}, de, "LC_ALL=C wins over LANG"},
    {{nullptr, nullptr, "de_DE.UTF-8", "en_US"}, en, "LANGUAGE before the locale"},
    {{nullptr, nullptr, "en_US.UTF-8", "de"}, de, "LANGUAGE before the locale, the other way"},
    {{nullptr, nullptr, "de_DE.UTF-8", "fr:en"}, en, "an entry without texts passes on to the next"},
    {{nullptr, nullptr, "en_US.UTF-8", "fr_FR:de_AT:en"}, de, "the first entry that is German or English decides"},
    {{nullptr, nullptr, "en_US.UTF-8", "fr:it"}, de, "no entry with texts: the originals, as gettext"},
    {{nullptr, nullptr, "en_US.UTF-8", "C:en"}, de, "an entry C: the originals, as gettext"},
    {{nullptr, nullptr, "en_US.UTF-8", "POSIX"}, de, "an entry POSIX too"},
    {{nullptr, nullptr, "en_US.UTF-8", "eng:en_GB"}, en, "an entry that only starts with en passes on"},
    {{nullptr, nullptr, "de_DE.UTF-8", ":en_GB:de"}, en, "an empty entry says nothing"},
    {{nullptr, nullptr, "en_US.UTF-8", ""}, en, "an empty LANGUAGE leaves the locale"},
    {{nullptr, nullptr, "en_US.UTF-8", "::"}, en, "and so does one of empty entries"},
    {{nullptr, nullptr, "C", "en"}, de, "LANGUAGE is passed over in the C locale"},
    {{nullptr, nullptr, "POSIX", "en"}, de, "and in POSIX"},
    {{nullptr, nullptr, nullptr, "en"}, de, "and when no locale is set"},
    {{"C", nullptr, "de_DE.UTF-8", "en"}, de, "LC_ALL=C passes over LANGUAGE too"},
    {{nullptr, nullptr, "C.UTF-8", "en"}, en, "C.UTF-8 is neither C nor POSIX"},
};

TEST(MessageLanguage, TheLocaleVariablesChooseAsGettextDoes) {
    for (const Case& c : kCases) EXPECT_EQ(language::message_language(c.v), c.want) << c.why;
}

TEST(MessageLanguage, ReadsThisProcesssEnvironment) {
    // Inherited values of these three would outrank LANG and decide the first check; LANG itself
    // needs no unsetting because the next line overwrites it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(name);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(language::message_language(), en);
    setenv("LANGUAGE", "de", 1);
    EXPECT_EQ(language::message_language(), de);
    setenv("LANGUAGE", "fr:en", 1);
    EXPECT_EQ(language::message_language(), en);
    // LANG is still en_US.UTF-8 and LANGUAGE becomes en, so German can only come from LC_ALL=C
    // outranking both.
    setenv("LC_ALL", "C", 1);
    setenv("LANGUAGE", "en", 1);
    EXPECT_EQ(language::message_language(), de);
}

}  // namespace
