#pragma once
// The application object: owns the forms, runs the message loop, and is the
// one place where an exception escaping an event handler ends up. The Qt
// bridge calls every handler through Application->Call, so no exception ever
// crosses a Qt frame.
#include <functional>
#include <string>
#include "base/Exceptions.h"
#include "toolkit/Component.h"

class TForm;

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

class TApplication : public TComponent {
  VELUMBRA_CLASS_NAME(TApplication)

public:
  TApplication();
  ~TApplication() override;

  // Start-up step of the application object. No initialisation hook is
  // installed; the icon MAINICON from the resources becomes the icon of
  // every window.
  void Initialize();
  // The running executable's path (symbolic links resolved).
  std::string ExeName() const;

  // The title: as set, else the executable's file name without folder and
  // extension (cut at the first "."), first character unchanged, later
  // letters lower case.
  std::string Title() const;
  void SetTitle(const std::string& value) { FTitle = value; }
  static std::string TitleFromExeName(const std::string& exePath);

  // Creates a form owned by the application; the first one becomes MainForm.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (!FMainForm) FMainForm = reference;
  }
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* form) { FMainForm = form; }

  // Shows the main form and runs the message loop until Terminate; nothing
  // else ends it (not the closing of the last visible window).
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void ProcessMessages();

  // Runs the action; whatever it raises goes to HandleException.
  void Call(const std::function<void()>& action) noexcept;
  // Hands the exception to OnException when set, else shows it.
  void HandleException(const Exception& E) noexcept;
  // The error box: critical icon, one OK button, captioned with Title, the
  // message with a full stop appended by the rule of AddFullStop.
  void ShowException(const Exception& E);
  const TExceptionEvent& OnException() const { return FOnException; }
  void SetOnException(TExceptionEvent value) { FOnException = std::move(value); }

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  std::string FTitle;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  TExceptionEvent FOnException;
};

// Where the application object is reached: Application->Run(). The object is
// made on first use, as a global object would be built by a static
// constructor, and never destroyed by static teardown: the forms it owns must
// go while Qt still runs, which Run (or the program) sees to. A test may put
// an object of its own in its place for a while (Application = &other).
class TApplicationPointer {
public:
  TApplication* operator->() const { return Get(); }
  TApplication& operator*() const { return *Get(); }
  operator TApplication*() const { return Get(); }
  TApplicationPointer& operator=(TApplication* application) {
    FApplication = application;
    return *this;
  }

private:
  TApplication* Get() const;

  mutable TApplication* FApplication = nullptr;
};

extern TApplicationPointer Application;
