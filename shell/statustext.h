#pragma once

#include <string>

#include "firmware/messagetable.h"

namespace tessera {

class TTreeNode;

// The status bar's size text for the node selected in an image: the space its files take, for a
// directory with its number of direct children. Empty without a node.
std::string NodeSizeText(const MessageTable& messages, const TTreeNode* node);

// The same for a patch: the node's size and the room left in its 64 KB section. Empty without a
// node and for the root.
std::string SectionSpaceText(const MessageTable& messages, const TTreeNode* node);

}  // namespace tessera
