#pragma once
// The texts of velumbra-album: its usage line, its help and its messages.
#include <string_view>

#include "base/MessageTexts.h"

namespace MessageTexts {
inline constexpr std::string_view SCliUsageLine =
    "Usage: velumbra-album --output FOLDER [--title TEXT] [--author TEXT] [--from LIST] [--null]\n"
    "                      [--dry-run] [--clean] [--verbose] [--] PICTURE...";
inline constexpr std::string_view SCliHelp =
    "Writes a web photo album into FOLDER: the arrows left.bmp and right.bmp that\n"
    "come with Velumbra, a copy of every PICTURE and one page per picture,\n"
    "page0.html, page1.html, ... in the order given.\n"
    "\n"
    "  --output FOLDER  the album folder; it must exist\n"
    "  --title TEXT     the album's title (empty when not given)\n"
    "  --author TEXT    the author's name (empty when not given)\n"
    "  --from LIST      add the picture paths in the file LIST, one per line, after\n"
    "                   those given as arguments; \"-\" reads them from standard input\n"
    "  -0, --null       the lists' paths each end in a NUL byte (find -print0)\n"
    "  --dry-run        write nothing: check what can be checked and list what the\n"
    "                   run would do with each file\n"
    "  --clean          afterwards remove the pages an earlier album left beyond the\n"
    "                   new last page; copies no page shows any more are listed\n"
    "  --verbose        list each file as it is done\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Files of the folder that no album wrote are left alone: a picture whose name\n"
    "is taken gets \"name (2).ext\". A copy an earlier album made of the same\n"
    "picture (same size and modification time) is kept as it is.\n"
    "\n"
    "Exit status: 0 when the album was written, 1 when it failed (the message says\n"
    "why; files written before the failure stay), 2 for a usage error.\n";
inline constexpr std::string_view SCliTryHelp = "Try \"velumbra-album --help\" for more information.";
inline constexpr std::string_view SCliMissingOutput = "the album folder is missing (--output FOLDER)";
inline constexpr std::string_view SCliUnknownOption = "unknown option %s";
inline constexpr std::string_view SCliMissingValue = "option %s needs a value";
inline constexpr std::string_view SCliRepeatedOption = "option %s is given more than once";
inline constexpr std::string_view SCliCopying = "Copying pictures: %s of %s";
inline constexpr std::string_view SCliWriting = "Writing pages: %s of %s";
inline constexpr std::string_view SCliNulInList = "%s holds a NUL byte; read NUL-separated lists with --null";
inline constexpr std::string_view SCliReadingList = "reading %s: %s";
inline constexpr std::string_view SCliCopyingFile = "copying %s to %s";
inline constexpr std::string_view SCliWritingFile = "writing %s";
inline constexpr std::string_view SCliRemovingFile = "removing %s";
inline constexpr std::string_view SCliStaleCopy = "no page shows %s any more; it is left in place";
inline constexpr std::string_view SCliOutputError = "write error: %s";
inline constexpr std::string_view SCliSummary = "Album written to %s: %s pictures copied, %s pages";
}  // namespace MessageTexts
