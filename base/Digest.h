#pragma once
// The SHA-256 digest of a file's bytes, from nettle. The album
// keeps the digest of every file it generates, so that it still knows the
// file as its own after a backup, a copy or a move has given it another inode
// or change time, and so that a file whose new bytes equal its old ones is
// not written again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using TDigestValue = std::array<std::uint8_t, 32>;

class TDigest {
public:
  TDigest();
  ~TDigest();
  TDigest(const TDigest&) = delete;
  TDigest& operator=(const TDigest&) = delete;

  void Add(const void* data, std::size_t size);
  TDigestValue Finish();

  static TDigestValue Of(std::string_view bytes);
  // The digest of an open file's bytes from its start, read without moving its
  // offset; nothing, with errno, when it cannot be read whole.
  static std::optional<TDigestValue> OfFile(int handle);

  // Lower-case hexadecimal, 64 characters, and back; nothing for other text.
  static std::string Hex(const TDigestValue& digest);
  static std::optional<TDigestValue> FromHex(std::string_view text);

private:
  // nettle's sha256_ctx, held in place: a digest allocates nothing, which
  // matters on the workers that hash every page.
  alignas(8) unsigned char FContext[128];
};
