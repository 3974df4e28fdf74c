#pragma once
// What a form publishes to the layout reader besides its properties: its event
// handlers by name (bound to the form) and the fields that receive the
// components the layout creates. A form class fills it in its constructor:
//   Published()->Handler("OButton2Click", this, &TForm1::OButton2Click);
//   Published()->Field("OButton2", OButton2);
#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include "base/Exceptions.h"
#include "toolkit/TextUtils.h"
#include "toolkit/ToolkitTexts.h"

class TComponent;

class TPublished {
public:
  template <class C, class R, class... A>
  void Handler(const std::string& name, C* object, R (C::*method)(A...)) {
    FHandlers[UpperCase(name)] = std::function<R(A...)>(
        [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); });
  }
  // Any callable of the event's exact type, for handlers that are not methods.
  template <class E>
  void HandlerValue(const std::string& name, E handler) {
    FHandlers[UpperCase(name)] = std::move(handler);
  }
  template <class T>
  void Field(const std::string& name, T*& field) {
    FFields[UpperCase(name)] = [&field, name](TComponent* component) {
      T* typed = dynamic_cast<T*>(component);
      if (!typed) throw ELayoutError(Format(MessageTexts::SFieldClassMismatch, {name}));
      field = typed;
    };
  }

  // The handler of that name as event type E; raises ELayoutError when there
  // is none or it takes other parameters.
  template <class E>
  E FindHandler(const std::string& name) const {
    auto it = FHandlers.find(UpperCase(name));
    if (it == FHandlers.end()) throw ELayoutError(Format(MessageTexts::SUnknownHandler, {name}));
    if (const E* typed = std::any_cast<E>(&it->second)) return *typed;
    throw ELayoutError(Format(MessageTexts::SHandlerMismatch, {name}));
  }
  bool HasHandler(const std::string& name) const { return FHandlers.count(UpperCase(name)) != 0; }

  // Stores the component in the field of its name, if the form has one.
  void BindField(const std::string& name, TComponent* component) const {
    auto it = FFields.find(UpperCase(name));
    if (it != FFields.end()) it->second(component);
  }

private:
  std::map<std::string, std::any> FHandlers;
  std::map<std::string, std::function<void(TComponent*)>> FFields;
};
