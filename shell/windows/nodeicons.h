#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace tessera {

// Number of tree images: 0 for the root, sections and directories, 1 to 10 by file kind.
inline constexpr int kNodeImageCount = 11;

// The 16 x 16 picture of one image index, drawn by our own code; an index out of range gets the
// picture of a plain file.
QPixmap DrawNodeImage(int index);
// The folder of directories, which some tool buttons draw too.
void DrawFolder(QPainter& p);

// The pictures of every index as icons.
std::array<QIcon, kNodeImageCount> MakeNodeIcons();

}  // namespace tessera
