#pragma once
// Event handler types. A handler is bound to an object when it is assigned:
// a lambda, or a method bound with Bind(object, &Class::Method).
#include <cstdint>
#include <functional>
#include "toolkit/Keys.h"

class TObject;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Binds a method to its object: Bind(form, &TForm1::Button1Click) is a
// TNotifyEvent that calls form->Button1Click(Sender).
template <class C, class R, class... A>
std::function<R(A...)> Bind(C* object, R (C::*method)(A...)) {
  return [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
}
