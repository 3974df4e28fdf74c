// Before the first test the units register their classes and picture
// formats, as at start-up.
#include <gtest/gtest.h>

#include "ui/ProgramBlock.h"

namespace {

class TUnitsEnvironment : public testing::Environment {
public:
  void SetUp() override { InitializeUnits(); }
};

const testing::Environment* const Units = testing::AddGlobalTestEnvironment(new TUnitsEnvironment);

}  // namespace
