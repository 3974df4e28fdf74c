/*
 * Hands each dialog class to the class registry; a further dialog needs its own line in
 * RegisterDialogs.
 */
#include "toolkit/dialogs/Dialogs.h"

#include "toolkit/ClassRegistry.h"
#include "toolkit/dialogs/JvBrowseFolder.h"
#include "toolkit/dialogs/OpenDialog.h"
#include "toolkit/dialogs/OpenPictureDialog.h"

void RegisterDialogs() {
  RegisterClass<TOpenDialog>();
  RegisterClass<TOpenPictureDialog>();
  RegisterClass<TJvBrowseFolder>();
}
