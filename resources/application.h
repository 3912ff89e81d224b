#pragma once

// The application resource: what ties one receiver application together. After unpacking,
// numbers big-endian, each text a 16-bit length and its characters:
//   2 reserved bytes (written as 0), the initial script, the final script and the default
//   palette as texts, the count of classes and their names as texts, 10 reserved bytes, the count
//   of comment lines and the lines as texts, and 38 reserved bytes.
// The names are base names of files beside the application file.

#include <memory>
#include <string>
#include <vector>

#include "firmware/messagetable.h"
#include "resources/resource.h"

namespace tessera {

// Names are kept to their first 8 characters when read; comments whole.
inline constexpr size_t kApplicationNameLength = 8;

class TMHWApplication : public TMHWResource {
 public:
  // The application of a file node. Refused as malformed (kMalformedResourceMessage) when the
  // node cannot be unpacked or a count or text runs past the end of the file; the bytes after the
  // comments are not read.
  static std::unique_ptr<TMHWApplication> Create(TTreeNode* node, ResourceStatus* why = nullptr);

  // Writes every field with its full length and stores the result, packed, in the node. Refused,
  // and nothing stored, when a text is longer or a list holds more entries than 65535.
  ResourceStatus SaveToNode();

  // Comments becomes a copy of Lines.
  void SetComments(const std::vector<std::string>& Lines);

  // Appends the description for the code listing: the directory and file names, the three names,
  // a line per class and a line per comment.
  void WriteListing(std::vector<std::string>& Lines, const MessageTable& messages) const;

  // Set directly by the application editor.
  std::string InitialScript;
  std::string FinalScript;
  std::string DefaultPalette;
  std::vector<std::string> ClassNames;
  std::vector<std::string> Comments;

  // The unpacked file as read.
  const std::vector<uint8_t>& Buffer() const { return buffer_; }
  int32_t DataSize() const { return static_cast<int32_t>(buffer_.size()); }

 private:
  TMHWApplication(TTreeNode* node, std::vector<uint8_t> buffer);

  std::vector<uint8_t> buffer_;
};

}  // namespace tessera
