/*
 * Reads the menu's open file line by line through the menu's own reader, and takes header and
 * entry names out of such lines. LineReader seeks once, when it is made, and then goes on from
 * where menudat stands, so nothing else may move that position between two calls of next().
 */
#include "check/menudat_lines.h"

#include "menu/datfile.h"
#include "menu/state.h"

namespace check {

LineReader::LineReader(int32_t offset, size_t index) : offset_(offset), index_(index) {
    dos::fseek(menudat, offset, dos::seek_set);
}

bool LineReader::next(char* buffer, bool& cut, int32_t& offset) {
    if (offset_ >= datlaenge || !readlinecut(buffer, kLineRead, menudat, &cut)) return false;
    offset = offset_;
    offset_ = int32_t(dos::ftell(menudat));
    ++index_;
    return true;
}

bool LineReader::next(Line& line) {
    char buffer[kLineSize];
    if (!next(buffer, line.cut, line.offset)) return false;
    line.text.assign(buffer);
    return true;
}

bool header_parts(std::string_view line, std::string_view& name, bool& batch) {
    if (line.size() < 2 || line.back() != ':') return false;
    name = line.substr(0, line.size() - 1);
    // More than two characters, so that a name is left without the "-b": "spiele-b:" is the batch
    // form of "spiele", while "-b:" is a plain header named "-b".
    batch = name.size() > 2 && name.substr(name.size() - 2) == "-b";
    if (batch) name.remove_suffix(2);
    return true;
}

std::optional<Header> header_of(const std::string& line) {
    std::string_view name;
    bool batch;
    if (!header_parts(line, name, batch)) return std::nullopt;
    return Header{std::string(name), batch};
}

std::string entry_name(const std::string& line) { return rstrip(line.substr(0, size_t(kNameMax))); }

std::string rstrip(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace check
