#pragma once
// The main window: a small fixed launcher with the rounded buttons "New Photo
// Album" (shows the wizard and minimises this window) and "Exit" (closes this
// window, which ends the program).
#include "controls/OButton.h"
#include "toolkit/Form.h"
#include "toolkit/stdctrls/JvStaticText.h"
#include "toolkit/stdctrls/Panel.h"

class TForm1 : public TForm {
  VELUMBRA_CLASS_NAME(TForm1)

public:
  explicit TForm1(TComponent* AOwner);

  TPanel* Panel1 = nullptr;
  TJvStaticText* JvStaticText1 = nullptr;
  TOButton* OButton2 = nullptr;
  TOButton* OButton3 = nullptr;

  void OButton3Click(TObject* Sender);
  void OButton2Click(TObject* Sender);
};

extern TForm1* Form1;

// The unit's initialisation: nothing of its own.
void Unit1Initialization();
