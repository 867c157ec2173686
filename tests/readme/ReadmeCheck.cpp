/*
 * Checks a readme against the source tree it describes, without running any of its commands.
 * Problems takes the code blocks out of the markdown with CodeLines, splits each line into
 * commands with Commands and hands them to CheckCommand, which looks up programs, scripts,
 * options, paths and fuzz targets. It then searches the whole text for pictures and has
 * CheckPicture look at the files' first bytes. The findings gather in one Report, which drops
 * repeats and keeps the order in which they were found.
 */
#include "tests/readme/ReadmeCheck.h"

#include "platform/base/CommandLineInfo.h"
#include "shell/app/UpdateHostCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace dv::readme {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the "\r" of a "\r\n" ending in place. Left there, it would hide a
        // trailing backslash from CodeLines and stick to the last word of a command.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool Blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

std::string Trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    // Some character other than a blank exists at this point, so find_last_not_of cannot fail. For
    // "  ab " the first is at 2 and the last at 3, which gives a length of 2.
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

bool Fence(const std::string& line)
{
    const std::string t = Trimmed(line);
    // A language name may follow the marks. Opening and closing fences are not told apart, so
    // CodeLines simply toggles on each.
    return t.rfind("```", 0) == 0 || t.rfind("~~~", 0) == 0;
}

bool Indented(const std::string& line) { return line.rfind("    ", 0) == 0 || line.rfind("\t", 0) == 0; }

// A list item, whose indented lines continue the item instead of starting a code block.
bool ListItem(const std::string& line)
{
    // White space after the mark is required: "- a" and "2) b" are items, "-v" and "1.5" are not.
    static const std::regex item(R"(^\s*([-*+]|\d+[.)])\s)");
    return std::regex_search(line, item);
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string FirstComponent(const std::string& path) { return path.substr(0, path.find('/')); }

// A word that names a path inside the tree: it starts with one of the tree's top folders. The
// build folders are made by the build, not kept in the tree.
bool TreePath(const std::string& word, const Tree& tree)
{
    if (word.find('/') == std::string::npos || StartsWith(word, "/") || StartsWith(word, "~") || StartsWith(word, "-"))
        return false;
    // Placeholders such as <name>, wildcards and shell variables do not name one definite file.
    if (word.find_first_of("<>*$?[") != std::string::npos) return false;
    const std::string top = FirstComponent(word);
    if (top.empty() || top == "." || top == ".." || StartsWith(top, "build")) return false;
    std::error_code ec;
    // The overload with an error code returns false on failure instead of throwing.
    return fs::is_directory(tree.source / top, ec);
}

// build/bin/<name>, build-asan/bin/<name>: a program of a build folder.
bool BuildProgram(const std::string& word, std::string* name)
{
    // Exactly one component may follow bin: "build-asan/bin/dravoline" gives "dravoline", while
    // "build/bin/a/b" does not match and leaves *name untouched.
    static const std::regex program(R"(^build[^/]*/bin/([^/]+)$)");
    std::smatch m;
    if (!std::regex_match(word, m, program)) return false;
    *name = m[1];
    return true;
}

bool OnPath(const std::string& command)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        const fs::path candidate = fs::path(folder) / command;
        // Folders usually carry the execute bit too, so access alone would take a folder for a
        // program.
        if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return true;
    }
    return false;
}

