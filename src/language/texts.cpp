/*
 * Looks up the English for a German text and puts arguments into it. Both lookups ask for the
 * message language on each call and work with the German text itself unless it is English. The
 * first English call of each builds a hash index in a function-local static, which later calls
 * share. The indexes hold views of the catalogue's strings and copy no text.
 */
#include "language/texts.h"

#include <span>
#include <unordered_map>

#include "language/catalogue.h"
#include "language/message_language.h"

namespace language {
namespace {

using Index = std::unordered_map<std::string_view, std::string_view>;

Index index_of(std::span<const Translation> table) {
    Index index;
    // emplace keeps the first entry when a German text occurs twice.
    for (const Translation& t : table) index.emplace(t.german, t.english);
    return index;
}

std::string_view english_of(const Index& index, std::string_view german) {
    auto at = index.find(german);
    return at == index.end() ? german : at->second;
}

}  // namespace

// On a miss english_of gives back the view of `german`, so data() is then the caller's own
// pointer.
const char* program_text(const char* german) {
    if (message_language() != Language::english) return german;
    static const Index index = index_of(program_catalogue());
    // The catalogue's texts are literals, so each ends in its NUL.
    return english_of(index, german).data();
}

std::string tr(std::string_view german, std::initializer_list<std::string_view> args) {
    if (message_language() != Language::english) return fill(german, args);
    static const Index index = index_of(host_catalogue());
    return fill(english_of(index, german), args);
}

std::string fill(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    fill(out, format, args);
    return out;
}

// `out` is cleared first, so neither `format` nor `args` may point into it. `plain` marks where
// the text not yet copied begins: for "a{1}b" with "X", "a" and "X" are appended, `plain` becomes
// 4, and the last append adds "b". Inserted text is not searched for placeholders.
void fill(std::string& out, std::string_view format, std::initializer_list<std::string_view> args) {
    out.clear();
    size_t plain = 0;
    for (size_t i = format.find('{'); i != std::string_view::npos; i = format.find('{', i + 1)) {
        bool placeholder =
            i + 2 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9' && format[i + 2] == '}';
        size_t n = placeholder ? size_t(format[i + 1] - '1') : 0;
        if (!placeholder || n >= args.size()) continue;
        out.append(format, plain, i - plain);
        out += args.begin()[n];
        plain = i + 3;
        i += 2;
    }
    out.append(format, plain);
}

}  // namespace language
