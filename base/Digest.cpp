/*
 * Computes SHA-256 digests with nettle, from memory or from an open file, and turns them into
 * hexadecimal text and back. The hash state lives inside the object itself, so a digest needs no
 * allocation of its own for it. Of and OfFile run the same Add and Finish steps that callers can
 * use piece by piece.
 */
#include "base/Digest.h"

#include <nettle/sha2.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

namespace {

static_assert(sizeof(sha256_ctx) <= 128 && alignof(sha256_ctx) <= 8, "TDigest holds nettle's context in place");
static_assert(SHA256_DIGEST_SIZE == std::tuple_size_v<TDigestValue>);

// Each byte's value as a lower-case hexadecimal digit, or -1: a record of
// a large album holds a few hundred thousand digests to read.
constexpr std::array<std::int8_t, 256> HexValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
  return values;
}();

// The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
int HexValue(char c) { return HexValues[static_cast<unsigned char>(c)]; }

// The context is a plain C struct, made in place and left as it is.
sha256_ctx* ContextIn(unsigned char* place) { return std::launder(reinterpret_cast<sha256_ctx*>(place)); }

}  // namespace

TDigest::TDigest() { sha256_init(new (FContext) sha256_ctx); }

TDigest::~TDigest() = default;

void TDigest::Add(const void* data, std::size_t size) {
  sha256_update(ContextIn(FContext), size, static_cast<const std::uint8_t*>(data));
}

// Nettle resets the context once the digest is written, so a later Add starts a new one.
TDigestValue TDigest::Finish() {
  TDigestValue digest{};
  sha256_digest(ContextIn(FContext), digest.size(), digest.data());
  return digest;
}

TDigestValue TDigest::Of(std::string_view bytes) {
  TDigest digest;
  digest.Add(bytes.data(), bytes.size());
  return digest.Finish();
}

std::optional<TDigestValue> TDigest::OfFile(int handle) {
  TDigest digest;
  std::vector<char> buffer(64 * 1024);
  // Reading by position from 0 covers the whole file wherever the handle's own offset stands, and
  // leaves that offset unmoved.
  for (off_t at = 0;;) {
    const ssize_t got = pread(handle, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    digest.Add(buffer.data(), static_cast<std::size_t>(got));
    at += got;
  }
  return digest.Finish();
}

std::string TDigest::Hex(const TDigestValue& digest) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * digest.size());
  for (const std::uint8_t byte : digest) {
    text += Digits[byte >> 4];
    text += Digits[byte & 15];
  }
  return text;
}

std::optional<TDigestValue> TDigest::FromHex(std::string_view text) {
  TDigestValue digest{};
  if (text.size() != 2 * digest.size()) return std::nullopt;
  int bad = 0;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int high = HexValue(text[2 * i]), low = HexValue(text[2 * i + 1]);
    // A bad digit is -1, whose sign bit survives every later OR, so one test after the loop is
    // enough. For "0g", high is 0 and low is -1, which makes bad negative; upper-case digits fail
    // the same way.
    bad |= high | low;
    digest[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  if (bad < 0) return std::nullopt;
  return digest;
}
