// Renders the program's scalable icon into a square PNG of the given size, at build time,
// so that the icon theme gets the same picture at every size.
#include "platform/atomic_file.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv) {
  if (argc != 4) {
    QTextStream(stderr) << "usage: qlr_render_icon picture.svg out.png size\n";
    return 2;
  }
  // No display is needed to draw into an image.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString source = QString::fromLocal8Bit(argv[1]), target = QString::fromLocal8Bit(argv[2]);
  bool ok = false;
  const int size = QString::fromLocal8Bit(argv[3]).toInt(&ok);
  QSvgRenderer svg(source);
  if (!ok || size < 1 || size > 4096 || !svg.isValid()) {
    QTextStream(stderr) << "qlr_render_icon: cannot render " << source << " at size " << argv[3] << '\n';
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QString error;
  if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG") ||
      !Write_File_Atomically(target, png, &error)) {
    QTextStream(stderr) << "qlr_render_icon: cannot write " << target << ": " << error << '\n';
    return 1;
  }
  return 0;
}
