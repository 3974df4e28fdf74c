#pragma once
// A windowed control that draws itself: Paint draws on Canvas, an image of the
// control's size at its widget's device pixel ratio that the widget shows. The
// image can be read back, so a control's look can be tested without a
// display.
#include <QImage>
#include <memory>
#include "toolkit/Canvas.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/WinControl.h"

class TCustomControl : public TWinControl {
  VELUMBRA_CLASS_NAME(TCustomControl)

public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  TCanvas* Canvas() { return FCanvas.get(); }
  const QImage* PaintedImage() const override { return &FBuffer.Image(); }

protected:
  virtual void Paint() {}
  void PaintControl(bool erase) override;

private:
  TPaintBuffer FBuffer{QImage::Format_RGB32};
  std::unique_ptr<TCanvas> FCanvas;
};
