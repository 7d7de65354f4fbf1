/*
 * Reads MENU.DAT through the one shared stream menudat and finds sections in it. The file is taken
 * as blocks ended by empty lines: the search compares a block's first line with the wanted header
 * and lets countlines pass over the rest. The read position of menudat is shared state, so after
 * findsection the body lines have to be read before another lookup moves it. tryopendat or opendat
 * comes first, as they set menudat and datlaenge, and both need heimverz to be filled.
 */
#include "menu/datfile.h"

#include "menu/shared.h"

namespace {

constexpr int kDosInt = 0x21;
constexpr uint8_t kGetDirectory = 0x47, kSetDirectory = 0x3B;

[[noreturn]] void verzeichnisfehler() {
    psyx(dos::usertext("Verzeichnis-Setz-Fehler\n\r"));
    dos::exit(1);
}

[[noreturn]] void dat_not_opened() {
    dos::clrscr();
    psyx(dos::usertext("Die Datei MENU.DAT konnte nicht ge\x94" "ffnet werden bzw. existiert(noch) nicht,\n\r"));
    psyx(dos::usertext("bzw. nicht im aktuellen Verzeichnis.\n\r"));
    psyx(dos::usertext("Programm beendet."));
    keyb();
    dos::exit(1);
}

// True as soon as the last line has been read, without waiting for a read to fail.
bool at_end() { return dos::ftell(menudat) >= datlaenge; }

void strip_line_break(char* buffer) {
    size_t len = dos::strlen(buffer);
    if (len > 0 && buffer[len - 1] == '\n') buffer[len - 1] = 0;
}

// Passes over the rest of a line that did not fit, so that the file's lines
// stay in step with what the reader counts; true when characters were passed
// over (not just the line break).
bool skip_rest_of_line(dos::FILE* stream) {
    char rest[kLineSize];
    bool skipped = false;
    for (;;) {
        if (!dos::fgets(rest, kLineSize - 1, stream)) return skipped;
        size_t len = dos::strlen(rest);
        bool ends = len > 0 && rest[len - 1] == '\n';
        // A line that filled the buffer exactly has only its line break left, length 1, and counts
        // as not cut.
        if (len > (ends ? 1u : 0u)) skipped = true;
        if (ends) return skipped;
    }
}

// Builds name + suffix into a header buffer of kLineSize characters.
void make_header(char* header, const char* name, const char* suffix) {
    // Nothing is checked here; locatesection limits the name's length beforehand.
    dos::strcpy(header, name);
    dos::strcat(header, suffix);
}

bool is_header(const char* line, const char* plain, const char* batch) {
    return dos::strcmp(line, plain) == 0 || dos::strcmp(line, batch) == 0;
}

// Reads blocks until `limit` is reached; true with `line` holding the header
// when one of the two is found. A read that gets nothing ends the scan too:
// a file cut short while it was open ends before its stored length.
bool scan_blocks(int32_t limit, char* line, const char* plain, const char* batch) {
    bool cut;
    while (dos::ftell(menudat) < limit) {
        if (!readlinecut(line, kLineRead, menudat, &cut)) return false;
        if (is_header(line, plain, batch)) return true;
        // The count is thrown away, the call just moves to the next block. After an empty line the
        // position is already between blocks, and countlines would swallow the next header.
        if (line[0]) countlines();
    }
    return false;
}

}  // namespace

char* getpath(char* buffer) {
    dos::REGS r{};
    r.h.ah = kGetDirectory;
    r.h.dl = 0;
    dos::int86buf(kDosInt, &r, &r, buffer);
    if (r.x.cflag) verzeichnisfehler();
    char local[kHomeSize];
    // DOS gives the path without its leading backslash: "A\B" becomes "\A\B", and the empty path
    // of the root becomes "\".
    local[0] = '\\';
    size_t len = dos::strlen(buffer);
    // Backslash, path and closing zero together then fit the kHomeSize characters of `local`.
    if (len > size_t(kHomeSize - 2)) len = size_t(kHomeSize - 2);
    dos::memcpy(local + 1, buffer, len);
    local[len + 1] = 0;
    dos::strcpy(buffer, local);
    return buffer;
}

void setpath(const char* directory) {
    dos::REGS r{};
    r.h.ah = kSetDirectory;
    dos::int86buf(kDosInt, &r, &r, const_cast<char*>(directory));
    if (r.x.cflag) verzeichnisfehler();
}

int32_t filesize(dos::FILE* stream) {
    dos::fseek(stream, 0, dos::seek_end);
    int32_t size = int32_t(dos::ftell(stream));
    dos::rewind(stream);
    return size;
}

bool tryopendat(void) {
    char saved[kHomeSize];
    getpath(saved);
    setpath(heimverz);
    // Opened by its bare name, hence the change to heimverz before it. The old directory is set
    // again whether or not the open succeeded.
    menudat = dos::fopen("menu.dat", "r");
    if (menudat) datlaenge = filesize(menudat);
    setpath(saved);
    return menudat != nullptr;
}

void opendat(void) {
    if (!tryopendat()) dat_not_opened();
}

bool readlinecut(char* buffer, int16_t n, dos::FILE* stream, bool* cut) {
    *cut = false;
    if (!dos::fgets(buffer, n, stream)) {
        // readline passes no failure on, so its callers see the end of the file as this empty
        // line; countlines stops on it.
        buffer[0] = 0;
        return false;
    }
    size_t len = dos::strlen(buffer);
    // With n = 10 fgets stores at most 9 characters. Nine without a line break mean that the line
    // may go on, and the rest must be passed over or it would be read as the next line.
    if (len == size_t(n - 1) && buffer[len - 1] != '\n') *cut = skip_rest_of_line(stream);
    strip_line_break(buffer);
    return true;
}

char* readline(char* buffer, int16_t n, dos::FILE* stream) {
    bool cut;
    readlinecut(buffer, n, stream, &cut);
    return buffer;
}

int16_t countlines(void) {
    char line[kLineSize];
    int16_t count = 0;
    for (;;) {
        readline(line, kLineRead, menudat);
        if (!line[0]) return count;
        // The last block may end with the file instead of an empty line. With three lines left,
        // the third is read while count is 2, and 3 is returned.
        if (at_end()) return int16_t(count + 1);
        ++count;
    }
}

bool locatesection(const char* name, int16_t* count) {
    if (dos::strlen(name) > size_t(kNameMax)) return false;
    char plain[kLineSize], batch[kLineSize], line[kLineSize];
    make_header(plain, name, ":");
    make_header(batch, name, "-b:");
    // The search runs from the current position to the end, then from the start of the file up to
    // here. The limit is tested between blocks, so a block that reaches across `start` is still
    // looked at.
    int32_t start = int32_t(dos::ftell(menudat));
    bool found = scan_blocks(datlaenge, line, plain, batch);
    if (!found) {
        dos::rewind(menudat);
        found = scan_blocks(start, line, plain, batch);
    }
    if (!found) return false;
    int32_t body = int32_t(dos::ftell(menudat));
    int16_t n = countlines();
    // Counting has moved past the body; the caller is to read it from its first line.
    dos::fseek(menudat, body, dos::seek_set);
    *count = dos::strcmp(line, plain) == 0 ? n : int16_t(-n);
    return true;
}

int16_t findsection(const char* name) {
    int16_t count;
    // datfehler does not return, so `count` is set whenever it is handed back.
    if (!locatesection(name, &count)) datfehler();
    return count;
}

void datfehler(void) {
    dos::clrscr();
    psyx(dos::usertext("In der Datei MENU.DAT stimmt etwas nicht."));
    getinput();
    dos::exit(1);
}
