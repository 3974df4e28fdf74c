/*
 * Loads the OFF, ON, DOWN and DISABLED pictures by name and compares each pixel with a drawing in
 * letters. A legend turns each letter into a colour, so a wrong pixel can be found in the rows by
 * its printed x and y.
 */
#include <gtest/gtest.h>

#include <map>
#include "toolkit/Colors.h"
#include "toolkit/WinApi.h"

// The four compiled-in lamp pictures hold exactly the designed pixel rows
// (resources/tools/make_lamps.py writes them from the same rows).
TEST(LampPictures, MatchTheDesignedRows) {
  // Each letter used in the rows needs an entry, because at() throws on an unknown one.
  const std::map<char, TColor> legend = {{'.', clBlack}, {'s', clSilver}, {'g', clGray},  {'t', clTeal}, {'n', clNavy},
                                         {'b', clBlue},  {'a', clAqua},   {'h', clWhite}, {'o', clOlive}};
  const std::map<std::string, std::vector<std::string>> lamps = {
      {"OFF",
       {"..sgggs..", ".sgtbnns.", "sgtttnnns", "gnbtnnbnn", "gnnnnttnn", "snnbttttn", "snnttttbn", ".snntbtn.",
        "...nnnn.."}},
      {"ON",
       {"..sgggs..", ".sgtntns.", "sgttttnts", "gtttattnt", "gnttaattn", "sttahatnn", "snttaatnn", ".snntntn.",
        "...nnnt.."}},
      {"DOWN",
       {"...ssss...", "..ssaats..", ".saaatbas.", "saaaaaaab.", "sbaaahaat.", "stbahhhaa.", "sbaahhaaa.", ".saaaaaa..",
        "...taaa...", ".........."}},
      {"DISABLED",
       {"..ggggg...", ".ggggggg..", "gggssgggg.", "ggghsggggh", "ggggggggoh", "gggggggggh", "gggggggggh", ".gggggggh.",
        "..hogggh..", "...hhhh..."}},
  };
  for (const auto& [name, rows] : lamps) {
    SCOPED_TRACE(name);
    const QImage picture = LoadBitmap(name);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.depth(), 8);  // read from a 4-bit file into Qt's indexed format
    // The sizes are asserted before the loops, so a picture larger than its drawing ends the test
    // instead of indexing past the rows.
    ASSERT_EQ(picture.width(), static_cast<int>(rows[0].size()));
    ASSERT_EQ(picture.height(), static_cast<int>(rows.size()));
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        EXPECT_EQ(QRgbToColor(picture.pixel(x, y)), legend.at(rows[y][x])) << x << "," << y;
  }
  // An unknown name gives a null image and no exception.
  EXPECT_TRUE(LoadBitmap("NOSUCHLAMP").isNull());
}
