#include "tests/dos/dosbox.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "front/cp437.h"
#include "front/replay.h"

namespace dosbox {
namespace {

namespace fs = std::filesystem;
constexpr uint16_t kScreenMarker = 0xFFFF;
constexpr size_t kPageBytes = 4000, kTrailerBytes = 8;

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// DOSBox keeps a file's name as DOS wrote it; look for each part of a path
// ("MENU/MENU2.BAT") regardless of case.
std::string find_file(const std::string& dir, const std::string& name) {
    std::string at = dir;
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');) {
        std::string found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(at, ec))
            if (upper(e.path().filename().string()) == upper(part)) found = e.path().string();
        if (found.empty()) return "";
        at = found;
    }
    return at;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string executable() {
    for (const char* p : {"/usr/bin/dosbox", "/usr/local/bin/dosbox", "/usr/games/dosbox"})
        if (access(p, X_OK) == 0) return p;
    return "";
}

std::vector<uint16_t> key_words(const std::string& script) {
    std::vector<front::Step> steps;
    std::string error;
    std::vector<uint16_t> words;
    if (!front::parse_script(script, steps, error)) {
        ADD_FAILURE() << "bad key script: " << error;
        return words;
    }
    for (const front::Step& s : steps) {
        if (s.kind == front::Step::key) words.push_back(uint16_t(s.code.scan << 8 | s.code.ch));
        else if (s.kind == front::Step::dump) words.push_back(kScreenMarker);
        else ADD_FAILURE() << "only keys and dumps can be stuffed into DOSBox's keyboard";
    }
    return words;
}

Screen parse_screen(const std::string& bytes) {
    Screen s;
    if (bytes.size() != kPageBytes + kTrailerBytes) return s;
    s.cells = bytes.substr(0, kPageBytes);
    auto byte = [&](size_t i) { return uint8_t(bytes[kPageBytes + i]); };
    s.cursor_col = byte(0);
    s.cursor_row = byte(1);
    s.cursor_end = byte(2);
    s.cursor_start = byte(3);
    s.pointer_x = uint16_t(byte(4) | byte(5) << 8);
    s.pointer_y = uint16_t(byte(6) | byte(7) << 8);
    s.valid = true;
    return s;
}

std::string comparable(const Screen& s) {
    std::string out;
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) out += front::cp437_to_utf8(uint8_t(s.cells[size_t(r * 160 + c * 2)]));
        out += '\n';
    }
    out += "--- attributes ---\n";
    char hex[4];
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            std::snprintf(hex, sizeof hex, "%02X", uint8_t(s.cells[size_t(r * 160 + c * 2 + 1)]));
            out += hex;
        }
        out += '\n';
    }
    // Hidden as the emulated PC decides it: start after end, or bit 5 of start.
    bool shown = !(s.cursor_start & 0x20) && s.cursor_start <= s.cursor_end;
    char tail[80];
    std::snprintf(tail, sizeof tail, "cursor %d %d %s %d-%d\n", s.cursor_row, s.cursor_col,
                  shown ? "shown" : "hidden", s.cursor_start, s.cursor_end);
    return out + tail;
}

std::vector<std::string> comparable_dumps(const std::string& dumps) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = dumps.find("=== screen ", at)) != std::string::npos) {
        size_t body = dumps.find('\n', at) + 1;
        size_t pointer = dumps.find("pointer ", body);
        out.push_back(dumps.substr(body, pointer - body));
        at = pointer;
    }
    return out;
}

// DOSBox opens the redirection of an "if" line even when the condition
// fails, so the lines jump to one "echo" each instead. The labels carry the
// file's name, so that several files can be recorded in one batch file.
std::vector<std::string> record_exit(const std::string& file) {
    std::string label;
    for (char ch : file.substr(0, file.find('.')))
        if (std::isalnum(static_cast<unsigned char>(ch))) label += ch;
    std::vector<std::string> lines;
    for (int n = 15; n >= 1; --n) lines.push_back("if errorlevel " + std::to_string(n) + " goto " + label + std::to_string(n));
    for (int n = 0; n <= 15; ++n) {
        lines.push_back(":" + label + std::to_string(n));
        lines.push_back("echo " + std::to_string(n) + "> " + file);
        lines.push_back("goto " + label + "_");
    }
    lines.push_back(":" + label + "_");
    return lines;
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string row_text(const Screen& s, int row) {
    std::string out;
    for (int c = 0; c < 80; ++c) out += s.cells[size_t(row * 160 + c * 2)];
    return out;
}

Machine::Machine() {}

std::string Machine::read(const std::string& name) const {
    std::string path = find_file(c_.path(), name);
    return path.empty() ? "" : slurp(path);
}

bool Machine::exists(const std::string& name) const { return !find_file(c_.path(), name).empty(); }

void Machine::mkdir(const std::string& name) const { fs::create_directories(c_.file(name)); }

void Machine::install(const std::string& file) const {
    fs::copy_file(std::string(DOS_BIN_DIR) + "/" + file, d_.file(file), fs::copy_options::overwrite_existing);
}

void Machine::keys(const std::string& script, const std::string& file) const {
    std::string bytes;
    for (uint16_t w : key_words(script)) {
        bytes += char(w & 0xFF);
        bytes += char(w >> 8);
    }
    c_.write(file, bytes);
}

bool Machine::run(const std::vector<std::string>& commands, int seconds) {
    // The scenario starts on a clear screen, as the emulated PC does.
    std::string batch = "@echo off\r\ncls\r\n";
    for (const std::string& c : commands) batch += c + "\r\n";
    c_.write("RUN.BAT", batch);
    for (const char* helper : {"KEYS.COM", "SCREEN.COM"}) install(helper);
    std::string conf =
        "[sdl]\noutput=surface\n"
        "[dosbox]\nmemsize=16\n"
        "[cpu]\ncore=normal\ncycles=max\n"
        "[mixer]\nnosound=true\n"
        "[speaker]\npcspeaker=false\n"
        "[autoexec]\n"
        "mount c \"" + c_.path() + "\"\n"
        "mount d \"" + d_.path() + "\"\n"
        "c:\n"
        "path d:\\;z:\\\n"
        "call run.bat\n"
        "exit\n";
    home_.write("dosbox.conf", conf);
    std::string log_path = home_.file("dosbox.log");
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("HOME", home_.path().c_str(), 1);
        std::FILE* log = std::freopen(log_path.c_str(), "w", stdout);
        if (log) dup2(fileno(log), STDERR_FILENO);
        std::string limit = std::to_string(seconds);
        std::string conf_path = home_.file("dosbox.conf");
        std::string exe = executable();
        execlp("timeout", "timeout", "-k", "5", limit.c_str(), exe.c_str(), "-conf", conf_path.c_str(),
               "-noconsole", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    log_ = slurp(log_path);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<Screen> Machine::screens() const {
    std::vector<Screen> out;
    for (int n = 1; n <= 99; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "SCR%02d.DAT", n);
        if (!exists(name)) break;
        out.push_back(parse_screen(read(name)));
    }
    return out;
}

}  // namespace dosbox
