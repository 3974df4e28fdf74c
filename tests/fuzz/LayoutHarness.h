#pragma once
// The stored-layout reader under fuzzing. Each input is read as a layout into
// a fresh form that knows the standard controls, the dialogs, the rounded
// button and the handler names of the program's own windows. A sound reader
// either builds the form or raises ELayoutError "Error reading <object> at
// line <n>: ..."; the form is then destroyed with everything the layout
// created. Needs a QApplication.
#include "tests/fuzz/FuzzVerdict.h"

// Registers the standard controls, the dialogs and the rounded button; call
// once before the first layout.
void PrepareLayoutFuzzing();

// refusal, when given, receives the reader's error message, or stays empty
// when the whole layout was read.
TFuzzVerdict CheckLayoutBytes(const std::uint8_t* data, std::size_t size, std::string* refusal = nullptr);
