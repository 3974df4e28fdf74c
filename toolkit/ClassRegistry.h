#pragma once
// Component classes by name, so the layout reader can create "TOButton" from
// its name. A class registers itself next to its definition:
//   static const TClassRegistration<TOButton> registration("TOButton");
// or explicitly with RegisterClass<T>("TName").
#include <functional>
#include <string>
#include <string_view>

class TComponent;

using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

// A later registration of the same name replaces the earlier one.
void RegisterComponentClass(const std::string& name, TComponentFactory factory);
bool IsClassRegistered(std::string_view name);
// Creates a component of the named class; raises ELayoutError "Class %s not
// found" for an unknown name.
TComponent* CreateComponentOfClass(std::string_view name, TComponent* owner);

template <class T>
void RegisterClass(const std::string& name) {
  RegisterComponentClass(name, [](TComponent* owner) -> TComponent* { return new T(owner); });
}

template <class T>
struct TClassRegistration {
  explicit TClassRegistration(const char* name) { RegisterClass<T>(name); }
};
