#pragma once
// The album wizard: three pages walked forward only. Page 1 takes the title
// and the author, page 2 the photo list, page 3 the album folder (the caption
// of Button5) and "Create", which writes the album from these fields with
// the memo's lines as the page buffer. Closing the wizard only hides it, so
// everything in it stays for the next opening, and restores the main window.
#include "toolkit/Form.h"
#include "toolkit/dialogs/JvBrowseFolder.h"
#include "toolkit/dialogs/OpenPictureDialog.h"
#include "toolkit/stdctrls/Bevel.h"
#include "toolkit/stdctrls/BitBtn.h"
#include "toolkit/stdctrls/Button.h"
#include "toolkit/stdctrls/Edit.h"
#include "toolkit/stdctrls/Image.h"
#include "toolkit/stdctrls/Label.h"
#include "toolkit/stdctrls/ListBox.h"
#include "toolkit/stdctrls/Memo.h"
#include "toolkit/stdctrls/Notebook.h"
#include "toolkit/stdctrls/Panel.h"

class TForm2 : public TForm {
  VELUMBRA_CLASS_NAME(TForm2)

public:
  explicit TForm2(TComponent* AOwner);

  TNotebook* Notebook1 = nullptr;
  TImage* Image1 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TPanel* Panel1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TButton* Button2 = nullptr;
  TOpenPictureDialog* OpenPictureDialog1 = nullptr;
  TImage* Image2 = nullptr;
  TBevel* Bevel1 = nullptr;
  TButton* Button3 = nullptr;
  TButton* Button4 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TButton* Button5 = nullptr;
  TJvBrowseFolder* JvBrowseFolder1 = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TMemo* Memo1 = nullptr;
  TLabel* Label8 = nullptr;
  TEdit* Edit2 = nullptr;

  void Button2Click(TObject* Sender);
  void ListBox1Click(TObject* Sender);
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Button3Click(TObject* Sender);
  void Button5Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button4Click(TObject* Sender);
};

extern TForm2* Form2;

// The unit's initialisation: registers the JPEG decoder for "jpg".
void Unit2Initialization();
