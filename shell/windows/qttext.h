#pragma once

#include <QString>
#include <string>

namespace tessera {

// The texts of the program are Windows-1252 bytes; Qt wants Unicode. These convert at the edge
// of the windows and nowhere else.
QString ToQt(const std::string& text);
// Characters that Windows-1252 cannot hold become "?".
std::string FromQt(const QString& text);

// File names are kept in the platform's own encoding, not in the code page of the texts.
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

}  // namespace tessera
