#pragma once

#include <QIcon>

// The program's icon IDI_MAIN: a barcode picture at 16 x 16 and 32 x 32 pixels.
QIcon MainIcon();
