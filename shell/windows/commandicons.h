#pragma once

#include <QPixmap>

#include "shell/maincommands.h"

namespace tessera {

// The 16 x 16 picture of a command's tool button, drawn by our own code.
QPixmap DrawCommandImage(Command command);

}  // namespace tessera
