/*
 * Compares names without case, converts between local 8-bit text and Qt strings, and finds caption
 * accelerators.
 */
#include "toolkit/TextUtils.h"

#include <QList>
#include <QString>

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && UpperCase(a) == UpperCase(b); }

QString ToQString(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

char32_t AcceleratorOf(std::string_view caption) {
  // Decoded to whole code points, so a multibyte character counts as one.
  const QList<uint> codes = ToQString(caption).toUcs4();
  for (qsizetype i = 0; i + 1 < codes.size(); ++i) {
    if (codes[i] != '&') continue;
    if (codes[i + 1] == '&') {
      // Skips the pair's second "&", so "A&&B&c" yields C, not B. A trailing "&" is never
      // examined.
      ++i;
      continue;
    }
    return QChar::toUpper(codes[i + 1]);
  }
  return 0;
}

bool IsAccel(char32_t character, std::string_view caption) {
  const char32_t accelerator = AcceleratorOf(caption);
  return accelerator != 0 && accelerator == QChar::toUpper(static_cast<uint>(character));
}
