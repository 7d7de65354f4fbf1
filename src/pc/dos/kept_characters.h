// The characters code page 437 lacks, kept for the lines they came in and put
// back when a line goes to the host. A PC program sees such a character as
// FEh (the small square); a command line the host runs must hold what the
// user wrote or typed. So the machine keeps, for the lines a program read
// from a UTF-8 text and for the lines it handed on, what each FEh stood for,
// and a line going to the host finds its own by the code page 437 text
// around them. Where that text does not tell, the FEh stays the small square.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/text.h"

namespace pc {

// A line of code page 437 text and, for each kNoCp437 in it in order, what
// it stands for (length 0: itself, or not known).
struct KeptLine {
    std::string text;
    std::vector<Original> originals;
};

// The part [from, to) of a code page 437 text, with the lacking characters
// `lacking` holds for the whole text (in order).
KeptLine line_of_text(std::string_view text, size_t from, size_t to, const std::vector<LackingAt>& lacking);

// A line this program read from a UTF-8 text (a stream, a batch file) that
// holds a kNoCp437: kept in this program, the latest kKeptReadLines of them.
constexpr size_t kKeptReadLines = 64;
void keep_read_line(const KeptLine& line);

// A line this program read from a text stream (without its line break), and
// whether that text was UTF-8. The latest kNotedReadLines of them tell where
// a line this program hands on came from.
constexpr size_t kNotedReadLines = 64;
void note_read_line(std::string_view line, bool from_utf8);

// Text this program hands on (writes to a file, gives to system()): what
// the kNoCp437 of each of its lines stand for is found now, from the lines
// this program read, the lines kept before and the text just typed. A line
// any of them told of is kept in the PC's state, for the program that runs it
// (the interpreter reading MENU2.BAT, the one system() starts). So is the
// origin of each line holding a byte from 80h on: from a UTF-8 text when the
// newest line read that stands whole in it (blanks and '@' at its ends
// aside; options typed may follow it) came from one; else any such note of
// the same text is taken back.
void hand_on(std::string_view text);

// Whether `line`, blanks and '@' at its ends aside, is a line handed on as
// one from a UTF-8 text (the newest kUtf8Lines of them): its code page 437
// text stands for the UTF-8 host_text gives.
bool handed_on_from_utf8(std::string_view line);

// For each kNoCp437 of `line`, in order, what it stands for. The newest kept
// line that stands whole in `line`, or in which `line` stands whole (blanks
// and '@' at the ends aside; each holding a character that is no kNoCp437),
// decides the kNoCp437 it covers; where it places different characters on
// one, that one is itself. Then the text typed last, when it stands whole at
// the end of `line`, after a blank or from its start.
std::vector<Original> originals_of(std::string_view line);

// Forgets the lines this program read (both kinds above), as a program
// started afresh has none.
void forget_read_lines();

// The UTF-8 text a line of the PC stands for, as the host takes it: each
// kNoCp437 as what it stands for, every other byte as cp437_line_to_utf8
// gives it.
std::string host_text(std::string_view line);
// The same for the part of `line` from `from` on, what its kNoCp437 stand
// for found with the whole line around them: a command's argument alone
// ("■") holds nothing to know it by.
std::string host_text(std::string_view line, size_t from);

}  // namespace pc
