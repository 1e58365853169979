#pragma once

#include <QString>
#include <string>

// The program's texts are 8-bit: one byte is one character the user sees.
inline QString FromLatin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A path as the file system takes it.
inline std::string ToLocal8Bit(const QString& path) { return path.toLocal8Bit().toStdString(); }
