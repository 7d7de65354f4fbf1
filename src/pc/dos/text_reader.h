// A host file read as the text a PC program sees, a window of it at a time:
// byte for byte, or a UTF-8 file as its code page 437 text (dos/text.h).
// Positions are offsets of that text. Whatever the file's size, the reader
// holds one window of it and, for a UTF-8 file, a table of a few places.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/text.h"

namespace pc {

class TextReader {
public:
    // Takes `fd`, a regular file open for reading, and closes it. Unless
    // `as_is`, the whole file is read once first, for the UTF-8 test.
    TextReader(int fd, bool as_is);
    // Bytes already read, taken as they are.
    explicit TextReader(std::string bytes);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Whether the file reads as its code page 437 text.
    bool utf8() const { return utf8_; }
    // Whether that text holds a kNoCp437 standing for another character.
    bool lacking() const { return lacking_; }
    // fgets of a DOS text stream: at most n - 1 characters, up to and with
    // a line break (CR LF or LF read as LF, a lone CR kept); Ctrl-Z ends the
    // text and leaves the reader at its end. Returns the characters stored,
    // with a NUL after them. A line of a UTF-8 text that holds characters
    // code page 437 lacks is kept with them, and every line is noted with
    // whether the text is UTF-8 (kept_characters.h).
    int read_line(char* buffer, int n);
    int64_t tell() const { return start_ + int64_t(at_); }
    // False for a place before the start; a place beyond the end reads as
    // the end.
    bool seek(int64_t place);
    // The length of the text: of a UTF-8 file as it was read for the test,
    // of any other as the file is now.
    int64_t size() const;

private:
    struct Checkpoint {
        int64_t text, byte;  // a character's place in the text and in the file
    };
    void measure();
    bool fill(size_t keep_from);
    size_t read_raw(char* to, size_t want);
    bool decode_more();
    void drop_before(size_t keep_from);
    void reserve(size_t more);
    size_t next_of(size_t& cached, char c);
    void keep_line(size_t from, size_t chars);

    int fd_;             // -1: the text is `memory_`
    std::string memory_;
    bool utf8_ = false;
    bool lacking_ = false;  // a UTF-8 text holds a kNoCp437 standing for another character
    bool eof_ = false;      // the last read found the end; a seek reads again
    int64_t text_size_ = 0, text_bytes_ = 0;  // of the UTF-8 text, as measured
    std::vector<Checkpoint> checkpoints_;

    // The window: text[0, length_) is the text from place start_ on.
    std::unique_ptr<char[]> text_;
    size_t capacity_ = 0, length_ = 0, at_ = 0;
    int64_t start_ = 0;
    std::vector<LackingAt> window_lacking_;  // indexes into the window
    size_t newline_ = 0, ctrl_z_ = 0;  // the next of each from at_ on; kUnknown when not looked for
    // The file: where the next read starts, how much it takes.
    int64_t next_byte_ = 0;
    size_t chunk_ = 0;
    // UTF-8 bytes read and not decoded yet (a character cut by a read).
    std::unique_ptr<char[]> bytes_;
    size_t carried_ = 0;
};

}  // namespace pc
