/*
 * Edits the caller's buffer in place, one getinput code at a time, until a key or click accepts or
 * cancels. Field ties the text to its screen cells: position is both the index into the text and
 * the cursor's offset from column. Output moves the cursor, so edits finish with place_cursor.
 * Cancelling returns a null pointer but does not undo changes already made in the buffer.
 */
#include "menu/editline.h"

#include "h/h.h"
#include "menu/shared.h"

namespace {

// Control codes lie below 32 and the extended keys above 255, so no code handled in the switch is
// also typed as a character.
constexpr int16_t kEnter = 13, kEsc = 27, kBackspace = 8;
constexpr int16_t kLeftClick = -1, kRightClick = -2;
constexpr int16_t kDel = 0x5300, kLeft = 0x4B00, kRight = 0x4D00, kHome = 0x4700, kEnd = 0x4F00,
                  kIns = 0x5200;

struct Field {
    char* text;
    int16_t row, column, length;
    int16_t position;
    bool insert;
};

int16_t text_length(const Field& f) { return int16_t(dos::strlen(f.text)); }

void place_cursor(const Field& f) { cup(f.row, int16_t(f.column + f.position)); }

// The text from the position closes up by one; the screen follows, the last
// cell showing the terminator as an empty cell.
void delete_at_position(Field& f) {
    int16_t n = int16_t(dos::strlen(f.text + f.position));
    for (int16_t i = 0; i < n; ++i) {
        pyx(BYTE(f.text[f.position + i + 1]));
        f.text[f.position + i] = f.text[f.position + i + 1];
    }
}

void type_character(Field& f, char ch) {
    int16_t len = text_length(f);
    // Typing behind the end of a full text (End or Right put the position on
    // `length`) lands on the last place, so the text never outgrows the field.
    bool grows = f.insert || f.position >= len;
    // A full text gives up its last character first: with length 5, typing X behind the a of
    // "abcde" cuts the e and then yields "aXbcd".
    if (grows && len + 1 >= f.length) {
        f.text[f.length - 1] = 0;
        len = int16_t(f.length - 1);
        if (f.position > len) {
            f.position = len;
            place_cursor(f);
        }
    }
    if (f.insert) {
        // Runs from the terminator down, so each character is moved before its place is
        // overwritten.
        for (int16_t i = len; i >= f.position; --i) f.text[i + 1] = f.text[i];
        f.text[f.position] = ch;
        psyx(f.text + f.position);
    } else {
        // The new character will replace the terminator, so another is set behind it first.
        if (f.position >= len) f.text[f.position + 1] = 0;
        pyx(BYTE(ch));
        f.text[f.position] = ch;
    }
    // In a full field the position stays on the last cell, where further typing replaces the last
    // character.
    if (++f.position >= f.length) f.position = int16_t(f.length - 1);
    place_cursor(f);
}

}  // namespace

char* editline(char* buffer, int16_t row, int16_t column, int16_t length) {
    if (!buffer) return nullptr;
    Field f{buffer, row, column, length, 0, true};
    cup(row, column);
    if (buffer[0]) psyx(buffer);
    for (;;) {
        int16_t code = getinput();
        if (code >= 32 && code <= 255) type_character(f, char(code));
        switch (code) {
            case kEnter:
            case kLeftClick: return buffer;
            case kEsc:
            case kRightClick: return nullptr;
            case kBackspace:
                if (f.position > 0) {
                    --f.position;
                    place_cursor(f);
                    // delete_at_position prints from the cursor, so the cursor must already stand
                    // on the character to remove.
                    delete_at_position(f);
                    place_cursor(f);
                }
                break;
            case kDel:
                delete_at_position(f);
                place_cursor(f);
                break;
            case kLeft:
                if (f.position > 0) --f.position;
                place_cursor(f);
                break;
            case kRight:
                // May stop one cell behind the last character, where typing appends.
                if (f.position < text_length(f)) ++f.position;
                place_cursor(f);
                break;
            case kHome:
                f.position = 0;
                place_cursor(f);
                break;
            case kEnd:
                f.position = text_length(f);
                place_cursor(f);
                break;
            case kIns: f.insert = !f.insert; break;
            default: break;
        }
    }
}
