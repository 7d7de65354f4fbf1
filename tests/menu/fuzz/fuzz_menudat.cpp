// libFuzzer target for MENU.DAT access. Any bytes are read line by line and
// block by block without a fault; a cleaned copy (no NUL, Ctrl-Z or lone CR)
// is then searched for every section it holds, from the start and from the
// end of the file, and each count is checked against a reading of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "menu/datfile.h"
#include "menu/state.h"
#include "pc/core/options.h"
#include "pc/dos/text.h"
#include "pc/hardware/power_on.h"
#include "pc/seam.h"
#include "tests/support/memory_file.h"

namespace {

void open_menudat(const std::string& path) {
    menudat = dos::fopen(path.c_str(), "r");
    if (!menudat) __builtin_trap();
    datlaenge = filesize(menudat);
}

void close_menudat() {
    dos::fclose(menudat);
    menudat = nullptr;
}

void read_everything() {
    char line[kLineSize];
    for (int32_t guard = 0; dos::ftell(menudat) < datlaenge && guard <= datlaenge; ++guard) readline(line, kLineRead, menudat);
    dos::rewind(menudat);
    for (int32_t guard = 0; dos::ftell(menudat) < datlaenge && guard <= datlaenge; ++guard) countlines();
}

std::string cleaned(const uint8_t* data, size_t size) {
    std::string s;
    for (size_t i = 0; i < size; ++i) {
        char c = char(data[i]);
        if (c == 0 || c == 0x1A) continue;
        if (c == '\r' && !(i + 1 < size && data[i + 1] == '\n')) continue;
        s += c;
    }
    return s;
}

// The lines as the reader sees them: CR LF or LF ends a line, only the first
// 80 characters of a line count.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    bool open = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        if (text[i] == '\n') {
            lines.push_back(cur.substr(0, 80));
            cur.clear();
            open = false;
            continue;
        }
        cur += text[i];
        open = true;
    }
    if (open) lines.push_back(cur.substr(0, 80));
    return lines;
}

struct Block {
    std::string header;
    std::vector<std::string> body;
};

std::vector<Block> blocks_of(const std::vector<std::string>& lines) {
    std::vector<Block> blocks;
    bool in_block = false;
    for (const std::string& l : lines) {
        if (l.empty()) {
            in_block = false;
        } else if (!in_block) {
            blocks.push_back({l, {}});
            in_block = true;
        } else {
            blocks.back().body.push_back(l);
        }
    }
    return blocks;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The signed count the lookup of `name` must give, and the first body line.
bool expected(const std::vector<Block>& blocks, const std::string& name, int& count, std::string& first) {
    for (const Block& b : blocks) {
        bool plain = b.header == name + ":", batch = b.header == name + "-b:";
        if (!plain && !batch) continue;
        count = plain ? int(b.body.size()) : -int(b.body.size());
        first = b.body.empty() ? "" : b.body[0];
        return true;
    }
    return false;
}

// Every name a block header gives: the text before ":", and for a batch
// header also the text before "-b:".
std::vector<std::string> names_of(const std::vector<Block>& blocks) {
    std::vector<std::string> names;
    for (const Block& b : blocks) {
        if (names.size() >= 16) break;
        if (ends_with(b.header, ":")) names.push_back(b.header.substr(0, b.header.size() - 1));
        if (ends_with(b.header, "-b:")) names.push_back(b.header.substr(0, b.header.size() - 3));
    }
    return names;
}

void check_lookups(const std::string& text) {
    std::string seen;  // a UTF-8 file reads as its code page 437 text
    if (!pc::utf8_as_cp437(text, seen)) seen = text;
    std::vector<Block> blocks = blocks_of(lines_of(seen));
    for (const std::string& name : names_of(blocks)) {
        if (name.size() > size_t(kNameMax)) continue;
        int want = 0;
        std::string first;
        if (!expected(blocks, name, want, first)) __builtin_trap();
        for (int from_end = 0; from_end < 2; ++from_end) {
            if (from_end) dos::fseek(menudat, 0, dos::seek_end);
            else dos::rewind(menudat);
            if (findsection(name.c_str()) != want) __builtin_trap();
            char line[kLineSize];
            if (want != 0 && first != readline(line, kLineRead, menudat)) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pc::reset_machine(pc::Options{});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testing_pc::MemoryFile raw("RAW.DAT"), menu_dat("MENU.DAT");
    raw.fill(data, size);
    open_menudat(raw.path());
    read_everything();
    close_menudat();
    std::string text = cleaned(data, size);
    menu_dat.fill(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    open_menudat(menu_dat.path());
    check_lookups(text);
    close_menudat();
    return 0;
}
