/*
 * Tells a started interpreter which of its descriptors are redirections by way of two environment
 * variables, each holding a file's device and inode numbers. StandardFilesMark sets and removes
 * them, and take_standard_files() compares them with descriptors 0 and 1.
 */
#include "shell/standard_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace shell {
namespace {

constexpr char kStandardInput[] = "PC_STDIN";
constexpr char kStandardOutput[] = "PC_STDOUT";

std::string identity_of(int fd) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return "";
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

void mark(const char* variable, int fd) {
    std::string id = identity_of(fd);
    // A missing descriptor also clears a mark inherited from an outer interpreter, which the child
    // would otherwise read.
    if (id.empty()) unsetenv(variable);
    else setenv(variable, id.c_str(), 1);
}

bool take(const char* variable, int fd) {
    const char* v = std::getenv(variable);
    bool marked = v && *v && identity_of(fd) == v;
    unsetenv(variable);
    return marked;
}

}  // namespace

StandardFilesMark::StandardFilesMark(int in, int out) {
    mark(kStandardInput, in);
    mark(kStandardOutput, out);
}

StandardFilesMark::~StandardFilesMark() {
    unsetenv(kStandardInput);
    unsetenv(kStandardOutput);
}

StandardFiles take_standard_files() {
    StandardFiles f;
    f.in = take(kStandardInput, 0);
    f.out = take(kStandardOutput, 1);
    return f;
}

}  // namespace shell
