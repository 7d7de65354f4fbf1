// Text where DOS meets Linux. A UTF-8 file reads as its code page 437
// equivalent. A command line the PC hands to the host goes there as the
// Unicode text its code page 437 characters stand for.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The code page 437 byte a UTF-8 text's character becomes when code page 437
// has none for it. So does one code page 437 holds only at a position text
// handling acts on (a line break, a tab, Ctrl-Z). It is FEh, the small
// square, never '?', which is a DOS wildcard.
constexpr char kNoCp437 = char(0xFE);

// What a kNoCp437 stands for: the bytes of the character as a text held it
// (a malformed byte alone); length 0 for none, the small square itself.
struct Original {
    uint8_t length = 0;
    char bytes[4] = {};
    bool operator==(const Original& o) const;
};
// A kNoCp437 of a code page 437 text, at `at`, and what it stands for.
struct LackingAt {
    size_t at;
    Original original;
};

// True when `bytes` are UTF-8 text: they start with a byte order mark, or
// they are valid UTF-8 holding at least one multi-byte sequence. Then `out`
// gets their code page 437 text: each character as its code page 437 code
// (ASCII as it is). A character code page 437 lacks becomes kNoCp437, and so
// does a malformed byte after a byte order mark; the mark is left out. Where
// that happened, and what stood there, goes into `lacking` (when given), in
// the order of the text. Any other bytes are code page 437 already: false,
// `out` and `lacking` untouched.
bool utf8_as_cp437(std::string_view bytes, std::string& out, std::vector<LackingAt>* lacking = nullptr);
// UTF-8 text read a piece at a time, so that a file of any size needs no more
// memory than a piece. A character decides when its bytes are there: a piece
// that is not the `last` leaves up to three bytes of a character that may go
// on in the next one; the caller hands them in again at the front of it.
//
// The test utf8_as_cp437 makes, a piece at a time, with what the text holds:
// how many characters (the byte order mark left out), and whether one of them
// becomes a kNoCp437 that stands for another character.
class Utf8Measure {
public:
    // Returns the bytes of `piece` taken. The first piece must hold three
    // bytes unless it is the last (the byte order mark is looked for there).
    size_t feed(std::string_view piece, bool last);
    // A malformed sequence without a byte order mark: no UTF-8 text, and
    // feeding more changes nothing.
    bool failed() const { return failed_; }
    bool utf8() const { return !failed_ && (bom_ || multibyte_); }
    bool byte_order_mark() const { return bom_; }
    // Whether the first piece was taken (the byte order mark looked for).
    bool started() const { return started_; }
    bool lacking() const { return lacking_; }
    int64_t characters() const { return characters_; }

private:
    bool started_ = false, bom_ = false, failed_ = false, multibyte_ = false, lacking_ = false;
    int64_t characters_ = 0;
};

// The code page 437 text of a piece of UTF-8 text (after its byte order mark)
// appended at out[out_len], which has room for piece.size() more characters;
// out_len grows by what was written. A malformed byte becomes kNoCp437. Each
// kNoCp437 that stands for another character goes into `lacking` (when
// given) with its index in `out`. Returns the bytes taken, as Utf8Measure.
size_t decode_utf8_piece(std::string_view piece, bool last, char* out, size_t& out_len,
                         std::vector<LackingAt>* lacking);

// True when `o` is something a kNoCp437 can stand for: a character of two
// to four bytes that code page 437 lacks or holds only on a control code, or
// one byte from 80h on. Never ASCII, so no text put back can hold a
// character the PC did not see as something else.
bool can_stand_for(const Original& o);
// The test utf8_as_cp437 makes, alone.
bool is_utf8_text(std::string_view bytes);
// The code page 437 byte a UTF-8 text's character becomes (kNoCp437 when
// there is none it can be).
char cp437_text_code(char32_t c);

// Whether a PC program reads host file `path` as it is. The machine's option
// may say so (PC_NOUTF8). Or the file is one the PC's programs write
// themselves (MENU2.BAT, MENU_OPT.DAT), always code page 437.
bool read_as_is(const std::string& path);

// The rest of open host file `f`, appended to `bytes`; false on a read error.
bool read_to_end(std::FILE* f, std::string& bytes);

// The text of host file `path` as a PC program reads it: its bytes, or their
// code page 437 equivalent for a UTF-8 file (unless read_as_is), with its
// lacking characters in `lacking` when given (else it is emptied). False when
// the file cannot be read.
bool read_dos_text(const std::string& path, std::string& text, std::vector<LackingAt>* lacking = nullptr);

// A line of code page 437 text as a host program takes it, in UTF-8. ASCII
// and the controls text handling acts on stay as they are. Every other byte
// becomes the character the screen shows for it.
std::string cp437_line_to_utf8(std::string_view line);

}  // namespace pc
