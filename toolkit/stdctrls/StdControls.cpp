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
  RegisterClass<TPanel>();
  RegisterClass<TJvStaticText>();
  RegisterClass<TLabel>();
  RegisterClass<TEdit>();
  RegisterClass<TButton>();
  RegisterClass<TBitBtn>();
  RegisterClass<TListBox>();
  RegisterClass<TMemo>();
  RegisterClass<TImage>();
  RegisterClass<TBevel>();
  RegisterClass<TNotebook>();
  RegisterClass<TPage>();
}
