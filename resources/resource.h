#pragma once

// What every MHW resource object shares. A resource is one file of the image's tree (a palette,
// an image, an icon collection, a panel...), always stored Pack-compressed. An object is made
// from its node by unpacking the stored bytes whole and parsing them; it writes itself back by
// packing its encoded bytes with every encoder feature and replacing the node's stored bytes.
// Nothing in an object tracks changes: the window that owns it keeps its own flag.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "firmware/messagetable.h"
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
inline constexpr char kNotABitmapMessage[] = "\xA1 El fichero no es un Bitmap correcto !";

// The outcome of a resource routine that can refuse: success, or the message that the calling
// window shows: texts of the message table by position (several are joined by CR LF), or, where
// the table has no text for the case, a text of our own. Texts are Windows-1252 bytes.
class ResourceStatus {
 public:
  ResourceStatus() = default;  // success
  static ResourceStatus Ok() { return {}; }
  static ResourceStatus Refused(int position) { return ResourceStatus({position}, {}); }
  static ResourceStatus Refused(std::initializer_list<int> positions) {
    return ResourceStatus(std::vector<int>(positions), {});
  }
  static ResourceStatus Refused(std::string ownText) {
    return ResourceStatus({}, std::move(ownText));
  }
  // An encoded value that does not fit its field in the file: nothing is written.
  static ResourceStatus FieldTooLarge(std::string_view field);

  bool IsOk() const { return !refused_; }
  explicit operator bool() const { return IsOk(); }
  // The (first) message-table position of a refusal, or -1 when it carries its own text.
  int Position() const { return positions_.empty() ? -1 : positions_.front(); }
  const std::vector<int>& Positions() const { return positions_; }
  const std::string& OwnText() const { return ownText_; }
  // The text to show; empty on success.
  std::string Text(const MessageTable& messages) const;

 private:
  ResourceStatus(std::vector<int> positions, std::string ownText)
      : refused_(true), positions_(std::move(positions)), ownText_(std::move(ownText)) {}

  bool refused_ = false;
  std::vector<int> positions_;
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

// Reads a whole file for an import: refused with "¡ El fichero no se ha podido abrir !" when it
// cannot be read, with tooLarge when it holds more than maxSize bytes (then nothing is read).
ResourceStatus ReadImportFile(const std::string& fileName, uint64_t maxSize,
                              const ResourceStatus& tooLarge, std::vector<uint8_t>& bytes);

// Writes bytes to a file for an export, replacing an existing one; refused, with the file as it
// was, when it is marked read-only or cannot be written.
ResourceStatus WriteExportFile(const std::string& fileName, std::span<const uint8_t> bytes);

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
