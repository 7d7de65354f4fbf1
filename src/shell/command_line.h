// A command line taken apart as DOS's interpreter does: pipes, redirections,
// the batch parameters %0-%9, and the words of a command.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "pc/dos/kept_characters.h"

namespace shell {

struct Redirection {
    std::string in;   // "< name"
    std::string out;  // "> name" or ">> name"
    bool append = false;
    std::string err;  // the messages' "2> name" or "2>> name"
    bool err_append = false;
    bool err_to_out = false;  // "2>&1" behind "> name": the messages go into that file too
    bool out_to_err = false;  // ">&2": the output goes where the messages go
};

// A redirection of a command's messages (its standard error) as DOS's later
// interpreters read them: "2> name", "2>> name" and "2>&1", the 2 at the
// start of a word, and ">&2".
struct MessageRedirection {
    enum Kind { to_file, append_to_file, to_output, output_to_messages } kind;
    std::string name;  // of to_file and append_to_file
    size_t length;     // in the text, the blanks before the name included
};

// The message redirection that starts at `at` in `text`, if one does; a
// name holding what the shell reads otherwise (";&()$`'" and '"') makes
// none.
std::optional<MessageRedirection> message_redirection_at(const std::string& text, size_t at);

// One command of a pipeline, its redirections taken out of its text.
struct Stage {
    std::string text;
    Redirection redirection;
};

// Splits a line at its pipes and takes the redirections out of each part,
// those of its messages included. Characters between double quotes are
// plain text. False for a redirection
// without a file name or an empty part of a pipeline.
bool split_pipeline(const std::string& line, std::vector<Stage>& stages);

// Replaces %0-%9 by the batch parameters (missing ones by nothing) and %% by
// one %; any other % stays.
std::string substitute_parameters(const std::string& line, const std::vector<std::string>& params);
// The same, keeping what the FEh of the line and of the parameters stand for.
pc::KeptLine substitute_parameters(const pc::KeptLine& line, const std::vector<pc::KeptLine>& params);

// The words of a command: separated by blanks, tabs, ',', ';' and '=', as
// DOS separates a batch file's parameters.
std::vector<std::string> split_words(const std::string& text);
// The same, each word keeping what its FEh stand for.
std::vector<pc::KeptLine> split_words(const pc::KeptLine& text);

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
// A character a shell variable's name may start with.
inline bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

std::string trim(const std::string& text);
// The first word of a text (up to a blank), blanks before it skipped.
std::string first_word(const std::string& text);
// The text behind the first word (blanks before it removed).
std::string after_first_word(const std::string& text);

}  // namespace shell
