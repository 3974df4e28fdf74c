#pragma once
// Text for the terminal. A file name may hold any byte but "/" and NUL, and
// control characters in it (an escape sequence, a carriage return) would act
// on the terminal instead of showing. They are shown as C escapes, as
// `ls --quoting-style=escape` does: "\n", "\t", "\033", and a backslash as "\\".
#include <string>
#include <string_view>

std::string EscapeControls(std::string_view text);
