/*
 * Checks the font's mapping to Qt, its units and its change reports.
 */
#include <gtest/gtest.h>
#include <QFontInfo>

#include "toolkit/Font.h"

TEST(Font, MapsTheLayoutFontToLiberationSansAtTenPixels) {
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  const QFont q = font.ToQFont();
  EXPECT_EQ(q.pixelSize(), 10);
  EXPECT_EQ(QFontInfo(q).family(), QStringLiteral("Liberation Sans"));
  EXPECT_TRUE(q.styleStrategy() & QFont::NoAntialias);
}

TEST(Font, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
  TFont font;
  font.SetSize(8);
  // 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11; a negative height holds that size.
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  font.SetSize(12);
  EXPECT_EQ(font.Height(), -16);
}

TEST(Font, ReportsEachChangeOnce) {
  TFont font;
  int changes = 0;
  font.OnChange = [&] { ++changes; };
  font.SetStyle({fsBold});
  font.SetStyle({fsBold});
  TFont other;
  other.SetColor(clRed);
  font.Assign(other);
  // The first bold counts once, its repeat not at all, and Assign once although colour and style
  // both change.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(font.Color(), clRed);
  EXPECT_FALSE(font.Style().Contains(fsBold));
}
