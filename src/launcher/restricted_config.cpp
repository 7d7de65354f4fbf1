/*
 * Turns the text of the restricted menu's settings into a LoadedConfig, or into the first error
 * found in it. load_config opens the folder and then the file through the trust check, reads the
 * bytes up to a size limit and hands them to parse_config, which splits them into keys and values
 * and has take() check and store each pair. Errors travel as text, and an empty string means the
 * value was accepted. A missing file leaves the defaults, while a distrusted, unreadable or faulty
 * one makes usable() false, so callers ask that before they use the settings.
 */
#include "launcher/restricted_config.h"

#include <unistd.h>

#include <map>
#include <sstream>

#include "language/texts.h"

namespace launcher {
namespace {

// Counts the bytes read, comments included; a file of exactly 65536 bytes still passes.
constexpr size_t kMaxConfigBytes = 64 * 1024;
// A week in minutes, 10080. In seconds that is 604800, so six digits are enough for either unit.
constexpr int kMaxIdleMinutes = 7 * 24 * 60;
// Compared as whole names in never_kept: PATH is covered, PATHEXT is not.
const char* const kSetByTheMenu[] = {"PATH", "SHELL", "COMSPEC", "LESSSECURE", "MORESECURE", "PAGERSECURE",
                                     "SYSTEMD_PAGERSECURE"};

std::string trimmed(const std::string& s) {
    size_t from = s.find_first_not_of(" \t");
    if (from == std::string::npos) return "";
    // The carriage return goes too, so "log = syslog" with a CR LF ending still gives "syslog".
    size_t to = s.find_last_not_of(" \t\r");
    return s.substr(from, to - from + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool name_char(char c, bool first) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (!first && c >= '0' && c <= '9');
}

bool valid_keep_word(const std::string& w) {
    // n leaves out a final *, and name_char refuses one anywhere else: LC_* passes, L*C does not.
    // A lone * leaves n at 0 and is refused, as it would match every name.
    size_t n = !w.empty() && w.back() == '*' ? w.size() - 1 : w.size();
    if (n == 0) return false;
    for (size_t i = 0; i < n; ++i)
        if (!name_char(w[i], i == 0)) return false;
    return true;
}

// The value's error, empty when `config` took it.
std::string take(const std::string& key, const std::string& value, RestrictedConfig& config) {
    if (key == "idle_logout") {
        if (value == "off") {
            config.idle_logout_minutes = config.idle_logout_seconds = 0;
            return "";
        }
        // Seconds with an "s" (a short time for a trial), minutes otherwise.
        bool seconds = !value.empty() && value.back() == 's';
        std::string digits = seconds ? value.substr(0, value.size() - 1) : value;
        int most = seconds ? kMaxIdleMinutes * 60 : kMaxIdleMinutes;
        // The length is tested before stoi runs, so a long row of digits cannot overflow the int.
        // "30s" ends as 0 minutes and 30 seconds, "30" as 30 minutes and 0 seconds. "0" is
        // accepted and equals "off"; "0s" is refused.
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(digits) > most || (seconds && std::stoi(digits) == 0))
            return language::tr("idle_logout nimmt Minuten (0 bis {1}), Sekunden mit s (1s bis {2}s) oder „off“, nicht „{3}“",
                                {std::to_string(kMaxIdleMinutes), std::to_string(kMaxIdleMinutes * 60), value});
        config.idle_logout_minutes = seconds ? 0 : std::stoi(digits);
        config.idle_logout_seconds = seconds ? std::stoi(digits) : 0;
        return "";
    }
    if (key == "keep_background") {
        if (value != "yes" && value != "no") return language::tr("keep_background nimmt „yes“ oder „no“, nicht „{1}“", {value});
        config.keep_background = value == "yes";
        return "";
    }
    if (key == "path") {
        config.path.clear();
        // The added colon closes the last directory, so the loop needs no extra case for it:
        // "/bin:/usr/bin" gives two entries. An empty value, or a colon at either end, yields an
        // empty directory and is refused.
        std::string rest = value + ":";
        for (size_t at = 0, end; (end = rest.find(':', at)) != std::string::npos; at = end + 1) {
            std::string dir = rest.substr(at, end - at);
            if (dir.empty() || dir[0] != '/')
                return language::tr("path nimmt absolute Verzeichnisse, durch „:“ getrennt; „{1}“ ist keins (ein leeres "
                                    "oder relatives sucht im aktuellen Verzeichnis)",
                                    {dir});
            config.path.push_back(dir);
        }
        return "";
    }
    if (key == "env_keep") {
        // The words replace the defaults TERM, LANG and LC_* instead of adding to them; an empty
        // value leaves the list empty.
        config.env_keep.clear();
        for (const std::string& w : words(value)) {
            if (!valid_keep_word(w))
                return language::tr("env_keep nimmt Namen und Muster wie „LC_*“, nicht „{1}“", {w});
            // Whole names only. A pattern such as P* passes here although it matches PATH, so
            // never_kept has to be asked again for each concrete name.
            if (w.back() != '*' && never_kept(w))
                return language::tr("env_keep kann „{1}“ nicht behalten: das setzt oder verwirft das Menü immer selbst", {w});
            config.env_keep.push_back(w);
        }
        return "";
    }
    if (key == "log") {
        if (value != "syslog" && (value.empty() || value[0] != '/'))
            return language::tr("log nimmt „syslog“ oder den absoluten Namen einer Datei, nicht „{1}“", {value});
        config.log = value;
        return "";
    }
    return language::tr("unbekannter Schlüssel „{1}“", {key});
}

}  // namespace

bool never_kept(const std::string& name) {
    for (const char* set : kSetByTheMenu)
        if (name == set) return true;
    // rfind from position 0 tests the start alone: LD_PRELOAD matches, MY_LD_X does not.
    return name.rfind("PC_", 0) == 0 || name.rfind("LD_", 0) == 0;
}

bool keep_matches(const std::string& pattern, const std::string& name) {
    // For LC_* three characters are compared: LC_ALL matches, and so does LC_ itself, but LC is
    // too short.
    if (!pattern.empty() && pattern.back() == '*') return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == name;
}

LoadedConfig parse_config(const std::string& text) {
    LoadedConfig out;
    out.present = true;
    std::map<std::string, int> seen;
    std::istringstream lines(text);
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        // Blank and comment lines count as well, so the number is the one an editor shows.
        ++number;
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        // The first = divides, so a value may contain others. A # later in the line belongs to the
        // value.
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            out.error_line = number;
            out.error = language::tr("keine Zeile der Form „Schlüssel = Wert“");
            return out;
        }
        std::string key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
        // emplace leaves an existing entry alone, so `earlier` still holds the line of the first
        // use and the second value never reaches take().
        auto [earlier, first] = seen.emplace(key, number);
        std::string why = first ? take(key, value, out.config)
                                : language::tr("„{1}“ steht schon in Zeile {2}", {key, std::to_string(earlier->second)});
        if (!why.empty()) {
            out.error_line = number;
            out.error = why;
            return out;
        }
    }
    return out;
}

