#pragma once
// Qt ends a program whose display it cannot open with an abort and a hint to
// reinstall it. The wizard says instead, in one line on standard error, that
// it found no display, and exits with code 1. For that, Qt's messages are held
// back while the object is armed (while the application object is made): when
// the display opened, Release hands them on as Qt would have shown them; when
// it did not, Qt's fatal message ends the program with that one line.
#include <QtGlobal>

class TDisplayStart {
public:
  TDisplayStart();
  ~TDisplayStart();
  TDisplayStart(const TDisplayStart&) = delete;
  TDisplayStart& operator=(const TDisplayStart&) = delete;

  // Hands the held messages on and stops holding; the destructor does it too.
  void Release();

private:
  QtMessageHandler FPrevious = nullptr;
};
