#pragma once
// Raised by a run that only checks an album (TAlbumRun::GiveUpOnWrite) where
// it would first change anything: a file, the record, a removal. Nothing is
// written by then, so the caller runs the album again, for real, in its turn.
class EAlbumChanged {};
