/*
 * Takes paths apart and puts them together as plain text, asking the system only for the current
 * directory and the program's own location. ExpandFileName does the longest job: it makes the path
 * absolute, cuts it into steps, drops or resolves the dot steps and joins the rest again. No state
 * is kept between calls.
 */
#include "base/Paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"
#include "base/MessageTexts.h"

std::string ExtractFileName(std::string_view path) {
  const auto delim = path.rfind(PathDelim);
  return std::string(delim == std::string_view::npos ? path : path.substr(delim + 1));
}

std::string ExtractFilePath(std::string_view path) {
  const auto delim = path.rfind(PathDelim);
  return delim == std::string_view::npos ? std::string() : std::string(path.substr(0, delim + 1));
}

std::string ExtractFileExt(std::string_view path) {
  // Only the name part is searched, so "/a.b/c" has no extension, while ".profile" is one as a
  // whole.
  const std::string name = ExtractFileName(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string result(path);
  // An empty path becomes the root, "/".
  if (result.empty() || result.back() != PathDelim) result += PathDelim;
  return result;
}

std::string GetCurrentDir() {
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    // ERANGE alone means the buffer was too small; another error would not go away with a larger
    // one.
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

namespace {

std::vector<std::string_view> SplitSteps(std::string_view path) {
  std::vector<std::string_view> steps;
  std::size_t start = 0;
  // With <= a trailing separator still yields its last, empty step: "/a/" gives "", "a", "". The
  // start then passes the size and the loop ends.
  while (start <= path.size()) {
    auto end = path.find(PathDelim, start);
    if (end == std::string_view::npos) end = path.size();
    steps.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return steps;
}

std::vector<std::string_view> ResolveSteps(const std::vector<std::string_view>& steps) {
  std::vector<std::string_view> resolved;
  for (const auto step : steps) {
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // At the root ".." has nothing to remove and is dropped, so "/../a" becomes "/a".
      if (!resolved.empty()) resolved.pop_back();
      continue;
    }
    resolved.push_back(step);
  }
  return resolved;
}

}  // namespace

std::string ExpandFileName(std::string_view path) {
  if (path.empty()) return std::string();
  std::string absolute;
  if (path.front() != PathDelim) {
    // With the current folder gone there is nothing to join a relative path
    // to; it stays relative rather than being taken from the root.
    const std::string current = GetCurrentDir();
    if (current.empty()) return std::string(path);
    absolute = IncludeTrailingPathDelimiter(current);
  }
  absolute += path;

  std::string result;
  // The steps are views into `absolute`, which must stay unchanged until they are joined.
  for (const auto step : ResolveSteps(SplitSteps(absolute))) {
    result += PathDelim;
    result += step;
  }
  // Returned before the trailing separator is looked at, or "/" would become "//".
  if (result.empty()) return std::string(1, PathDelim);
  if (path.ends_with(PathDelim)) result += PathDelim;
  return result;
}

std::string ProgramFolder() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) {
      const int error = errno;
      throw Exception(Format(MessageTexts::SProgramFolderError, {std::strerror(error)}), error);
    }
    // readlink neither ends the text with a null nor reports a cut, so a result that fills the
    // buffer may be incomplete and is read again into one twice the size.
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return ExtractFilePath(path);
    }
    path.resize(path.size() * 2);
  }
}
