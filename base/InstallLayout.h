#pragma once
// Where the programs find their files, told from the folder they run in.
//
//   what                   build tree (or a copied program folder)   installation under PREFIX
//   the programs           the program folder                        PREFIX/lib/velumbra/
//   left.bmp, right.bmp    the program folder                        PREFIX/share/velumbra/
//   the scratch copies     the program folder if the user may        the user's cache folder,
//                          write it, else the user's cache folder    always (ui/ScratchFolder.h)
//
// An installation keeps the data that is the same on every machine in the
// shared data folder, and nothing of the user's ever lands in a folder of
// the installation, whoever runs the program (root included).
#include <string>

// True when the program folder (ending in "/") is the program folder of an
// installation: its path ends in "/lib/velumbra/".
bool IsInstalledProgramFolder(const std::string& programFolder);

// The folder that holds the arrows left.bmp and right.bmp, ending in "/":
// PREFIX/share/velumbra/ for an installation's program folder, the program
// folder itself otherwise.
std::string ArrowFolder(const std::string& programFolder);
