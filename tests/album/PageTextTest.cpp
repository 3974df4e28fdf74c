#include "PageText.h"

#include <gtest/gtest.h>

namespace {

TEST(PageText, HtmlTextEscapesMarkupAndNonAscii) {
  const struct {
    const char* Text;
    const char* Html;
  } cases[] = {
      {"Tom & Jerry <2> \"x\" 'y'", "Tom &amp; Jerry &lt;2&gt; &quot;x&quot; 'y'"},
      {"Caf\xc3\xa9", "Caf&#233;"},                       // UTF-8, two bytes
      {"\xe2\x82\xac 5", "&#8364; 5"},                     // three bytes
      {"\xf0\x9f\x93\xb7", "&#128247;"},                   // four bytes
      {"\xe9t\xe9", "&#233;t&#233;"},                      // not UTF-8: Latin-1
      {"Caf\xc3\xa9 \xe9", "Caf&#195;&#169; &#233;"},      // one bad byte: the whole text is Latin-1
      {"\xc0\x80", "&#192;&#128;"},                        // overlong form
      {"\xed\xa0\x80", "&#237;&#160;&#128;"},              // surrogate
      {"\xf4\x90\x80\x80", "&#244;&#144;&#128;&#128;"},    // above U+10FFFF
      {"\xc3", "&#195;"},                                  // cut short
      {"a\r\nb\t\x7f", "a&#13;&#10;b&#9;&#127;"},          // controls cannot break a line
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlText(c.Text), c.Html) << c.Text;
}

TEST(PageText, PercentEncodeKeepsOnlyUnreservedBytes) {
  const struct {
    const char* Name;
    const char* Encoded;
  } cases[] = {
      {"IMG_0001.jpg", "IMG_0001.jpg"},
      {"a-b_c.d~e", "a-b_c.d~e"},
      {"my photo.jpg", "my%20photo.jpg"},
      {"#1 100%?.jpg", "%231%20100%25%3F.jpg"},
      {"\"&'<>+;=:@.png", "%22%26%27%3C%3E%2B%3B%3D%3A%40.png"},
      {"caf\xc3\xa9.jpg", "caf%C3%A9.jpg"},
      {"x (2).jpg", "x%20%282%29.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.Name), c.Encoded) << c.Name;
}

}  // namespace
