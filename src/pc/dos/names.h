// The names DOS programs see of host directory entries. A name DOS can hold
// is at most eight letters, digits, '_' or '-', a dot and at most three more,
// the letters of code page 437 included. A host name DOS can hold keeps its
// spelling and its case. Any other appears under a short alias as FAT makes
// one (MYMENÜ~1), the same alias every time for the same entry. Every DOS call resolves
// both back. DOS names are code page 437 text; host names are UTF-8.
#pragma once
#include <string>
#include <vector>

namespace pc {

// The DOS name host entry `host_name` of host directory `dir` appears under.
std::string dos_name_of(const std::string& dir, const std::string& host_name);

// Whether `dos_name` (code page 437) is a name DOS can hold as a kept name;
// a generated alias ('~') is none.
bool is_plain_dos_name(const std::string& dos_name);

// The host name a new entry called `dos_name` gets: upper case, as DOS
// writes names, in UTF-8.
std::string new_host_name(const std::string& dos_name);

// The host path of the entry DOS calls `dos_name` in host directory `dir`
// (the exact spelling first, then regardless of case), or "" when there is
// none. For MENU2.BAT and MENU_OPT.DAT this PC's own copy comes first.
std::string resolve_dos_name(const std::string& dir, const std::string& dos_name);

struct DosEntry {
    std::string dos_name;
    std::string host_path;
    bool hidden;  // a host name starting with '.': no wildcard matches it
};
// Every entry of host directory `dir` as DOS sees it, "." and ".." left out,
// this PC's own hand-over copies in place of the directory's.
std::vector<DosEntry> dos_directory(const std::string& dir);

}  // namespace pc
