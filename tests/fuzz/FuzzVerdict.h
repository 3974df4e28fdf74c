#pragma once
// What a fuzz check says about one input: empty when the code under test
// handled it soundly, otherwise a description of what went wrong. The fuzz
// targets abort on a non-empty verdict so that libFuzzer keeps the input; the
// replay tests of the ordinary build assert that it is empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using TFuzzVerdict = std::string;

// True when the message is the format with each "%s" filled by some non-empty text.
bool MatchesMessageFormat(std::string_view message, std::string_view format);

// Names the exception in flight (to be called inside a catch block).
std::string DescribeCurrentException();

// For the fuzz targets: prints the finding and aborts, so libFuzzer stores the input.
void AbortOnFinding(const TFuzzVerdict& verdict);
