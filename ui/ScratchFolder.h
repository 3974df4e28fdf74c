#pragma once
// Where the wizard's scratch copies of pictures ("temp.jpg", "temp.bmp",
// "temp.GIF") go. A build tree's program folder keeps them when the user may
// write it. An installation's program folder never does (base/InstallLayout.h),
// whoever runs the program, root included, and neither does a folder the user
// may not write: then the copies go to a store of the user's own, as Windows
// moves an old program's writes below its read-only program folder to a
// per-user store: "$XDG_CACHE_HOME/velumbra/", by default
// "~/.cache/velumbra/". Missing folders on the way are made with mode 0700.
// The copies go again when the program ends (ui/ScratchCopies.h).
#include <string>

// The folder for the scratch copies, ending in "/". Raises EFCreateError
// naming the scratch file when the user's store cannot be used: it cannot be
// made, or what stands at its name is not a folder of the user's own (a
// symbolic link, a file, another user's folder).
std::string ScratchFolder(const std::string& programFolder, const std::string& scratchName);

// The user's store, without making it: "$XDG_CACHE_HOME/velumbra/" when that
// variable holds an absolute path, else "velumbra/" in ".cache" of the home
// folder ($HOME when absolute, else the user's entry in the password file);
// empty when the user has no home folder.
std::string UserScratchFolder();
