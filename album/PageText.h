#pragma once
// How values enter a page. A page is plain ASCII, so it shows the same text
// whatever encoding a browser or server assumes.
#include <optional>
#include <string>
#include <string_view>

// Text as HTML: "&", "<", ">" and '"' become entity references and every
// character outside printable ASCII a decimal character reference: non-ASCII
// characters, and control characters, so that a CR or LF in a title cannot
// break the page's lines. Text that is not valid UTF-8 is taken byte by byte
// as Latin-1.
std::string HtmlText(std::string_view text);

// A file name as a URL path step: letters, digits and "-._~" stay, every other
// byte becomes "%XX" with upper-case hex digits.
std::string PercentEncode(std::string_view name);

// The bytes a percent-encoded name stands for; nothing when a "%" is not
// followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view text);
