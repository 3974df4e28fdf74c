#include "toolkit/ClassRegistry.h"

#include <map>
#include "base/Exceptions.h"
#include "toolkit/TextUtils.h"
#include "toolkit/ToolkitTexts.h"

namespace {

// Built on first use: a map at namespace scope would be built by a static
// constructor.
std::map<std::string, TComponentFactory>& Registry() {
  static std::map<std::string, TComponentFactory> registry;
  return registry;
}

}  // namespace

void RegisterComponentClass(const std::string& name, TComponentFactory factory) {
  Registry()[UpperCase(name)] = std::move(factory);
}

bool IsClassRegistered(std::string_view name) { return Registry().count(UpperCase(name)) != 0; }

TComponent* CreateComponentOfClass(std::string_view name, TComponent* owner) {
  auto it = Registry().find(UpperCase(name));
  if (it == Registry().end()) throw ELayoutError(Format(MessageTexts::SUnknownClass, {name}));
  return it->second(owner);
}
