/*
 * Converts between the program's byte strings and QString: texts go through UTF-8 to and from
 * Windows-1252, paths through the local 8-bit encoding.
 */
#include "shell/windows/qttext.h"

#include "platform/cp1252.h"

namespace tessera {

QString ToQt(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string FromQt(const QString& text) { return Utf8ToCp1252Lossy(text.toStdString()); }

QString PathToQt(const std::string& path) { return QString::fromLocal8Bit(path); }

std::string PathFromQt(const QString& path) { return path.toLocal8Bit().toStdString(); }

}  // namespace tessera
