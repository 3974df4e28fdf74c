#pragma once
// Text for the terminal. A file name may hold any byte but "/" and NUL, and
// control characters in it (an escape sequence, a carriage return, a C1
// control such as U+009B, which some terminals take for ESC [) would act on
// the terminal instead of showing; bytes that are not UTF-8 show as garbage.
// They are shown as C escapes, as `ls --quoting-style=escape` does: "\n",
// "\t", "\033", a backslash as "\\", and each byte of a C1 control or of text
// that is not valid UTF-8 in octal ("\302\233", "\377").
#include <string>
#include <string_view>

std::string EscapeControls(std::string_view text);
