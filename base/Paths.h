#pragma once
// Path helpers. Paths are byte strings as the system gives them; the separator
// lives in one constant so another platform changes one place.
#include <string>
#include <string_view>

inline constexpr char PathDelim = '/';

// The text after the last separator (the whole path when there is none).
std::string ExtractFileName(std::string_view path);

// The text up to and including the last separator (empty when there is none).
std::string ExtractFilePath(std::string_view path);

// The text from the last "." of the file-name part to the end, dot included;
// empty when the file-name part has no ".".
std::string ExtractFileExt(std::string_view path);

// ASCII letters in upper case; every other byte unchanged.
std::string UpperCase(std::string_view text);

// The path with exactly one separator at its end.
std::string IncludeTrailingPathDelimiter(std::string_view path);

// The current directory, or an empty text when the system cannot tell it.
std::string GetCurrentDir();

// A full path, formed lexically: a relative path is joined to the current
// directory, "." and ".." steps are resolved and repeated separators count as
// one. Symbolic links are not followed. A trailing separator is kept. When the
// current directory cannot be told (it was deleted), a relative path is
// returned unchanged.
std::string ExpandFileName(std::string_view path);

// The folder of the running executable, symbolic links resolved, ending in the
// separator. Raises Exception when the system cannot tell it.
std::string ProgramFolder();
