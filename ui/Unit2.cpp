#include "ui/Unit2.h"

#include <memory>

#include "album/AlbumAssembly.h"
#include "album/FileCopier.h"
#include "base/InstallLayout.h"
#include "base/Paths.h"
#include "toolkit/Application.h"
#include "toolkit/graphics/GIFImage.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/Picture.h"
#include "ui/ScratchCopies.h"
#include "ui/ScratchFolder.h"
#include "ui/Unit1.h"

TForm2* Form2 = nullptr;

namespace {

// Copies the picture to the scratch file of that name, in the program folder
// or in the user's store (ScratchFolder.h), and notes the copy so that it goes
// when the program ends (ScratchCopies.h); returns the copy's path.
std::string CopyToScratch(const std::string& picture, const std::string& name) {
  const std::string folder = ScratchFolder(ExtractFilePath(Application->ExeName()), name);
  CopyFileTo(picture, folder + name);
  NoteScratchCopy(folder, name);
  return folder + name;
}

}  // namespace

void Unit2Initialization() { TPicture::RegisterFileFormat("jpg", "JPEG IMage", &TJPEGImage::NewInstance); }

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  TPublished& published = *Published();
  published.Field("Notebook1", Notebook1);
  published.Field("Image1", Image1);
  published.Field("Label1", Label1);
  published.Field("Label2", Label2);
  published.Field("Label3", Label3);
  published.Field("Edit1", Edit1);
  published.Field("Button1", Button1);
  published.Field("Label4", Label4);
  published.Field("Label5", Label5);
  published.Field("Panel1", Panel1);
  published.Field("ListBox1", ListBox1);
  published.Field("Button2", Button2);
  published.Field("OpenPictureDialog1", OpenPictureDialog1);
  published.Field("Image2", Image2);
  published.Field("Bevel1", Bevel1);
  published.Field("Button3", Button3);
  published.Field("Button4", Button4);
  published.Field("Label6", Label6);
  published.Field("Label7", Label7);
  published.Field("Button5", Button5);
  published.Field("JvBrowseFolder1", JvBrowseFolder1);
  published.Field("BitBtn1", BitBtn1);
  published.Field("Memo1", Memo1);
  published.Field("Label8", Label8);
  published.Field("Edit2", Edit2);
  published.Handler("Button2Click", this, &TForm2::Button2Click);
  published.Handler("ListBox1Click", this, &TForm2::ListBox1Click);
  published.Handler("FormCreate", this, &TForm2::FormCreate);
  published.Handler("FormClose", this, &TForm2::FormClose);
  published.Handler("Button3Click", this, &TForm2::Button3Click);
  published.Handler("Button5Click", this, &TForm2::Button5Click);
  published.Handler("BitBtn1Click", this, &TForm2::BitBtn1Click);
  published.Handler("Button1Click", this, &TForm2::Button1Click);
  published.Handler("Button4Click", this, &TForm2::Button4Click);
  LoadLayout(":/layouts/Unit2.layout");
}

// The same two registrations as every JPEG preview makes; the newest "jpg"
// record already names TJPEGImage.
void TForm2::FormCreate(TObject* /*Sender*/) {
  TPicture::RegisterFileFormat("jpg", "JPEG IMage", &TJPEGImage::NewInstance);
  TPicture::RegisterFileFormat("JPG", "JPEG IMAGE", &TJPEGImage::NewInstance);
}

// The wizard is only hidden (the proposed action stays); the main window
// comes back to normal.
void TForm2::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) { Form1->SetWindowState(wsNormal); }

void TForm2::Button1Click(TObject* /*Sender*/) { Notebook1->SetPageIndex(Notebook1->PageIndex() + 1); }

void TForm2::Button4Click(TObject* /*Sender*/) { Notebook1->SetPageIndex(Notebook1->PageIndex() + 1); }

// "Add Photos...": the chosen files go to the end of the list in the
// dialog's order; then the first of them, whatever its kind, is copied to the
// scratch file "temp.jpg" (the new entries stay if that fails).
void TForm2::Button2Click(TObject* /*Sender*/) {
  if (!OpenPictureDialog1->Execute()) return;
  if (OpenPictureDialog1->Files().Count() > 1)
    ListBox1->Items().AddStrings(OpenPictureDialog1->Files());
  else
    ListBox1->Items().Add(OpenPictureDialog1->FileName());
  CopyToScratch(OpenPictureDialog1->FileName(), "temp.jpg");
}

// "Delete Selected Photos...": the preview keeps showing its picture, also
// when its entry is gone.
void TForm2::Button3Click(TObject* /*Sender*/) { ListBox1->DeleteSelected(); }

// The preview of the focus entry, chosen by its upper-cased extension. JPEG
// and GIF pictures are read from their scratch copy into the scratch images,
// BMP pictures from the listed file through the registry; other kinds leave
// the preview as it is. The scratch images go on every way out, also when a
// copy or a decoder fails.
void TForm2::ListBox1Click(TObject* /*Sender*/) {
  const auto jpeg = std::make_unique<TJPEGImage>();
  const auto gif = std::make_unique<TGIFImage>();
  // A list without a focus entry has nothing to preview.
  if (ListBox1->Items().Text().empty() || ListBox1->ItemIndex() < 0) return;
  const std::string path = ListBox1->Items()[ListBox1->ItemIndex()];
  const std::string ext = UpperCase(ExtractFileExt(path));
  if (ext == ".JPG" || ext == ".JPEG") {
    jpeg->LoadFromFile(CopyToScratch(path, "temp.jpg"));
    TPicture::RegisterFileFormat("jpg", "JPEG IMage", &TJPEGImage::NewInstance);
    TPicture::RegisterFileFormat("JPG", "JPEG IMAGE", &TJPEGImage::NewInstance);
    Image2->Picture().SetGraphic(jpeg.get());
  }
  if (ext == ".BMP") {
    CopyToScratch(path, "temp.bmp");
    Image2->Picture().LoadFromFile(path);
  }
  if (ext == ".GIF") {
    gif->LoadFromFile(CopyToScratch(path, "temp.GIF"));
    Image2->Picture().SetGraphic(gif.get());
  }
}

// The album folder: a confirmed folder becomes the button's caption, which
// "Create" reads; cancelling changes nothing.
void TForm2::Button5Click(TObject* /*Sender*/) {
  if (JvBrowseFolder1->Execute()) Button5->SetCaption(JvBrowseFolder1->Directory());
}

// "Create": the caret goes to the first entry (no click, so the preview
// stays), then the album is written from the fields, page by page through
// the memo's lines.
void TForm2::BitBtn1Click(TObject* /*Sender*/) {
  ListBox1->SetItemIndex(0);
  TAlbumValues values;
  values.Folder = Button5->Caption();
  values.Title = Edit1->Text();
  values.Author = Edit2->Text();
  TStrings& items = ListBox1->Items();
  values.Pictures.reserve(static_cast<size_t>(items.Count()));
  for (int i = 0; i < items.Count(); ++i) values.Pictures.push_back(items[i]);
  values.ProgramFolder = ArrowFolder(ExtractFilePath(Application->ExeName()));
  CreateAlbum(values, Memo1->Lines());
}
