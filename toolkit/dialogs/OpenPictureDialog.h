#pragma once
// The open dialog for pictures: the open dialog with a preview pane beside
// the file list that shows the highlighted file (TPicturePreviewPane).
#include "OpenDialog.h"

class TOpenPictureDialog : public TOpenDialog {
public:
  explicit TOpenPictureDialog(TComponent* AOwner);

  std::string ClassName() const override { return "TOpenPictureDialog"; }
  static const TPropertyTable& ClassProperties();
  const TPropertyTable& PropertyTable() const override { return ClassProperties(); }

protected:
  void CustomizeDialog(QFileDialog& dialog) override;
};
