#include "toolkit/Application.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QMetaObject>
#include <filesystem>
#include <new>
#include "base/FullStop.h"
#include "toolkit/Form.h"
#include "toolkit/TextUtils.h"
#include "toolkit/ToolkitTexts.h"

TApplicationPointer Application;

TApplication* TApplicationPointer::Get() const {
  if (!FApplication) FApplication = new TApplication();
  return FApplication;
}

namespace {

// Whether Run's message loop is running (a terminate request is for it).
bool MessageLoopRunning = false;

// The window manager draws the box's caption in the title bar beside the
// window's icon and up to three buttons, in a bold face; Qt sizes a message
// box by its text alone, so a short message left the caption cut
// ("velu...bra"). The box is made at least as wide as the caption, a fourth
// more for a larger title face, and those four places with room to spare.
void MakeRoomForCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont face = box.font();
  face.setBold(true);
  const QFontMetrics metrics(face);
  const int place = metrics.height() + 8;
  const int width = metrics.horizontalAdvance(box.windowTitle()) * 5 / 4 + 6 * place;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1, grid->columnCount());
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

std::string TApplication::TitleFromExeName(const std::string& exePath) {
  std::string name = exePath.substr(exePath.find_last_of('/') == std::string::npos ? 0 : exePath.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i)
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  return name;
}

std::string TApplication::Title() const {
  if (!FTitle.empty()) return FTitle;
  const std::string exe = ExeName();
  return exe.empty() ? std::string() : TitleFromExeName(exe);
}

std::string TApplication::ExeName() const {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

void TApplication::Initialize() {
  const QString icon = QStringLiteral(":/icons/MAINICON.ico");
  if (QFile::exists(icon)) QApplication::setWindowIcon(QIcon(icon));
}

// Only Terminate ends the loop. Qt would end it on its own as well: when its
// last visible window closes (an error box or a dialog closed while no form
// is shown) or when its last event-loop lock goes. The forms answer their
// closing themselves, and closing the main form terminates.
void TApplication::Run() {
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QCoreApplication::setQuitLockEnabled(false);
  if (FMainForm) FMainForm->Show();
  if (!FTerminated) {
    MessageLoopRunning = true;
    QApplication::exec();
    MessageLoopRunning = false;
  }
  FTerminated = true;
  if (FMainForm && FMainForm->Widget()) FMainForm->Hide();
  DestroyComponents();
}

// The loop ends when it takes the posted request. It ends with exit, not
// quit: Qt's quit first asks every window to close, which would run the
// wizard's close handler and, as a form answers its close itself, cancel the
// quit altogether. Outside the loop the request is dropped (Terminated
// keeps Run from starting one): a stray exit would end every later modal
// loop, an error box's included, at once.
void TApplication::Terminate() {
  FTerminated = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        if (MessageLoopRunning) QCoreApplication::exit(0);
      },
      Qt::QueuedConnection);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Call(const std::function<void()>& action) noexcept {
  try {
    action();
  } catch (const Exception& e) {
    HandleException(e);
  } catch (const std::bad_alloc&) {
    HandleException(Exception(std::string(MessageTexts::SOutOfMemory)));
  } catch (const std::exception& e) {
    HandleException(Exception(e.what()));
  } catch (...) {
    HandleException(Exception(std::string(MessageTexts::SUnknownError)));
  }
}

void TApplication::HandleException(const Exception& E) noexcept {
  try {
    if (FOnException)
      FOnException(this, E);
    else
      ShowException(E);
  } catch (...) {
    // The report itself failed; there is nobody left to tell.
  }
}

void TApplication::ShowException(const Exception& E) {
  QMessageBox box(QMessageBox::Critical, ToQString(Title()), ToQString(AddFullStop(E.Message())), QMessageBox::Ok);
  MakeRoomForCaption(box);
  box.exec();
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}
