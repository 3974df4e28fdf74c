/*
 * Checks the two encodings that keep album pages plain ASCII: HtmlText for visible text and
 * PercentEncode for file names in links. PercentDecode is tested as the inverse of the latter, and
 * on broken input it must return no value.
 */
#include "album/PageText.h"

#include <gtest/gtest.h>

namespace {

// Valid UTF-8 gives one reference per character: C3 A9 is 3 * 64 + 41 = 233. A single invalid
// sequence makes the whole text Latin-1, one reference per byte, so the same two bytes then become
// 195 and 169.
TEST(PageText, HtmlTextEscapesMarkupAndNonAscii) {
  const struct {
    const char* What;
    const char* Text;
    const char* Html;
  } cases[] = {
      {"markup", "Tom & Jerry <2> \"x\" 'y'", "Tom &amp; Jerry &lt;2&gt; &quot;x&quot; 'y'"},
      {"UTF-8, two bytes", "Caf\xc3\xa9", "Caf&#233;"},
      {"UTF-8, three bytes", "\xe2\x82\xac 5", "&#8364; 5"},
      {"UTF-8, four bytes", "\xf0\x9f\x93\xb7", "&#128247;"},
      {"not UTF-8: Latin-1", "\xe9t\xe9", "&#233;t&#233;"},
      {"one bad byte: the whole text is Latin-1", "Caf\xc3\xa9 \xe9", "Caf&#195;&#169; &#233;"},
      {"overlong form", "\xc0\x80", "&#192;&#128;"},
      {"surrogate", "\xed\xa0\x80", "&#237;&#160;&#128;"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "&#244;&#144;&#128;&#128;"},
      {"cut short", "\xc3", "&#195;"},
      {"controls cannot break a line", "a\r\nb\t\x7f", "a&#13;&#10;b&#9;&#127;"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlText(c.Text), c.Html) << c.What;
}

TEST(PageText, PercentEncodeKeepsOnlyUnreservedBytes) {
  const struct {
    const char* What;
    const char* Name;
    const char* Encoded;
  } cases[] = {
      {"letters, digits, underscore", "IMG_0001.jpg", "IMG_0001.jpg"},
      {"the other unreserved bytes", "a-b_c.d~e", "a-b_c.d~e"},
      {"blank", "my photo.jpg", "my%20photo.jpg"},
      {"what a URL reads itself", "#1 100%?.jpg", "%231%20100%25%3F.jpg"},
      {"markup and separators", "\"&'<>+;=:@.png", "%22%26%27%3C%3E%2B%3B%3D%3A%40.png"},
      {"UTF-8 byte by byte", "caf\xc3\xa9.jpg", "caf%C3%A9.jpg"},
      {"a numbered name", "x (2).jpg", "x%20%282%29.jpg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PercentEncode(c.Name), c.Encoded) << c.What;
    // Decoding the expected text must give the name back, so no two names can share an encoding.
    EXPECT_EQ(PercentDecode(c.Encoded), c.Name) << c.What;
  }
}

TEST(PageText, PercentDecodeRefusesABrokenEscape) {
  // A % needs two hex digits after it; here they are missing, cut to one or not hex.
  for (const char* text : {"50%", "%4", "%zz.jpg", "a%2"}) EXPECT_EQ(PercentDecode(text), std::nullopt) << text;
  // Escapes that PercentEncode would not write are still decoded: 41 is A and 62 is b.
  EXPECT_EQ(PercentDecode("%41%62"), "Ab");
}

}  // namespace
