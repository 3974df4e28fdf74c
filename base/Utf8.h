#pragma once
// UTF-8 as the program writes it: one code point appended as its bytes.
#include <cstdint>
#include <string>

// Appends the code point (at most 0x10FFFF) in one to four bytes.
void AppendUtf8(std::string& out, std::uint32_t code);
