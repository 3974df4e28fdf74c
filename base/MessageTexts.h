#pragma once
// The one table of message texts. Code raises with these formats and never
// spells a message itself, so every text can be found and changed here.
#include <string>
#include <string_view>

namespace MessageTexts {
// Files and streams (base, and every layer that reads or writes files).
inline constexpr std::string_view SFOpenError = "Cannot open file %s";
inline constexpr std::string_view SFCreateError = "Cannot create file %s";
inline constexpr std::string_view SFCreateErrorEx = "Cannot create file \"%s\". %s";
inline constexpr std::string_view SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr std::string_view SFRemoveError = "Cannot remove file \"%s\". %s";
inline constexpr std::string_view SWriteError = "Stream write error";
inline constexpr std::string_view SReadError = "Stream read error";
inline constexpr std::string_view SProgramFolderError = "Cannot find the program's own folder. %s";

// String lists (base).
inline constexpr std::string_view SListIndexError = "List index out of bounds (%s)";
inline constexpr std::string_view SInsertLineError = "Unable to insert a line";

// The album engine.
inline constexpr std::string_view SAlbumFolderBusy = "Another album is being written in %s";
inline constexpr std::string_view SNotTheAlbumsFile =
    "It was not written by this album, or it was changed since. Move it out of the album folder or choose "
    "another folder";
inline constexpr std::string_view SPictureChanged = "%s changed while it was copied";
inline constexpr std::string_view SRecordNotUsed = "The album record %s is not used: %s";
inline constexpr std::string_view SRecordElsewhere =
    "The album record %s was written for another folder (a copy, or a disk mounted anew); the earlier album is "
    "taken from its pages";
inline constexpr std::string_view SRecordWriteError = "Cannot write the album record %s. %s";
inline constexpr std::string_view SStopped = "Stopped (%s)";

// The picture classes (toolkit/graphics).
inline constexpr std::string_view SUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr std::string_view SInvalidBitmap = "Bitmap image is not valid";
inline constexpr std::string_view SInvalidIcon = "Icon image is not valid";
inline constexpr std::string_view SInvalidMetafile = "Metafile is not valid";
inline constexpr std::string_view SJPEGError = "JPEG error #%s";
inline constexpr std::string_view SGIFVersion = "Unknown GIF version";
inline constexpr std::string_view SGIFDecodeError = "GIF image is not valid";
inline constexpr std::string_view SInvalidImage = "Invalid image";
inline constexpr std::string_view SPictureTooLarge = "Picture is too large (%s x %s pixels)";
inline constexpr std::string_view SPictureFileTooLarge = "Picture file is too large (%s bytes)";
inline constexpr std::string_view SUnsupportedFormat = "%s pictures cannot be read here";
inline constexpr std::string_view SInvalidSGIImage = "SGI image is not valid";
inline constexpr std::string_view SInvalidAutodeskImage = "Autodesk image is not valid";
inline constexpr std::string_view SExtraGraphicLoadError = "The picture library cannot read %s";

// The thumbnailer (imaging). A damaged picture's message says what is wrong;
// the caller adds the file's name.
inline constexpr std::string_view SJPEGDamaged = "JPEG picture is damaged: %s";
inline constexpr std::string_view SJPEGWriteFailed = "Cannot write the JPEG picture: %s";
inline constexpr std::string_view SGIFDamaged = "GIF picture is damaged: %s";
inline constexpr std::string_view SPNGDamaged = "PNG picture is damaged: %s";
inline constexpr std::string_view SBMPDamaged = "BMP picture is damaged: %s";
inline constexpr std::string_view SPNGShortData = "the file ends early";
inline constexpr std::string_view SGIFNoImage = "it holds no image";
inline constexpr std::string_view SBMPBadHeader = "its header is not valid";
inline constexpr std::string_view SBMPBadDepth = "%s bits per pixel are not supported";
inline constexpr std::string_view SBMPBadCompression = "compression %s is not supported with %s bits per pixel";
inline constexpr std::string_view SBMPBadPalette = "its colour table is not valid";
inline constexpr std::string_view SBMPBadMasks = "its colour masks are not valid";
inline constexpr std::string_view SBMPShortPixels = "its pixel data ends early";
inline constexpr std::string_view SBMPBadRun = "a run of its pixel data leaves the picture";
inline constexpr std::string_view SThumbnailSizeRange = "The thumbnail size %s is outside %s to %s";
inline constexpr std::string_view SWebCopySizeRange = "The web copy size %s is outside %s to %s";
inline constexpr std::string_view SJPEGQualityRange = "The JPEG quality %s is outside 1 to 100";

// The component layer (toolkit): resources, classes, names, focus, and the
// application's reports of what no handler caught.
inline constexpr std::string_view SResNotFound = "Resource %s not found";
inline constexpr std::string_view SUnknownClass = "Class %s not found";
inline constexpr std::string_view SDuplicateName = "A component named %s already exists";
inline constexpr std::string_view SInvalidName = "'%s' is not a valid component name";
inline constexpr std::string_view SCannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr std::string_view SOutOfMemory = "Out of memory";
inline constexpr std::string_view SUnknownError = "An unknown error occurred";

// The layout reader (toolkit).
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

// The command line velumbra-album (cli).
inline constexpr std::string_view SCliUsageLine =
    "Usage: velumbra-album --output FOLDER [--title TEXT] [--author TEXT] [--from LIST] [--null]\n"
    "                      [--dry-run] [--clean] [--verbose] [--] PICTURE...";
inline constexpr std::string_view SCliHelp =
    "Writes a web photo album into FOLDER: the arrows left.bmp and right.bmp from\n"
    "the program folder, a copy of every PICTURE and one page per picture,\n"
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

// Fills each "%s" of the format with the next argument, in order; "%%" gives
// one "%". Missing arguments leave the "%s" as it is. Arguments are taken
// byte for byte, so a path with "%" in it cannot disturb the format.
std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
