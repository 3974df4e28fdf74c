#pragma once
// A static text that here serves as a frame: it draws its bevels (with
// BevelKind bkTile an outer and an inner one-pixel edge on all four sides)
// and its caption, and, when Transparent, nothing else, so its parent shows
// through. It holds child controls inside the bevels and takes no focus.
#include <QImage>
#include <memory>
#include "toolkit/Canvas.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/WinControl.h"
#include "toolkit/stdctrls/ClientArea.h"
#include "toolkit/stdctrls/Edges.h"

enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };

class TJvStaticText : public TWinControl {
  VELUMBRA_PUBLISHED_CLASS(TJvStaticText)

public:
  explicit TJvStaticText(TComponent* AOwner);
  ~TJvStaticText() override;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  // Hot tracking (a different font while the pointer is over the text) is
  // kept as a setting only: this frame has no text to track.
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool value) { FHotTrack = value; }

  TRect ClientRect() const override;
  QWidget* ClientWidget() const override { return FClientArea.Widget(); }
  const QImage* PaintedImage() const override { return &FBuffer.Image(); }
  TCanvas* Canvas() { return FCanvas.get(); }

protected:
  void WndProc(TMessage& message) override;
  void PaintControl(bool erase) override;
  QWidget* CreateWidget(QWidget* parentWidget) override;
  void ApplyBoundsToWidget() override;
  void Loaded() override;

private:
  // The width of the bevels on each side.
  int EdgeSize() const;
  unsigned EdgeFlags() const;
  void FrameChanged();
  void AdjustBounds();
  void PaintBackground();
  void PaintBevels(TRect& rect);
  void PaintCaption(TRect rect);

  bool FAutoSize = true;
  TBevelKind FBevelKind = bkNone;
  TBevelCut FBevelInner = bvRaised;
  TBevelCut FBevelOuter = bvLowered;
  bool FTransparent = false;
  bool FHotTrack = false;
  TPaintBuffer FBuffer{QImage::Format_ARGB32_Premultiplied};
  std::unique_ptr<TCanvas> FCanvas;
  TClientArea FClientArea;
};
