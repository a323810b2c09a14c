// Reads the public members of a class that take a text from its header, so
// that the sweep's table can be held against what the class declares: a
// member added later with a text parameter and no entry fails the sweep.
// The headers are ours and plain: declarations end at ";" or at the body of
// an inline definition, access changes by "public:" and "private:", and
// comments are "//" comments.

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text_sweep.h"

namespace marc::bench::sweep {
namespace {

std::string without_line_comments(const std::string& source) {
  std::string code;
  code.reserve(source.size());
  bool in_string = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (in_string) {
      code += c;
      if (c == '\\' && i + 1 < source.size()) {
        code += source[++i];
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') in_string = true;
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      code += '\n';
      continue;
    }
    code += c;
  }
  return code;
}

bool is_word_octet(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The access specifier that begins at `at` ("public", "private" or
// "protected" and a colon that is not half of "::"), or "".
std::string_view access_at(std::string_view code, std::size_t at) {
  for (const std::string_view word : {"public", "private", "protected"}) {
    if (code.substr(at, word.size()) != word) continue;
    if (at > 0 && is_word_octet(code[at - 1])) continue;
    std::size_t after = at + word.size();
    while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after])) != 0) ++after;
    if (after < code.size() && code[after] == ':' && (after + 1 >= code.size() || code[after + 1] != ':')) {
      return word;
    }
  }
  return {};
}

// The name and parameter list of a declaration that declares a function:
// the word before its first "(" that follows a word.
bool function_of(std::string_view declaration, std::string& name, std::string& parameters) {
  for (std::size_t open = declaration.find('('); open != std::string_view::npos;
       open = declaration.find('(', open + 1)) {
    std::size_t end = open;
    while (end > 0 && std::isspace(static_cast<unsigned char>(declaration[end - 1])) != 0) --end;
    std::size_t begin = end;
    while (begin > 0 && is_word_octet(declaration[begin - 1])) --begin;
    if (begin == end) continue;
    name.assign(declaration.substr(begin, end - begin));
    // The parameters run to the ")" that closes the "(".
    int depth = 0;
    for (std::size_t i = open; i < declaration.size(); ++i) {
      if (declaration[i] == '(') ++depth;
      if (declaration[i] == ')' && --depth == 0) {
        parameters.assign(declaration.substr(open + 1, i - open - 1));
        return true;
      }
    }
    return false;
  }
  return false;
}

bool takes_text(std::string_view parameters) {
  for (std::size_t at = parameters.find("std::string"); at != std::string_view::npos;
       at = parameters.find("std::string", at + 1)) {
    const std::size_t after = at + std::string_view("std::string").size();
    if (after >= parameters.size() || !is_word_octet(parameters[after]) ||
        parameters.substr(after, 5) == "_view") {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> TextMembersDeclared(const std::string& path, std::string_view class_name) {
  std::ifstream file(path);
  if (!file) return {};
  std::stringstream read;
  read << file.rdbuf();
  const std::string code = without_line_comments(read.str());
  // "class MARC_API Name {" or "class Name {".
  std::size_t at = std::string::npos;
  for (std::size_t found = code.find("class "); found != std::string::npos; found = code.find("class ", found + 1)) {
    const std::size_t name_at = code.find(class_name, found);
    const std::size_t brace = code.find('{', found);
    const std::size_t semicolon = code.find(';', found);
    if (name_at == std::string::npos || brace == std::string::npos || name_at > brace || semicolon < brace) continue;
    if (is_word_octet(code[name_at + class_name.size()])) continue;
    at = brace + 1;
    break;
  }
  if (at == std::string::npos) return {};

  std::vector<std::string> members;
  std::string_view access = "private";
  std::string declaration;
  int depth = 0;
  const auto end_declaration = [&] {
    std::string name;
    std::string parameters;
    if (access == "public" && function_of(declaration, name, parameters) && takes_text(parameters)) {
      bool seen = false;
      for (const std::string& member : members) seen = seen || member == name;
      if (!seen) members.push_back(name);
    }
    declaration.clear();
  };
  for (; at < code.size(); ++at) {
    const char c = code[at];
    if (depth == 0) {
      if (const std::string_view word = access_at(code, at); !word.empty() && declaration.find_first_not_of(" \t\r\n") == std::string::npos) {
        access = word;
        at = code.find(':', at);
        declaration.clear();
        continue;
      }
      if (c == '}') break;  // the end of the class
      if (c == ';') {
        end_declaration();
        continue;
      }
    }
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) {
      // The body of an inline definition ends its declaration.
      end_declaration();
      continue;
    }
    if (depth == 0) declaration += c;
  }
  return members;
}

}  // namespace marc::bench::sweep
