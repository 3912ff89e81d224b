#pragma once

#include <QImage>

#include "platform/bitmap.h"

namespace tessera {

// A bitmap of ours as Qt shows it: every pixel in the colour it stands for.
QImage ToQImage(const Bitmap& bitmap);

}  // namespace tessera
