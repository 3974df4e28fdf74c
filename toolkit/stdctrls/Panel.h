#pragma once
// A panel: a container drawn as a face with optional bevels and, with
// BorderStyle bsSingle, a sunken two-pixel border around its client area.
// Its children sit in the client area, inside the border.
#include "toolkit/CustomControl.h"
#include "toolkit/Form.h"
#include "toolkit/stdctrls/ClientArea.h"
#include "toolkit/stdctrls/Edges.h"

class TPanel : public TCustomControl {
  VELUMBRA_PUBLISHED_CLASS(TPanel)

public:
  explicit TPanel(TComponent* AOwner);

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

  // The area inside the border, in client coordinates.
  TRect ClientRect() const override;
  QWidget* ClientWidget() const override { return FClientArea.Widget(); }

protected:
  void Paint() override;
  QWidget* CreateWidget(QWidget* parentWidget) override;
  void ApplyBoundsToWidget() override;

private:
  int BorderSize() const { return FBorderStyle == bsSingle ? 2 : 0; }
  void FrameChanged();
  void PaintBorder(TRect& rect);
  void PaintBevels(TRect& rect);
  void PaintFace(const TRect& rect);
  void PaintCaption(TRect rect);

  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  TClientArea FClientArea;
};
