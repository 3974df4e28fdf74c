/*
 * Draws a picture owned by the control, either stretched over its box or at its own size from the
 * corner. The picture's change handler requests the repaint, so loading needs no Invalidate of its
 * own.
 */
#include "toolkit/stdctrls/Image.h"

#include "base/Exceptions.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/ToolkitTexts.h"
#include "toolkit/WinApi.h"
#include "toolkit/graphics/Bitmap.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  FPicture->SetOnChange([this] { Invalidate(); });
}

// The handler captures this control, so it is detached before the picture and the base class are
// destroyed.
TImage::~TImage() { FPicture->SetOnChange(nullptr); }

const TPropertyTable& TImage::ClassProperties() {
  static const TPropertyTable table = TPropertyTable(&TControl::ClassProperties())
                                          .Boolean("Stretch", &TImage::SetStretch)
                                          .String("Picture.ResourceName", &TImage::LoadPictureResource);
  return table;
}

void TImage::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  Invalidate();
}

void TImage::LoadPictureResource(const std::string& name) {
  QImage image = LoadBitmap(name);
  // Raised before the picture is touched, so the one shown before stays when the resource is
  // missing.
  if (image.isNull()) throw EInvalidGraphic(Format(MessageTexts::SResNotFound, {name}));
  const TBitmap bitmap(std::move(image));
  FPicture->SetGraphic(&bitmap);
}

void TImage::Paint() {
  const TGraphic* graphic = FPicture->Graphic();
  if (!graphic || graphic->Empty()) return;
  if (FStretch)
    Canvas()->StretchDraw(Rect(0, 0, Width(), Height()), *graphic);
  else
    Canvas()->Draw(0, 0, *graphic);
}
