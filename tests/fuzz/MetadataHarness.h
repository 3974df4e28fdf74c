#pragma once
// The metadata cleaner under fuzzing. An input is any bytes: what is not a
// JPEG, PNG or WebP picture must be refused (EInvalidGraphic, its message in
// `refusal`) by the cleaner and read as nothing to clean; a picture must be
// cleaned without an exception, and its cleaned copy must again be a picture
// of its kind (or a JPEG's start marker alone) that carries no location.
#include "tests/fuzz/FuzzVerdict.h"

TFuzzVerdict CheckMetadataBytes(const std::uint8_t* data, std::size_t size, std::string* refusal = nullptr);
