#include "toolkit/dialogs/OpenPictureDialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QSplitter>

#include "toolkit/dialogs/PicturePreviewPane.h"

namespace {

// The pane goes into the splitter that holds the sidebar and the file list,
// so it stands beside the list and the user can widen it; a dialog without
// that splitter gets it as a column of its own. The dialog grows by the
// pane's width, so the list keeps the room it had.
void PlacePane(QFileDialog& dialog, TPicturePreviewPane* pane) {
  dialog.resize(dialog.width() + pane->sizeHint().width(), dialog.height());
  if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
    splitter->addWidget(pane);
    const int index = splitter->indexOf(pane);
    splitter->setCollapsible(index, false);
    splitter->setStretchFactor(index, 0);
    return;
  }
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
  }
}

}  // namespace

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

void TOpenPictureDialog::CustomizeDialog(QFileDialog& dialog) {
  TOpenDialog::CustomizeDialog(dialog);
  auto* pane = new TPicturePreviewPane(&dialog);
  PlacePane(dialog, pane);
  QObject::connect(&dialog, &QFileDialog::currentChanged, pane, &TPicturePreviewPane::ShowFile);
}
