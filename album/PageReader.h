#pragma once
// Reading back the modern pages and the indexes this program wrote, for an
// album taken from its pages on the user's word (TAlbumRun::Adopt): whether a
// text is such a page (its generator line), and the picture or the
// thumbnails it shows. Nothing for any other text, or for a name that could
// not be a file of the album. The classic page is read by PageFormat.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The picture a modern page shows.
std::optional<std::string> PictureNameOfModernPage(std::string_view text);

// The thumbnails an index shows, classic or modern, each as the record names
// it ("thumbs/<name>"); empty for an index without thumbnails.
std::optional<std::vector<std::string>> ThumbnailsOfIndex(std::string_view text);
