/*
 * Collects Qt's messages in one file-wide list, as a Qt message handler is a plain function with
 * no object, then replays them in order through the handler installed before.
 */
#include "ui/DisplayStart.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/UiTexts.h"

namespace {

// A message as Qt gave it, kept with copies of its context's texts.
struct THeldMessage {
  QtMsgType Type;
  std::string File, Function, Category;
  int Line;
  QString Text;
};

std::vector<THeldMessage> Held;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", MessageTexts::SNoDisplay.data());
    std::fflush(stderr);
    // Skips atexit functions and destructors, so the held messages are dropped unseen.
    std::_Exit(1);
  }
  // The context's texts may be null, which std::string cannot be built from.
  Held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                  context.category ? context.category : "", context.line, text});
}

}  // namespace

TDisplayStart::TDisplayStart() : FPrevious(qInstallMessageHandler(Hold)) {}

TDisplayStart::~TDisplayStart() { Release(); }

void TDisplayStart::Release() {
  // Null after the first call, so the destructor does not replay again.
  if (!FPrevious) return;
  // Restored before the loop so that a message arriving meanwhile cannot grow Held.
  qInstallMessageHandler(FPrevious);
  for (const THeldMessage& message : Held) {
    const QMessageLogContext context(message.File.c_str(), message.Line, message.Function.c_str(),
                                     message.Category.c_str());
    FPrevious(message.Type, context, message.Text);
  }
  Held.clear();
  FPrevious = nullptr;
}
