#pragma once
// The message texts of base: files, streams and string lists, which every
// layer that reads or writes files raises as well. Each layer keeps its own
// texts in a table like this one, in the namespace MessageTexts (album/,
// cli/, toolkit/, toolkit/graphics/, ui/): code raises with these formats and
// never spells a message itself, so every text can be found and changed in
// its layer's table.
#include <string>
#include <string_view>

namespace MessageTexts {
// Files and streams (base, and every layer that reads or writes files).
inline constexpr std::string_view SFOpenError = "Cannot open file %s";
inline constexpr std::string_view SFCreateError = "Cannot create file %s";
// The file comes first, then the reason: TStrings::SaveToFolder passes the expanded path and the
// system's description of the error. The quotes show where a path with spaces ends.
inline constexpr std::string_view SFCreateErrorEx = "Cannot create file \"%s\". %s";
inline constexpr std::string_view SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr std::string_view SFRemoveError = "Cannot remove file \"%s\". %s";
// WriteAll raises this knowing only a descriptor, so there is no file name to put in.
inline constexpr std::string_view SWriteError = "Stream write error";
// Covers a failed read and also, in THandleStream::ReadBuffer, a file that ends before all the
// requested bytes have arrived.
inline constexpr std::string_view SReadError = "Stream read error";
// ProgramFolder fills in the system's reason for a failed readlink.
inline constexpr std::string_view SProgramFolderError = "Cannot find the program's own folder. %s";

// A run stopped by a signal (base/StopRequest.h).
inline constexpr std::string_view SStopped = "Stopped (%s)";

// String lists (base).
inline constexpr std::string_view SListIndexError = "List index out of bounds (%s)";
inline constexpr std::string_view SInsertLineError = "Unable to insert a line";
}  // namespace MessageTexts

// Fills each "%s" of the format with the next argument, in order; "%%" gives
// one "%". Missing arguments leave the "%s" as it is. Arguments are taken
// byte for byte, so a path with "%" in it cannot disturb the format.
std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
