#include "MainIcon.h"

#include <QImageReader>
#include <QPixmap>

namespace {

// One picture of the icon, read by Qt's own PNG reader alone: a reader left to find the
// format asks every image format plugin whether it reads the file, and so loads them all
// (and the JPEG library) as the dialog starts.
QPixmap IconPicture(const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QIcon MainIcon() {
    QIcon icon;
    icon.addPixmap(IconPicture(QStringLiteral(":/orvane/icons/orvane-16.png")));
    icon.addPixmap(IconPicture(QStringLiteral(":/orvane/icons/orvane-32.png")));
    return icon;
}
