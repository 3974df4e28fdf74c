/*
 * Defines the wording of the album engine's errors and notices as compile-time string views, where
 * each %s is a place for a value put in when the message is raised, so a changed text must keep
 * their number and order.
 */
#pragma once
// The message texts of the album engine (base/MessageTexts.h holds the file
// texts it raises as well).
#include <string_view>

#include "base/MessageTexts.h"

namespace MessageTexts {
inline constexpr std::string_view SAlbumFolderBusy = "Another album is being written in %s";
inline constexpr std::string_view SAlbumFolderChanged = "%s is no longer the folder this run made or checked";
// Has no %s and opens with "It", so it only reads right after a text that names the file.
inline constexpr std::string_view SNotTheAlbumsFile =
    "It was not written by this album, or it was changed since. Move it out of the album folder or choose "
    "another folder";
inline constexpr std::string_view SRecordMissing =
    "The album record is missing, so it counts as yours. Move it out of the album folder or choose another folder; "
    "velumbra-album --adopt takes the folder's own pages and the pictures they show as the album's";
inline constexpr std::string_view SPictureChanged = "%s changed while it was copied";
// Takes two values in this order: the record, then the reason it is passed over.
inline constexpr std::string_view SRecordNotUsed = "The album record %s is not used: %s";
inline constexpr std::string_view SNotAPicture =
    "%s is not a picture of a kind this program knows by its first bytes (JPEG, PNG, GIF, BMP, HEIC, AVIF, WebP, "
    "TIFF); it goes in as it is";
// Differs from SNotAPicture only in its ending; a change to the list of kinds belongs in both.
inline constexpr std::string_view SNotAPictureLeftOut =
    "%s is not a picture of a kind this program knows by its first bytes (JPEG, PNG, GIF, BMP, HEIC, AVIF, WebP, "
    "TIFF); the modern album leaves it out";
// Suits an album for which TWebOptions::ConvertsForBrowsers is false; a MaxSize above 0 turns it
// true.
inline constexpr std::string_view SOnlySafariShows =
    "%s is a HEIC or TIFF picture: browsers other than Safari will not show its page; --max-size makes a JPEG of it";
inline constexpr std::string_view SRecordWriteError = "Cannot write the album record %s. %s";
}  // namespace MessageTexts
