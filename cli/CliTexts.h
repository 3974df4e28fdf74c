/*
 * Holds the wording the command line tool shows, as views of string literals that need no set-up
 * at run time. The parser in cli/CommandLine.cpp turns a broken rule into one of the usage
 * messages and keeps it as the result's UsageError; TProgressLine fills in the running counts and
 * the summaries. A %s stands for a string even where a number goes in, so both pass numbers
 * through std::to_string first. Values are matched to the %s by position, so adding, dropping or
 * reordering one means changing the callers too.
 */
#pragma once
// The texts of velumbra-album: its usage line, its help and its messages.
#include <string_view>

#include "base/MessageTexts.h"

namespace MessageTexts {
// Nested brackets show dependence: --thumb-size sits inside --index, and --quality inside
// --max-size, as the parser's OptionNeeds table demands. The braces hold a choice, pictures or a
// tree, because the parser refuses both together.
inline constexpr std::string_view SCliUsageLine =
    "Usage: velumbra-album --output FOLDER [--title TEXT] [--author TEXT] [--from LIST] [--null]\n"
    "                      [--index [--thumb-size N]] [--max-size N [--quality Q] [--keep-metadata]]\n"
    "                      [--theme classic|modern] [--sort none|name|date] [--jobs N] [--strict]\n"
    "                      [--dry-run] [--clean] [--adopt] [--verbose] { [--] PICTURE... | --tree SOURCE }";
// Nothing ties these words to the parser's tables, so a changed range or dependence has to be
// edited here as well: --jobs and --quality, for example, state the limits 1 to 1024 and 1 to 100
// that NumberOptions enforces. The last lines give the status of a stopped run as a sum: SIGINT is
// signal 2, so it ends with 130.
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
    "  --index          also write index.html, a page of thumbnails linked to the\n"
    "                   pages, with a thumbnail of each picture in FOLDER/thumbs/\n"
    "  --thumb-size N   the thumbnails fit in N x N pixels, 32 to 1024 (default 240)\n"
    "  --max-size N     a JPEG photo larger than N pixels on its long side goes in as\n"
    "                   a web copy of that size, upright; N from 32 to 65500. The\n"
    "                   album is then made for publishing: no picture in it keeps\n"
    "                   its GPS position, serial numbers or embedded thumbnail (a\n"
    "                   JPEG, PNG or WebP picture that has them goes in with its\n"
    "                   metadata rewritten, its pixels untouched); others are\n"
    "                   copied byte for byte\n"
    "  --quality Q      the web copies' JPEG quality, 1 to 100 (default 85)\n"
    "  --keep-metadata  the pictures keep all their metadata, their location too\n"
    "  --theme T        the pages' design: classic (the default), or modern: pages\n"
    "                   that fit any screen, with the caption, date and camera of\n"
    "                   each picture (or the text of IMG_1.txt beside IMG_1.jpg),\n"
    "                   links to the neighbours and the index, arrow keys and\n"
    "                   swipes, light and dark; implies --index, admits\n"
    "                   --thumb-size and --keep-metadata, copies no arrows; made\n"
    "                   for publishing as with --max-size (no picture in it keeps\n"
    "                   its location unless --keep-metadata), it leaves out, with\n"
    "                   a warning, a file that is no picture by its first bytes\n"
    "  --sort S         the order of the pictures: none (as given, the default),\n"
    "                   name (natural order, img2 before img10) or date (when each\n"
    "                   was taken, from its EXIF date or else its modification\n"
    "                   time; the default with --tree)\n"
    "  --tree SOURCE    instead of PICTUREs, one album for each folder of SOURCE\n"
    "                   that holds pictures, at the same place under FOLDER; each\n"
    "                   index shows its sub-albums first and every page a trail\n"
    "                   back up; implies --theme modern and --sort date\n"
    "  --jobs N         make at most N files at once, 1 to 1024 (default: one for\n"
    "                   each core); they take their names one after another all\n"
    "                   the same, in the order of the run\n"
    "  --strict         a damaged picture stops the run; without it, a JPEG that is\n"
    "                   cut short or corrupt gets its thumbnail and web copy from\n"
    "                   what can be read, a picture that cannot be read at all is\n"
    "                   copied as it is, and each is named in a warning and again\n"
    "                   at the end\n"
    "  --dry-run        write nothing: check what can be checked and list what the\n"
    "                   run would do with each file\n"
    "  --clean          afterwards remove the pages an earlier album left beyond the\n"
    "                   new last page, and the thumbnails and index it no longer\n"
    "                   has; copies no page shows any more are listed\n"
    "  --adopt          the album's record is missing (an upload or a copy that left\n"
    "                   out hidden files): take FOLDER's own pages and the copies\n"
    "                   they show as the album's for this run, which writes a new\n"
    "                   record\n"
    "  --verbose        list each file as it is done\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "The album keeps a record of the files it wrote (.velumbra-record in FOLDER);\n"
    "every other file of the folder is left alone: a picture whose name is taken\n"
    "gets \"name (2).ext\", and a page or arrow name that is taken stops the run\n"
    "before anything is written. The record knows the album's files by their\n"
    "content too, so backups, copies and moves keep the album re-runnable. A copy\n"
    "of a picture that has not changed since it was copied is kept as it is, and\n"
    "a page whose text is unchanged is not written again.\n"
    "\n"
    "Exit status: 0 when the album was written, 1 when it failed (the message says\n"
    "why; files written before the failure stay), 2 for a usage error, 128 + the\n"
    "signal when stopped by SIGINT, SIGTERM, SIGHUP or SIGPIPE.\n";
inline constexpr std::string_view SCliTryHelp = "Try \"velumbra-album --help\" for more information.";
// Set only after all arguments are read without an error, --help or --version, so "--help" on its
// own does not ask for a folder.
inline constexpr std::string_view SCliMissingOutput = "the album folder is missing (--output FOLDER)";
// Takes the whole argument, value included: the shortened "--out=x" gives "unknown option
// --out=x", since names must be written in full. A flag with a value, such as "--index=3", and
// joined letters, such as "-0v", end here too.
inline constexpr std::string_view SCliUnknownOption = "unknown option %s";
// Takes just the name before "=". It also serves an empty value for --output and --tree, so
// "--output=" gives "option --output needs a value", while an empty --title is accepted.
inline constexpr std::string_view SCliMissingValue = "option %s needs a value";
// Meant for options with a value, except --from, whose lists add up. A repeated flag such as
// --verbose just sets the same field again and raises nothing.
inline constexpr std::string_view SCliRepeatedOption = "option %s is given more than once";
// The values are the name, the lowest, the highest and the text as typed: "--jobs 0" gives "option
// --jobs takes a whole number from 1 to 1024, not 0". Signs, spaces and more than nine digits are
// refused with the same words.
inline constexpr std::string_view SCliNumberRange = "option %s takes a whole number from %s to %s, not %s";
// Theme names are compared letter for letter, so "Modern" with a capital is refused and quoted
// back.
inline constexpr std::string_view SCliThemeValue = "option %s takes classic or modern, not \"%s\".";
inline constexpr std::string_view SCliSortValue = "option %s takes none, name or date, not \"%s\".";
// Names the first picture only, however many were given. The parser tests this before the lists,
// so with both present it is the message that shows.
inline constexpr std::string_view SCliTreeAndPictures = "--tree takes its pictures from its folder, not %s";
inline constexpr std::string_view SCliTreeAndLists = "--tree takes its pictures from its folder, not from --from";
inline constexpr std::string_view SCliNoTree = "the tree %s is not a folder";
inline constexpr std::string_view SCliTreeIsOutput = "the album folder %s is the tree's source itself";
// After the folder come the albums, the pictures and the skipped files, in that order.
inline constexpr std::string_view SCliTreeSummary =
    "Albums written to %s: %s albums, %s pictures, %s other files skipped";
// Brings its own "warning: ", so wrapping it in SCliWarning would print the word twice.
inline constexpr std::string_view SCliTreeWarning = "warning: %s cannot be read: %s";
inline constexpr std::string_view SCliTreeAlbum = "album %s: %s pictures";
inline constexpr std::string_view SCliGoneAlbumGoes = "removing the album %s: its folder is gone from the tree";
// A forecast where the text above reports a removal; both take the album alone, so they can stand
// in for each other.
inline constexpr std::string_view SCliGoneAlbumWouldGo = "would remove the album %s: its folder is gone from the tree";
// The second value says what keeps the album in place. The "warning: " is already part of the text
// here too.
inline constexpr std::string_view SCliGoneAlbumStays =
    "warning: the album %s stays: its folder is gone from the tree, but it holds what is not the album's: %s";
// The dependent option comes first: "option --quality works only with --max-size". The modern
// theme does not excuse --quality, though it does excuse --thumb-size and --keep-metadata.
inline constexpr std::string_view SCliOptionNeeds = "option %s works only with %s";
// This text and the next two are redrawn in place by TProgressLine, which clears a single terminal
// line, so they must hold no line break. The values are the files done and the total.
inline constexpr std::string_view SCliCopying = "Copying pictures: %s of %s";
inline constexpr std::string_view SCliWriting = "Writing pages: %s of %s";
inline constexpr std::string_view SCliThumbnails = "Making thumbnails: %s of %s";
inline constexpr std::string_view SCliNulInList = "%s holds a NUL byte; read NUL-separated lists with --null";
// Takes the list and the reason. The read error ReadPictureList raises does not name its list, so
// the name has to come from here.
inline constexpr std::string_view SCliReadingList = "reading %s: %s";
// Source first, target second, as in the other copy and thumbnail lines below; swapped values
// would still read as a sensible sentence.
inline constexpr std::string_view SCliCopyingFile = "copying %s to %s";
inline constexpr std::string_view SCliWebCopyFile = "making a web copy of %s as %s";
inline constexpr std::string_view SCliCleanCopyFile = "copying %s without its location to %s";
// Starts with "; " because it continues another sentence. TProgressLine::Finish likewise puts
// nothing between its summary and the text added to it.
inline constexpr std::string_view SCliLocations = "; %s published pictures carry a location";
inline constexpr std::string_view SCliThumbnailFile = "making a thumbnail of %s as %s";
inline constexpr std::string_view SCliFolderFile = "making the folder %s";
inline constexpr std::string_view SCliWritingFile = "writing %s";
inline constexpr std::string_view SCliRemovingFile = "removing %s";
inline constexpr std::string_view SCliStaleCopy = "no page shows %s any more; it is left in place";
inline constexpr std::string_view SCliWarning = "warning: %s";
// Takes the picture and what is wrong with it. This wording is for a picture that can be read in
// part, the next for one that goes in without a thumbnail.
inline constexpr std::string_view SCliDamagedShown = "%s: %s; it is shown as far as it can be read";
inline constexpr std::string_view SCliDamagedCopied = "%s: %s; it is copied as it is, without a thumbnail";
inline constexpr std::string_view SCliDamagedList = "%s damaged pictures (--strict stops at them):";
// The count is written into the text to get the singular right, so unlike the plural above this
// takes no value.
inline constexpr std::string_view SCliDamagedOne = "1 damaged picture (--strict stops at it):";
inline constexpr std::string_view SCliTooLargeCopied = "%s: %s; it is copied as it is, without a thumbnail";
inline constexpr std::string_view SCliTooLargeList =
    "%s pictures too large to decode in memory (--strict stops at them):";
inline constexpr std::string_view SCliTooLargeOne = "1 picture too large to decode in memory (--strict stops at it):";
// Takes the file already there, the picture, and the name it gets instead, such as "photo (2).jpg"
// when photo.jpg is taken.
inline constexpr std::string_view SCliNameTaken = "%s was not written by this album and stays; %s goes in as %s";
inline constexpr std::string_view SCliWebCopyNameTaken =
    "%s was not written by this album and stays; the web copy of %s goes in as %s";
inline constexpr std::string_view SCliNoFolder = "the album folder %s does not exist";
inline constexpr std::string_view SCliNotAFolder = "the album folder %s is not a folder";
inline constexpr std::string_view SCliOutputError = "write error: %s";
inline constexpr std::string_view SCliSummary = "Album written to %s: %s pictures copied, %s pages";
// The thumbnails stand between the pictures and the pages, so the values are not those of
// SCliSummary with one appended.
inline constexpr std::string_view SCliSummaryWithIndex =
    "Album written to %s: %s pictures copied, %s thumbnails, %s pages and the index";
}  // namespace MessageTexts
