// The local video service's pictures on Linux: two flat halves in colours of the picture's
// own, encoded as JPEG with Qt, padded so that sizes differ.

#include "tests/ui/CatalogueService.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace pagetap::test {

ServedPicture MakePicture(int number) {
  const QColor left = QColor::fromHsv(number * 47 % 360, 200, 230);
  const QColor right = QColor::fromHsv((number * 47 + 160) % 360, 160, 120);
  ServedPicture picture{{}, left.rgb() & 0xFFFFFFu, right.rgb() & 0xFFFFFFu};
  QImage image(96, 32, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, 48, 32, left);
  painter.fillRect(48, 0, 48, 32, right);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 95);
  // A JPEG ends at its end marker; readers leave what follows alone.
  bytes.append(QByteArray(number % 7 * 1024 + number * 13 % 1000, '\0'));
  picture.m_bytes = bytes.toStdString();
  return picture;
}

}  // namespace pagetap::test
