// The state folder: one PC's private folder, holding the record of the
// program that made it, the mark `started` and the PC's own hand-over copies.
// It is made in a directory no one else can change, and every program of the
// PC uses it through the descriptor opened when it was made. A folder renamed
// later, or another put in its place, is never followed.
#pragma once
#include <sys/stat.h>

#include <string>

#include "pc/core/state.h"

namespace pc {

// The directory the state folder goes in, opened: $XDG_RUNTIME_DIR when it is
// an absolute path to a directory of this user that no one else can write;
// else /tmp, where only the owner of an entry may rename it. -1 with `why`
// when neither is safe. `path` gets the directory's name.
int open_state_parent(std::string& path, std::string& why);

// Removes, in the directory open as `parent`, the state folders of this user
// whose creator has ended (killed outright, it could not remove its own).
void remove_stale_states(int parent);

// Makes a new state folder (mode 0700, an unguessable name) in `parent` and
// opens it; -1 with errno set when it cannot. `name` gets its name there. It
// is removed by remove_created_folder().
int make_state_folder(int parent, std::string& name);
// Writes the record of the folder's creator: the state's header, which names
// the creator and which the next start's clean-up reads. False with errno.
bool record_creator(int folder, const StateHeader& header);

// Why the open file `fd` is no regular file of this user (`st` gets its
// status); empty when it is one.
std::string ownership_fault(int fd, struct stat& st);
// Why the start of the open file `fd` is no state's header (`head` gets it);
// empty when it is one, of whatever version.
std::string header_fault(int fd, StateHeader& head);

// `fd`, moved above the standard three where it is one of them: the state's
// descriptors are handed down at their numbers, and a child's redirections
// take those three.
int above_standard(int fd);

// Why the folder open as `fd`, handed to a program joining the PC, is not one
// it may use; empty when it is this user's and closed to others.
std::string state_folder_fault(int fd);

// Empties and removes the folder this program made, through its descriptor:
// a folder put in its place by name is left alone. Safe in a signal handler.
void remove_created_folder();

}  // namespace pc
