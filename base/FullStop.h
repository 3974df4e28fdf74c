#pragma once
// How a message is shown to the user: with a full stop appended when it is not
// empty and its last byte (as unsigned char) comes after "." in byte order, so
// "Cannot open file x" gets one and "Stream write error." or "(3)" do not.
#include <string>
#include <string_view>

std::string AddFullStop(std::string_view message);
