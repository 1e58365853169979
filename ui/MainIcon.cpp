#include "MainIcon.h"

QIcon MainIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/orvane/icons/orvane-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/orvane/icons/orvane-32.png"), QSize(32, 32));
    return icon;
}