std::string FileText(const fs::path& file)
{
    // A file that cannot be opened yields an empty text, which HoldsPicture then refuses.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the program's command line makes of the words after the program's name.
std::string ParsedAs(const std::vector<std::string>& args)
{
    // The first entry stands for the program's own name. The other pointers refer into args, which
    // outlives the call.
    std::vector<const char*> argv{"dravoline"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    CCommandLineInfo info;
    ParseCommandLine(static_cast<int>(argv.size()), argv.data(), info);
    // The parsed fields are joined into one string so that CheckCommand can compare two command
    // lines with a single ==.
    return std::to_string(info.m_nShellCommand) + "|" + info.m_strFileName.c_str() + "|" +
           info.m_strPrinterName.c_str();
}

bool LooksLikeFlag(const std::string& word)
{
    if (word.size() < 2) return false;
    if (word[0] == '-') return true;
    // "/p" counts as a flag; "/tmp/x" does not, because its second slash is no letter. The cast is
    // needed since isalpha is undefined for negative char values.
    return word[0] == '/' && std::all_of(word.begin() + 1, word.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// The picture's bytes start as its kind's do.
bool HoldsPicture(const fs::path& file)
{
    const std::string head = FileText(file).substr(0, 1024);
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png") return StartsWith(head, "\x89PNG\r\n\x1a\n");
    if (ext == ".jpg" || ext == ".jpeg") return StartsWith(head, "\xFF\xD8\xFF");
    // An SVG is text that may begin with an XML declaration or a comment, so its tag is sought
    // anywhere in the first 1024 bytes.
    if (ext == ".svg") return head.find("<svg") != std::string::npos;
    return !head.empty();
}

class Report {
public:
    void Add(const std::string& problem)
    {
        if (std::find(m_lines.begin(), m_lines.end(), problem) == m_lines.end()) m_lines.push_back(problem);
    }
    // Callable only on an expiring Report, because it moves the lines out and leaves the object
    // without them.
    std::vector<std::string> Lines() && { return std::move(m_lines); }

private:
    std::vector<std::string> m_lines;
};

void CheckPicture(const std::string& path, const Tree& tree, Report& report)
{
    std::error_code ec;
    const fs::path file = tree.source / path;
    if (!fs::is_regular_file(file, ec))
        report.Add(path + ": no such picture");
    else if (!HoldsPicture(file))
        report.Add(path + ": is not a " + file.extension().string() + " picture");
}

// Takes the words by value because leading ones are erased before the command itself is looked at.
void CheckCommand(std::vector<std::string> words, const Tree& tree, Report& report)
{
    // In "CC=gcc make" the command is make. Left in place, the assignment would be looked up on
    // PATH and reported.
    static const std::regex assignment(R"(^[A-Za-z_][A-Za-z0-9_]*=)");
    while (!words.empty() && std::regex_search(words.front(), assignment)) words.erase(words.begin());
    if (!words.empty() && (words.front() == "sudo" || words.front() == "env")) words.erase(words.begin());
    if (words.empty()) return;
    // The shell handles these itself, so they need not exist as files on PATH.
    static const std::set<std::string> builtins{"cd", "export", "source", ".", "echo", "set", "unset", "exit"};

    const std::string& command = words.front();
    std::string program;
    bool script = false;
    // Build programs are tested first. Their names contain a slash, so the next branch would look
    // for them in the source tree, which does not keep build output. Commands given by an absolute
    // or home path match no branch and are not checked.
    if (BuildProgram(command, &program)) {
        if (!tree.programs.count(program)) report.Add(command + ": the build makes no program " + program);
    } else if (command.find('/') != std::string::npos && !StartsWith(command, "/") && !StartsWith(command, "~")) {
        std::error_code ec;
        const fs::path file = tree.source / command;
        if (!fs::is_regular_file(file, ec)) {
            report.Add(command + ": no such file in the tree");
        } else if (access(file.c_str(), X_OK) != 0) {
            report.Add(command + ": is not executable");
        } else {
            // Set only for an executable file of the tree, whose text can then be searched for the
            // options it is given.
            script = true;
        }
    } else if (command.find('/') == std::string::npos && !builtins.count(command) && !OnPath(command)) {
        report.Add(command + ": not found on PATH");
    }

    const std::vector<std::string> args(words.begin() + 1, words.end());
    const std::string scriptText = script ? FileText(tree.source / command) : std::string();
    // "fuzz_parser" must have its source in fuzz/parser.cpp.
    static const std::regex fuzzTarget(R"(^fuzz_([A-Za-z0-9_]+)$)");
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        std::smatch m;
        if (std::regex_match(word, m, fuzzTarget)) {
            if (!fs::is_regular_file(tree.source / "fuzz" / (m[1].str() + ".cpp")))
                report.Add(command + " " + word + ": no fuzz target " + word + " (fuzz/" + m[1].str() + ".cpp)");
        } else if (TreePath(word, tree)) {
            std::error_code ec;
            if (!fs::exists(tree.source / word, ec)) report.Add(command + " " + word + ": no such file or folder in the tree");
        }
        // The option is sought as written, anywhere in the script's text.
        if (script && StartsWith(word, "-") && scriptText.find(word) == std::string::npos)
            report.Add(command + " " + word + ": the script handles no option " + word);
        // The update-host command is the program's own, read before the framework's command line.
        if (program == "dravoline" && i == 0 && word == kUpdateHostOption) continue;
        if (program == "dravoline" && LooksLikeFlag(word)) {
            std::vector<std::string> without = args;
            without.erase(without.begin() + static_cast<long>(i));
            // A flag is ignored if the command line parses to the same result without it. Only the
            // word at position i is left out, so a flag given twice is judged one occurrence at a
            // time.
            if (ParsedAs(args) == ParsedAs(without)) report.Add(command + " " + word + ": the program ignores " + word);
        }
    }
}

} // namespace

std::vector<std::string> CodeLines(const std::string& markdown)
{
    std::vector<std::string> code;
    bool fenced = false;
    bool inIndented = false;
    bool inList = false;
    // True at the start, so that an indented line at the very top can open a code block.
    bool previousBlank = true;
    std::string pending;
    // Collects one shell line across backslash continuations: "make \" followed by "  all" becomes
    // "make all". A blank line is skipped when nothing is pending and otherwise ends the
    // continuation.
    auto add = [&](const std::string& line) {
        std::string text = Trimmed(line);
        if (text.empty() && pending.empty()) return;
        const bool continues = !text.empty() && text.back() == '\\';
        if (continues) {
            text.pop_back();
            text = Trimmed(text);
        }
        pending += pending.empty() ? text : " " + text;
        if (!continues) {
            if (!Blank(pending)) code.push_back(Trimmed(pending));
            pending.clear();
        }
    };
    for (const std::string& line : Lines(markdown)) {
        // Tested before the indentation and on the trimmed line, so a fence inside a list item
        // opens a block as well.
        if (Fence(line)) {
            fenced = !fenced;
            previousBlank = false;
            continue;
        }
        if (fenced) {
            add(line);
            continue;
        }
        if (Blank(line)) {
            previousBlank = true;
            continue;
        }
        // An indented line is code only after a blank line or after other indented code; directly
        // below a paragraph it continues the paragraph. Blank lines leave inIndented set, so a
        // block may contain gaps.
        if (Indented(line) && !inList && (previousBlank || inIndented)) {
            inIndented = true;
            add(line);
            previousBlank = false;
            continue;
        }
        inIndented = false;
        // Only an unindented line can start or end a list, so the indented paragraphs of an item
        // stay out of the code even after blank lines.
        if (!Indented(line)) inList = ListItem(line);
        previousBlank = false;
    }
    // A backslash on the last code line leaves its text pending, and it would be lost without
    // this.
    if (!pending.empty()) code.push_back(Trimmed(pending));
    return code;
}

std::vector<std::vector<std::string>> Commands(const std::string& line)
{
    // The last entry is the command being filled, so back() is valid throughout. For example, make
    // "x y" | tee log gives {make, x y} and {tee, log}.
    std::vector<std::vector<std::string>> commands(1);
    std::string word;
    // Separate from word being empty, so that a quoted empty argument still counts as a word.
    bool inWord = false;
    char quote = 0;
    auto endWord = [&] {
        if (inWord) commands.back().push_back(word);
        word.clear();
        inWord = false;
    };
    auto endCommand = [&] {
        endWord();
        if (!commands.back().empty()) commands.emplace_back();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Handled before anything else, so blanks, separators and # inside quotes are ordinary
        // characters. A backslash escapes within double quotes and stands for itself within single
        // ones.
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && i + 1 < line.size()) {
                word += line[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (c == '#' && !inWord) {
            // # starts a comment only where a word could begin; in "a#b" it is part of the word.
            break;
        } else if (c == ';' || c == '|' || c == '&') {
            endCommand();
            // A doubled separator such as && or || is consumed as one.
            if (i + 1 < line.size() && line[i + 1] == c) ++i;
        } else if (c == ' ' || c == '\t') {
            endWord();
        } else {
            word += c;
            inWord = true;
        }
    }
    endCommand();
    // endCommand opens a fresh entry after each finished command, so an empty one is left at the
    // end. For a blank line it is the only one, and the result is empty.
    if (commands.back().empty()) commands.pop_back();
    return commands;
}

std::vector<std::string> Problems(const std::string& markdown, const Tree& tree)
{
    Report report;
    for (const std::string& line : CodeLines(markdown))
        for (const std::vector<std::string>& command : Commands(line)) CheckCommand(command, tree, report);

    // The path ends at the first blank or closing bracket, so an optional title after it is left
    // out.
    static const std::regex image(R"(!\[[^\]]*\]\(\s*([^)\s]+))");
    // The raw string needs its own delimiter because the pattern contains a closing bracket
    // followed by a quote, which would end a plain one.
    static const std::regex img(R"rx(<img[^>]*\bsrc\s*=\s*"([^"]+)")rx");
    for (const std::regex* re : {&image, &img}) {
        for (std::sregex_iterator it(markdown.begin(), markdown.end(), *re), end; it != end; ++it) {
            const std::string path = (*it)[1];
            // An address with a scheme lies outside the tree and is not looked up.
            if (path.find("://") == std::string::npos) CheckPicture(path, tree, report);
        }
    }
    // Finds pictures that are merely mentioned in prose or code. TreePath lets through only names
    // under an existing top folder, and a picture already reported above yields the same sentence,
    // which Report drops.
    static const std::regex named(R"([A-Za-z0-9_.-][A-Za-z0-9_./-]*\.(png|svg|jpe?g)\b)", std::regex::icase);
    for (std::sregex_iterator it(markdown.begin(), markdown.end(), named), end; it != end; ++it) {
        const std::string path = it->str();
        if (TreePath(path, tree)) CheckPicture(path, tree, report);
    }
    return std::move(report).Lines();
}

} // namespace dv::readme
