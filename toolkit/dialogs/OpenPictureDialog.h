#pragma once
// The open dialog for pictures: the open dialog with a preview pane beside
// the file list that shows the highlighted file (TPicturePreviewPane).
#include "toolkit/dialogs/OpenDialog.h"

class TOpenPictureDialog : public TOpenDialog {
  VELUMBRA_CLASS_NAME(TOpenPictureDialog)

public:
  explicit TOpenPictureDialog(TComponent* AOwner);

protected:
  void CustomizeDialog(QFileDialog& dialog) override;
};
