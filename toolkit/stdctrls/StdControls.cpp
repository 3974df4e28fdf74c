/*
 * Enters the control classes in the class registry. A control added to this set needs its header
 * and a line here before a layout can name it.
 */
#include "toolkit/stdctrls/StdControls.h"

#include "toolkit/ClassRegistry.h"
#include "toolkit/stdctrls/Bevel.h"
#include "toolkit/stdctrls/BitBtn.h"
#include "toolkit/stdctrls/Button.h"
#include "toolkit/stdctrls/Edit.h"
#include "toolkit/stdctrls/Image.h"
#include "toolkit/stdctrls/JvStaticText.h"
#include "toolkit/stdctrls/Label.h"
#include "toolkit/stdctrls/ListBox.h"
#include "toolkit/stdctrls/Memo.h"
#include "toolkit/stdctrls/Notebook.h"
#include "toolkit/stdctrls/Page.h"
#include "toolkit/stdctrls/Panel.h"

// InitializeUnits calls this ahead of CreateForms, because the forms load their layouts in their
// constructors.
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
