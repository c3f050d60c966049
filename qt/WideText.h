#pragma once

// The behaviour's UTF-16 text as Qt's, which is UTF-16 too: a copy, never a conversion pass.

#include <QString>

#include <string_view>

inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
