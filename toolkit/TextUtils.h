#pragma once
// Small text helpers of the layer: case-insensitive names (the layouts and
// the registry compare names without case) and the bridge between the
// program's 8-bit strings and Qt's strings.
#include <string>
#include <string_view>
#include "base/Paths.h"  // UpperCase

bool SameText(std::string_view a, std::string_view b);

class QString;
QString ToQString(std::string_view text);
std::string FromQString(const QString& text);

// The caption's accelerator: the character after its first single "&" ("&&"
// shows one "&"), in upper case; 0 when it has none.
char32_t AcceleratorOf(std::string_view caption);

// Whether the character is the caption's accelerator, ignoring case.
bool IsAccel(char32_t character, std::string_view caption);
