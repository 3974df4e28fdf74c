#pragma once
// A push button with a picture left of its caption. A stock kind sets the
// picture, the default and cancel roles and the modal result: bkOK is the
// window's default button with a green check mark and the result mrOk,
// bkCancel the cancel button with a red cross and mrCancel. A caption read
// from a layout stays; a kind chosen later brings its own caption.
#include <QImage>
#include "toolkit/stdctrls/Button.h"

enum TBitBtnKind { bkCustom, bkOK, bkCancel };

class TBitBtn : public TButton {
  VELUMBRA_PUBLISHED_CLASS(TBitBtn)

public:
  explicit TBitBtn(TComponent* AOwner);

  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind value);
  // The space between the picture and the caption.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value);
  // The picture of the kind (null for bkCustom).
  const QImage& Glyph() const { return FGlyph; }
  // Where the picture lands in the button (the layout of the content).
  TRect GlyphRect() const;

protected:
  void PaintContent(const TRect& face, bool down) override;

private:
  TRect ContentLayout(const TRect& face, TRect& textRect) const;
  void PaintGlyph(int x, int y);

  TBitBtnKind FKind = bkCustom;
  int FSpacing = 4;
  QImage FGlyph;
};

// The stock pictures, drawn from rows of pixels (transparent where '.').
QImage StockGlyph(TBitBtnKind kind);
