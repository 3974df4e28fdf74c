#pragma once
// The view of a list box: every mouse and key action of the user is framed
// for the list box, which raises OnClick afterwards when the action changed
// something. The letters typed within the keyboard interval add up to one
// prefix for the list's type-ahead.
#include <QElapsedTimer>
#include <QListView>
#include <QString>

class TListBoxActions;

class TListBoxView : public QListView {
public:
  TListBoxView(TListBoxActions* listBox, QWidget* parent);
  // The list box is going away: no more actions reach it.
  void Detach() { FListBox = nullptr; }
  // The width of the border drawn around the rows (ControlBorderSize).
  void SetBorder(int size);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyboardSearch(const QString& search) override;
  bool event(QEvent* event) override;

private:
  template <class F>
  void Framed(F action);

  TListBoxActions* FListBox;
  int FBorder = 0;
  QString FTyped;
  QElapsedTimer FTyping;
};
