#pragma once
// What the dialogs share: the window a dialog is modal to, file names between
// the program's bytes and Qt's strings, placing a dialog on the screen, and
// keeping Qt's dialogs away from settings files.
#include <QString>
#include <string>
#include <string_view>

class QWidget;
class TComponent;

// The window of the first windowed control among the component's owners
// (normally the form that owns the dialog), or nullptr.
QWidget* OwnerWindow(const TComponent* component);

// File names are the bytes the system gives; Qt's own codec for file names
// converts them both ways without loss.
QString ToQPath(std::string_view path);
std::string FromQPath(const QString& path);

// Moves the window, without resizing it, so that its frame is centred on the
// available geometry (the work area) of the screen it belongs to, now and
// again each time it is shown.
void CenterOnScreen(QWidget& window);

// Qt's file dialog reads its history, last folder, view mode and side bar
// from the user's settings ("QtProject.conf") when it is made and writes
// them back when it goes, Cancel included. The program keeps no settings:
// from the first call on, settings that Qt keeps by organisation and
// application name (the dialog's among them) are looked for below
// "/dev/null", where no file can be found or made, for the user and the
// system alike. Called by every dialog before it makes its Qt dialog.
void KeepNoSettings();
