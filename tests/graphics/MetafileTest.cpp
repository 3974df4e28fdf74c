// TMetafile: metafiles are recognised and refused with a clear message.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/Metafile.h"

TEST(Metafile, NamesWhatCannotBeReadHere) {
  // The placeable header takes 4 + 18 = 22 bytes and the ordinary metafile header follows, so
  // mid(22) below yields a plain metafile from the same bytes.
  QByteArray placeable("\xD7\xCD\xC6\x9A", 4);
  placeable += QByteArray(18, '\0');
  placeable += QByteArray("\x01\x00\x09\x00\x00\x03", 6);
  QByteArray enhanced("\x01\0\0\0", 4);
  // The 36 zero bytes place the " EMF" signature at offset 40, where an enhanced metafile header
  // keeps it.
  enhanced += QByteArray(36, '\0');
  enhanced += QByteArray(" EMF", 4);
  enhanced += QByteArray(60, '\0');
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    const char* Message;
  };
  const TCase cases[] = {
      {"placeable.wmf", placeable, "Windows metafile pictures cannot be read here"},
      {"plain.wmf", placeable.mid(22), "Windows metafile pictures cannot be read here"},
      {"picture.emf", enhanced, "Enhanced metafile pictures cannot be read here"},
      {"empty.emf", QByteArray(), "Metafile is not valid"},
  };
  TFixtureFolder folder;
  // A recognised metafile and an empty file raise the same exception class, so the message is what
  // tells them apart.
  for (const TCase& c : cases) {
    TMetafile metafile;
    try {
      metafile.LoadFromFile(folder.Write(c.Name, c.Bytes));
      ADD_FAILURE() << c.Name << " loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.Message) << c.Name;
    }
  }
}
