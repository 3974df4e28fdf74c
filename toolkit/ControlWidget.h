#pragma once
// The plain widget that shows a self-drawn control: its paint event puts the
// control's painted image on screen.
#include <QWidget>

class TControl;

class TControlWidget : public QWidget {
public:
  TControlWidget(TControl* control, QWidget* parent);
  void Detach() { FControl = nullptr; }
  TControl* Control() const { return FControl; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TControl* FControl;
};
