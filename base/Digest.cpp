#include "base/Digest.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <new>
#include <vector>

namespace {

EVP_MD_CTX* ContextOf(void* context) { return static_cast<EVP_MD_CTX*>(context); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

TDigest::TDigest() : FContext(EVP_MD_CTX_new()) {
  if (FContext == nullptr || EVP_DigestInit_ex(ContextOf(FContext), EVP_sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(ContextOf(FContext));
    throw std::bad_alloc();
  }
}

TDigest::~TDigest() { EVP_MD_CTX_free(ContextOf(FContext)); }

void TDigest::Add(const void* data, std::size_t size) {
  [[maybe_unused]] const int done = EVP_DigestUpdate(ContextOf(FContext), data, size);
  assert(done == 1);  // fails only on a context that was never set up
}

TDigestValue TDigest::Finish() {
  TDigestValue digest{};
  unsigned int size = 0;
  [[maybe_unused]] const int done = EVP_DigestFinal_ex(ContextOf(FContext), digest.data(), &size);
  assert(done == 1 && size == digest.size());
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
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int high = HexValue(text[2 * i]), low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    digest[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return digest;
}
