// The digest the album keeps of its files: SHA-256, the same over a text and
// over a file, and its hexadecimal form read back exactly.
#include "base/Digest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// The same three inputs go through both ways of digesting, from memory and from a descriptor,
// against fixed digests.
TEST(Digest, IsSha256) {
  const struct {
    std::string Bytes;
    const char* Hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bytes.size());
    EXPECT_EQ(TDigest::Hex(TDigest::Of(c.Bytes)), c.Hex);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(c.Bytes.data(), 1, c.Bytes.size(), file), c.Bytes.size());
    // Moves the bytes from the stream's buffer into the file: OfFile reads through the descriptor,
    // and without the flush "abc" would still be missing there.
    ASSERT_EQ(std::fflush(file), 0);
    const auto ofFile = TDigest::OfFile(fileno(file));
    ASSERT_TRUE(ofFile.has_value());
    EXPECT_EQ(TDigest::Hex(*ofFile), c.Hex) << "read from its start, wherever the offset stands";
    std::fclose(file);
  }
}

TEST(Digest, HexReadsBackOnlyWhatItWrote) {
  const TDigestValue digest = TDigest::Of("page");
  EXPECT_EQ(TDigest::FromHex(TDigest::Hex(digest)), digest);
  const std::string hex = TDigest::Hex(digest);
  // In turn: 63 digits, 65 digits, a letter that is no hexadecimal digit, 64 capitals and nothing.
  // The capitals are valid hexadecimal but refused, as Hex writes lower case.
  for (const std::string& text : {hex.substr(1), hex + "0", "X" + hex.substr(1), std::string(64, 'F'), std::string()})
    EXPECT_FALSE(TDigest::FromHex(text).has_value()) << text;
  EXPECT_FALSE(TDigest::OfFile(-1).has_value());
}

}  // namespace
