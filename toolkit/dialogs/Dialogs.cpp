#include "Dialogs.h"

#include "ClassRegistry.h"
#include "JvBrowseFolder.h"
#include "OpenDialog.h"
#include "OpenPictureDialog.h"

void RegisterDialogs() {
  RegisterClass<TOpenDialog>();
  RegisterClass<TOpenPictureDialog>();
  RegisterClass<TJvBrowseFolder>();
}
