#include "ui/Unit1.h"

#include "ui/Unit2.h"

TForm1* Form1 = nullptr;

void Unit1Initialization() {}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  TPublished& published = *Published();
  published.Field("Panel1", Panel1);
  published.Field("JvStaticText1", JvStaticText1);
  published.Field("OButton2", OButton2);
  published.Field("OButton3", OButton3);
  published.Handler("OButton3Click", this, &TForm1::OButton3Click);
  published.Handler("OButton2Click", this, &TForm1::OButton2Click);
  LoadLayout(":/layouts/Unit1.layout");
}

// The wizard comes to the front as it was left; this window steps aside.
void TForm1::OButton2Click(TObject* /*Sender*/) {
  Form2->Show();
  Form1->SetWindowState(wsMinimized);
}

void TForm1::OButton3Click(TObject* /*Sender*/) { Close(); }
