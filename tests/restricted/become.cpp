// become UID GID ARGV0 PROGRAM [ARG...]: drops root for the account UID:GID
// (no supplementary groups) and runs PROGRAM with ARGV0 as its name, in the
// environment it was given. The restricted session tests start the launcher
// through it as a login would, argv[0] and all.
#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: become UID GID ARGV0 PROGRAM [ARG...]\n");
        return 2;
    }
    uid_t uid = uid_t(std::strtoul(argv[1], nullptr, 10));
    gid_t gid = gid_t(std::strtoul(argv[2], nullptr, 10));
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
        std::perror("become");
        return 125;
    }
    std::vector<char*> args{argv[3]};
    for (int i = 5; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(argv[4], args.data());
    std::perror(argv[4]);
    return 127;
}
