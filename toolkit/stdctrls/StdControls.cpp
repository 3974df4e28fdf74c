#include "StdControls.h"

#include "BitBtn.h"
#include "Bevel.h"
#include "Button.h"
#include "ClassRegistry.h"
#include "Edit.h"
#include "Image.h"
#include "JvStaticText.h"
#include "Label.h"
#include "ListBox.h"
#include "Memo.h"
#include "Notebook.h"
#include "Page.h"
#include "Panel.h"

void RegisterStdControls() {
  RegisterClass<TPanel>("TPanel");
  RegisterClass<TJvStaticText>("TJvStaticText");
  RegisterClass<TLabel>("TLabel");
  RegisterClass<TEdit>("TEdit");
  RegisterClass<TButton>("TButton");
  RegisterClass<TBitBtn>("TBitBtn");
  RegisterClass<TListBox>("TListBox");
  RegisterClass<TMemo>("TMemo");
  RegisterClass<TImage>("TImage");
  RegisterClass<TBevel>("TBevel");
  RegisterClass<TNotebook>("TNotebook");
  RegisterClass<TPage>("TPage");
}
