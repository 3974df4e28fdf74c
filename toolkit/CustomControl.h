#pragma once
// A windowed control that draws itself: Paint draws on Canvas, an image of the
// control's size that its widget shows. The image can be read back, so a
// control's look can be tested without a display.
#include <QImage>
#include <memory>
#include "toolkit/Canvas.h"
#include "toolkit/WinControl.h"

class TCustomControl : public TWinControl {
  VELUMBRA_CLASS_NAME(TCustomControl)

public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  TCanvas* Canvas() { return FCanvas.get(); }
  const QImage* PaintedImage() const override { return &FImage; }

protected:
  virtual void Paint() {}
  void PaintControl(bool erase) override;

private:
  QImage FImage;
  std::unique_ptr<TCanvas> FCanvas;
};
