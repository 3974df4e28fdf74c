#pragma once
// Component classes by name, so the layout reader can create "TOButton" from
// its name. Each layer registers its classes in one explicit call that the
// program block makes at start-up (RegisterStdControls, RegisterDialogs,
// RegisterControls):
//   RegisterClass<TOButton>();
// The name is the one the class declares (VELUMBRA_CLASS_NAME).
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class TComponent;

using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

// A later registration of the same name replaces the earlier one.
void RegisterComponentClass(const std::string& name, TComponentFactory factory);
bool IsClassRegistered(std::string_view name);
// Creates a component of the named class; raises ELayoutError "Class %s not
// found" for an unknown name.
TComponent* CreateComponentOfClass(std::string_view name, TComponent* owner);

template <class T>
void RegisterClass() {
  static_assert(std::is_same_v<typename T::TThisClass, T>, "the class declares its own name (VELUMBRA_CLASS_NAME)");
  RegisterComponentClass(std::string(T::StaticClassName),
                         [](TComponent* owner) -> TComponent* { return new T(owner); });
}