LoadedConfig load_config(const std::string& system_dir) {
    LoadedConfig out;
    Trusted dir = open_trusted(system_dir, Kind::directory);
    if (dir.problem) {
        // Without the folder there is no menu either; the folder's own check says why.
        if (dir.problem->fault != Distrust::missing) out.distrust = dir.problem;
        return out;
    }
    Trusted file = open_trusted_in(dir.fd.get(), system_dir, kConfigName, Kind::regular_file);
    if (file.problem) {
        if (file.problem->fault != Distrust::missing) out.distrust = file.problem;
        return out;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(file.fd.get(), buf, sizeof buf)) != 0;) {
        if (n < 0) {
            // The file exists but gave no settings; error_line stays 0 because the error concerns
            // the file as a whole.
            out.present = true;
            out.error = language::tr("lässt sich nicht lesen");
            return out;
        }
        text.append(buf, size_t(n));
        // Tested after each block, so the text never grows more than one buffer beyond the limit.
        if (text.size() > kMaxConfigBytes) {
            out.present = true;
            out.error = language::tr("ist größer als 64 KiB");
            return out;
        }
    }
    return parse_config(text);
}

std::string config_error_text(const LoadedConfig& c, const std::string& file) {
    // The problem carries its own path, which may be a folder above the file, so `file` is not
    // used here.
    if (c.distrust) return c.distrust->path + " " + describe(c.distrust->fault);
    std::string text = file;
    if (c.error_line > 0) {
        text += ':';
        text += std::to_string(c.error_line);
    }
    return text + ": " + c.error;
}

}  // namespace launcher
