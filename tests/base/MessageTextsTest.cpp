/*
 * Checks how Format fills its placeholders and that argument text is not scanned again.
 */
#include "base/MessageTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageTexts, FormatFillsPlaceholdersInOrder) {
  EXPECT_EQ(Format(MessageTexts::SFCreateErrorEx, {"/a/page0.html", "Permission denied"}),
            "Cannot create file \"/a/page0.html\". Permission denied");
  EXPECT_EQ(Format(MessageTexts::SFOpenError, {"/a/100%s.jpg"}), "Cannot open file /a/100%s.jpg");
  // "%%" becomes "%", and the second "%s" stays for want of an argument.
  EXPECT_EQ(Format("%s%%%s", {"a"}), "a%%s");
  EXPECT_EQ(Format("end %", {}), "end %");
}

}  // namespace
