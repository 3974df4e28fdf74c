#include "album/KnownPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TKnownPicture Picture(std::uint64_t inode) {
  TKnownPicture picture;
  picture.Stamp = {{2049, inode}, 37127, 1798919808223872547};
  picture.Kind = TPictureKind::Jpeg;
  picture.Size = TPictureSize{4000, 3000};
  picture.Metadata.Cleanable = picture.Metadata.Location = picture.Metadata.Camera = true;
  picture.Facts = {3000, 4000, "Caf\xC3\xA9 100% \"sea\"\tview", "2026-07-14 09:30 +02:00", "Orvanne Lumen 7"};
  picture.NoteThumbnail(240, TPictureSize{180, 240});
  picture.NoteThumbnail(480, TPictureSize{360, 480});
  return picture;
}

// Every fact comes back as it was written, texts with spaces, "%", "-" and
// other bytes too; a picture without facts as well.
TEST(KnownPictures, ARecordLineGivesBackWhatWasWritten) {
  TKnownPicture bare;
  bare.Stamp = {{1, 2}, 0, -5};
  bare.Kind = TPictureKind::Other;
  TKnownPicture dashes = Picture(9);
  dashes.Size.reset();
  dashes.Facts = {0, 0, "-", "", "- -"};
  dashes.NoteThumbnail(480, std::nullopt);
  for (const TKnownPicture& picture : {Picture(7), bare, dashes}) {
    std::string words;
    TKnownPictures::AppendWords(words, picture);
    EXPECT_EQ(words.find_first_of("\t\n"), std::string::npos) << words;
    TKnownPictures read;
    ASSERT_TRUE(read.AddWords(picture.Stamp, words)) << words;
    read.Seal();
    EXPECT_EQ(read.Find(picture.Stamp), picture) << words;
  }
}

// A stamp that differs in anything (another file, size or modification
// time, by a nanosecond too) finds nothing; of two lines of one stamp the
// later is kept.
TEST(KnownPictures, AnotherStampFindsNothingAndTheLaterOfTwoLinesWins) {
  TKnownPictures known;
  TKnownPicture older = Picture(7), newer = Picture(7);
  newer.Facts.Caption = "Later";
  known.Add(older);
  known.Add(Picture(8));
  known.Add(newer);
  known.Seal();
  EXPECT_EQ(known.Find(newer.Stamp)->Facts.Caption, "Later");
  EXPECT_EQ(known.Find(Picture(8).Stamp), Picture(8));
  TFileStamp changed[4] = {older.Stamp, older.Stamp, older.Stamp, TFileStamp{}};
  changed[0].File.Inode = 9;
  changed[1].Size += 1;
  changed[2].Modified += 1;
  for (const TFileStamp& stamp : changed) EXPECT_FALSE(known.Find(stamp));
}

TEST(KnownPictures, WordsThatAreNoSuchLineAreRefused) {
  const char* const cases[] = {
      "",
      "raw 8 8 0 - 8 8 - - -",                   // no kind of picture
      "jpeg 8 0 - 8 8 - - -",                    // a word short
      "jpeg 8 8 0 - 8 8 - - - more",             // a word too many
      "jpeg 8 x 0 - 8 8 - - -",                  // no size
      "jpeg 8 8 128 - 8 8 - - -",                // no such metadata
      "jpeg 8 8 0 240:8 8 8 - - -",              // a thumbnail without its size
      "jpeg 8 8 0 1:1x1,2:2x2,3:3x3 8 8 - - -",  // three thumbnails
      "jpeg 8 8 0 - 8 8 %4 - -",                 // an escape cut short
      "jpeg 8 8 0 - 8 8 %zz - -",                // no escape
  };
  for (const char* words : cases) {
    TKnownPictures known;
    EXPECT_FALSE(known.AddWords({{1, 1}, 1, 1}, words)) << words;
    EXPECT_EQ(known.Count(), 0u) << words;
  }
}

}  // namespace
