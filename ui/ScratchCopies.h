#pragma once
// The preview's scratch copies are copies of the user's pictures, so they
// live no longer than the program. Every copy the wizard writes is noted
// here, and RemoveScratchCopies works the notes off when the program ends:
// at Exit, at exit() (Qt ends so when its display goes away), and on SIGTERM,
// SIGHUP (the session closed) and SIGINT.
//
// Only what this run wrote goes. A noted copy is removed only while its name
// still holds the file written (same device, inode and change time), so
// whatever was put at the name since stays; the user's store folder goes only
// when this run made it and it is empty.
#include <string>

// Notes the scratch copy just written as folder + name (folder ends in "/").
// A copy of the same name noted in another folder before is removed now.
void NoteScratchCopy(const std::string& folder, const std::string& name);

// Notes that this run made the folder (no "/" at its end).
void NoteScratchStore(const std::string& folder);

// Removes every noted copy, then the noted store when it is empty, and forgets
// them. Calls only what a signal handler may call.
void RemoveScratchCopies();

// Makes the end of the program remove the scratch copies: at exit(), and on
// SIGTERM, SIGHUP and SIGINT, which then end the program as they would have.
// A signal the program was started with ignored (nohup) stays ignored.
void RemoveScratchCopiesAtEnd();
