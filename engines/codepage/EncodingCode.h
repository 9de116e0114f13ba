#pragma once
// The one-letter codes that name how a plain text is decoded, as a catalogue row keeps them in
// `_Oem` ("" = detect when the book is opened).

#include <QString>

namespace folianto::codepage::encoding {

inline const QString Dos = QStringLiteral("Y");     // CP866
inline const QString Koi = QStringLiteral("K");     // KOI8-R
inline const QString Win = QStringLiteral("N");     // Windows-1251
inline const QString Unicode = QStringLiteral("U"); // UTF-8, or UTF-16 when the file has its mark

} // namespace folianto::codepage::encoding
