/*
 * Registers TOButton by class and gives it an accessible button, which asks the control itself
 * whether it acts as the default.
 */
#include "controls/Controls.h"

#include "controls/OButton.h"
#include "toolkit/ClassRegistry.h"
#include "toolkit/accessibility/AccessibleButton.h"
#include "toolkit/accessibility/AccessibleRegistry.h"

void RegisterControls() {
  RegisterClass<TOButton>();
  TAccessibleRegistry::Register<TOButton>([](QWidget* node) {
    return new TAccessibleButton(node,
                                 [](const TControl& c) { return static_cast<const TOButton&>(c).ActsAsDefault(); });
  });
}
