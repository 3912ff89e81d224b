#pragma once

// What every MHW resource object shares. A resource is one file of the image's tree (a palette,
// an image, an icon collection, a panel...), always stored Pack-compressed. An object is made
// from its node by unpacking the stored bytes whole and parsing them; it writes itself back by
// packing its encoded bytes with every encoder feature and replacing the node's stored bytes.
// Nothing in an object tracks changes: the window that owns it keeps its own flag.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "firmware/nodes.h"

namespace tessera {

// Message positions that the resource routines give back.
inline constexpr int kMsgResourceCannotOpen = 6;   // "¡ El fichero no se ha podido abrir !"
inline constexpr int kMsgPaletteWrongSize = 12;    // "¡ La paleta no tiene el tamaño correcto !"
inline constexpr int kMsgBadPalFile = 13;          // "¡ Archivo PAL incorrecto !"
inline constexpr int kMsgBitmapNot16Colours = 14;  // "¡ El Bitmap tiene que tener 16 colores..."

// Our own texts for what the receiver's texts have no word for.
inline constexpr char kMalformedResourceMessage[] =
    "\xA1 El recurso est\xE1 da\xF1"
    "ado !";
inline constexpr char kCannotWriteFileMessage[] = "\xA1 El fichero no se ha podido escribir !";

// The outcome of a resource routine that can refuse: success, or the message that the calling
// window shows, either a position of the message table or (where the table has no text for the
// case) a text of our own. Texts are Windows-1252 bytes.
class ResourceStatus {
 public:
  ResourceStatus() = default;  // success
  static ResourceStatus Ok() { return {}; }
  static ResourceStatus Refused(int position) { return ResourceStatus(position, {}); }
  static ResourceStatus Refused(std::string ownText) {
    return ResourceStatus(-1, std::move(ownText));
  }
  // An encoded value that does not fit its field in the file: nothing is written.
  static ResourceStatus FieldTooLarge(std::string_view field);

  bool IsOk() const { return !refused_; }
  explicit operator bool() const { return IsOk(); }
  // The message-table position of a refusal, or -1 when it carries its own text.
  int Position() const { return position_; }
  const std::string& OwnText() const { return ownText_; }
  // The text to show, given the message table (anything indexable by position giving a string).
  template <class Table>
  std::string Text(const Table& messages) const {
    if (!refused_) return {};
    return position_ >= 0 ? std::string(messages[position_]) : ownText_;
  }

 private:
  ResourceStatus(int position, std::string ownText)
      : refused_(true), position_(position), ownText_(std::move(ownText)) {}

  bool refused_ = false;
  int position_ = -1;
  std::string ownText_;
};

// Unpacks the stored bytes of a resource file's node into raw, whole. The decoder is given room
// for the most any stream of that size can produce (or `capacity`, when smaller), and a stream
// that would produce more is refused as malformed rather than kept cut short. A node that is no
// file is refused the same way. raw is changed only on success.
ResourceStatus UnpackNode(const TTreeNode* node, std::vector<uint8_t>& raw,
                          size_t capacity = std::numeric_limits<size_t>::max());

// Packs raw with every encoder feature and makes the result the node's stored bytes: its `Size`
// and `Data` change, nothing else of the node. Refused, with the node untouched, when the node is
// no file or the packed bytes would be larger than a node may hold.
ResourceStatus StoreInNode(TTreeNode* node, std::span<const uint8_t> raw);

// The node a resource object was made from. The object does not own it and never frees it.
class TMHWResource {
 public:
  TTreeNode* Node() const { return node_; }

 protected:
  explicit TMHWResource(TTreeNode* node) : node_(node) {}
  ~TMHWResource() = default;
  TMHWResource(const TMHWResource&) = default;
  TMHWResource& operator=(const TMHWResource&) = default;

  // The node's bytes unpacked (see UnpackNode).
  ResourceStatus UnpackOwnNode(std::vector<uint8_t>& raw) const { return UnpackNode(node_, raw); }
  // Replaces the node's stored bytes by raw, packed (see StoreInNode).
  ResourceStatus StoreInOwnNode(std::span<const uint8_t> raw) const {
    return StoreInNode(node_, raw);
  }

 private:
  TTreeNode* node_;
};

}  // namespace tessera
