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
    "The album keeps a record of the files it wrote (.velumbra-record in FOLDER);\n"
    "every other file of the folder is left alone: a picture whose name is taken\n"
    "gets \"name (2).ext\", and a page or arrow name that is taken stops the run\n"
    "before anything is written. A copy of a picture that has not changed since\n"
    "it was copied is kept as it is.\n"
    "\n"
    "Exit status: 0 when the album was written, 1 when it failed (the message says\n"
    "why; files written before the failure stay), 2 for a usage error, 128 + the\n"
    "signal when stopped by SIGINT, SIGTERM, SIGHUP or SIGPIPE.\n";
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
inline constexpr std::string_view SCliWarning = "warning: %s";
inline constexpr std::string_view SCliNameTaken = "%s was not written by this album and stays; %s goes in as %s";
inline constexpr std::string_view SCliNoFolder = "the album folder %s does not exist";
inline constexpr std::string_view SCliNotAFolder = "the album folder %s is not a folder";
inline constexpr std::string_view SCliOutputError = "write error: %s";
inline constexpr std::string_view SCliSummary = "Album written to %s: %s pictures copied, %s pages";
}  // namespace MessageTexts
