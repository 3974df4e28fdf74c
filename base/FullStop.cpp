/*
 * Appends to a copy, comparing the last byte unsigned so that a UTF-8 ending qualifies.
 */
#include "base/FullStop.h"

std::string AddFullStop(std::string_view message) {
  std::string shown(message);
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) shown += '.';
  return shown;
}
