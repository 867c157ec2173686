#pragma once
// What a README shows a reader to type or to look at, held against the tree it describes: the
// commands of its code blocks (fenced, or indented by four spaces) and the pictures it names.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace dv::readme {

struct Tree {
    std::filesystem::path source;     // the folder the README's relative paths start from
    std::set<std::string> programs;   // the programs the build makes (the names in build/bin/)
};

// The command lines of the code blocks, continuation lines joined, in order.
std::vector<std::string> CodeLines(const std::string& markdown);

// A command line cut into words as the shell does: quotes kept together, a comment dropped,
// ";", "&&", "||" and "|" ending a command. One vector of words per command.
std::vector<std::vector<std::string>> Commands(const std::string& line);

// One line per fault found, naming the word and what is wrong with it; empty when the README
// names only what exists:
//  - a command that is a path (scripts/x.sh) is a file of the tree that may be run;
//    build/bin/<name> is a program the build makes; any other command is found on PATH;
//  - an option ("--x") given to a script of the tree is one that the script's text handles;
//  - an option ("/x", "-x") given to the program is one its command-line parser takes;
//  - a word that names a path of the tree (a word starting with one of its top folders) exists,
//    and a fuzz target (fuzz_x) has its source fuzz/x.cpp;
//  - a picture (![..](path), <img src="path">, or any word path/to/name.png, .svg or .jpg in the
//    tree's folders) exists and holds a picture of that kind.
std::vector<std::string> Problems(const std::string& markdown, const Tree& tree);

} // namespace dv::readme
