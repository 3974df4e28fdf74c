#pragma once
// The message texts of the component layer: resources, classes, names,
// focus, the application's reports of what no handler caught, and the
// layout reader.
#include <string_view>

#include "base/MessageTexts.h"

namespace MessageTexts {
inline constexpr std::string_view SResNotFound = "Resource %s not found";
inline constexpr std::string_view SUnknownClass = "Class %s not found";
inline constexpr std::string_view SDuplicateName = "A component named %s already exists";
inline constexpr std::string_view SInvalidName = "'%s' is not a valid component name";
inline constexpr std::string_view SCannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr std::string_view SOutOfMemory = "Out of memory";
inline constexpr std::string_view SUnknownError = "An unknown error occurred";

// The layout reader.
inline constexpr std::string_view SUnknownProperty = "Property %s does not exist";
inline constexpr std::string_view SUnknownHandler = "Invalid property value: handler %s not found";
inline constexpr std::string_view SHandlerMismatch = "Invalid property value: handler %s does not fit the event";
inline constexpr std::string_view SFieldClassMismatch = "Component %s does not fit the form's field of that name";
inline constexpr std::string_view SInvalidPropertyValue = "Invalid property value %s";
inline constexpr std::string_view SLayoutSyntax = "Invalid layout: %s";
inline constexpr std::string_view SLayoutExpected = "%s expected but %s found";
inline constexpr std::string_view SLayoutAt = "Error reading %s at line %s: %s";
inline constexpr std::string_view SLayoutNoParent = "Control %s cannot be placed on %s";
inline constexpr std::string_view SLayoutEndOfText = "end of text";
inline constexpr std::string_view SLayoutIdentifier = "identifier";
inline constexpr std::string_view SLayoutValue = "property value";
inline constexpr std::string_view SLayoutNesting = "Objects nested more than %s deep";
inline constexpr std::string_view SLayoutBadNumber = "Invalid number %s";
inline constexpr std::string_view SLayoutBadString = "Unterminated string";
inline constexpr std::string_view SLayoutBadBinary = "Invalid binary data";
inline constexpr std::string_view SLayoutBadCharacter = "Invalid character %s";
}  // namespace MessageTexts
