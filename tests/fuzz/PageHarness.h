#pragma once
// The page writer under fuzzing. An input is read as
//   byte 0       the page number n (0 to 3)
//   byte 1       how many pages follow page n (0 to 2)
//   bytes 2, 3   the lengths of the title and the author (taken from what is left)
//   the rest     title, author, then the picture's name
// A sound page is plain ASCII, holds 9 lines on page 0 and 10 on the others,
// each ended by CR LF, and gives back exactly the title, the author and the
// picture name when its references and escapes are read the way a browser
// reads them.
#include "tests/fuzz/FuzzVerdict.h"

TFuzzVerdict CheckPageBytes(const std::uint8_t* data, std::size_t size);
