#include "Controls.h"

#include "AccessibleButton.h"
#include "AccessibleRegistry.h"
#include "ClassRegistry.h"
#include "OButton.h"

void RegisterControls() {
  RegisterClass<TOButton>();
  TAccessibleRegistry::Register<TOButton>([](QWidget* node) {
    return new TAccessibleButton(node, [](const TControl& c) { return static_cast<const TOButton&>(c).ActsAsDefault(); });
  });
}
