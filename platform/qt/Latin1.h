#pragma once

#include <QString>
#include <string>

// The program's texts are 8-bit: one byte is one character the user sees.
inline QString FromLatin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A path as the file system takes it.
inline std::string ToLocal8Bit(const QString& path) { return path.toLocal8Bit().toStdString(); }

// A text in the file system's encoding, such as a message that names a path.
inline QString FromLocal8Bit(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}
