#pragma once
// A control without a window of its own in the design's sense: it takes no
// focus and holds no children (labels, bevels, pictures). It draws itself on
// Canvas, a transparent image over its parent at its widget's device pixel
// ratio, and its widget stays below the windowed siblings.
#include <QImage>
#include <memory>
#include "toolkit/Canvas.h"
#include "toolkit/Control.h"
#include "toolkit/PaintBuffer.h"

class TGraphicControl : public TControl {
  VELUMBRA_CLASS_NAME(TGraphicControl)

public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  TCanvas* Canvas() { return FCanvas.get(); }
  const QImage* PaintedImage() const override { return &FBuffer.Image(); }

protected:
  virtual void Paint() {}
  void PaintControl(bool erase) override;
  void WidgetCreated() override;

private:
  TPaintBuffer FBuffer{QImage::Format_ARGB32_Premultiplied};
  std::unique_ptr<TCanvas> FCanvas;
};
