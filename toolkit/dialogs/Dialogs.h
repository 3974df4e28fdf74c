#pragma once
// Registers the dialogs with the class registry, so layouts can name them:
// TOpenDialog, TOpenPictureDialog and TJvBrowseFolder. The program block
// calls it at start-up, before the first layout is read.
void RegisterDialogs();
