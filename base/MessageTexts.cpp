/*
 * Builds a message in one pass over the format, copying whatever is not a placeholder unchanged.
 */
#include "base/MessageTexts.h"

std::string Format(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(format.size() + 64);
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      // Surplus arguments are ignored; another pair such as "%d" falls through and is copied as it
      // stands.
      if (format[i + 1] == 's' && next != args.end()) {
        out += *next++;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}
