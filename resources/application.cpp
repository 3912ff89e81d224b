/*
 * Reads an application resource from a node's unpacked bytes into text fields, writes them back
 * and lists them. Reading runs in file order through one reader that remembers a failure, so
 * Create tests it once at the end and makes the object only when all was read. SaveToNode writes
 * the same order and also tests once, before it stores anything. Reserved bytes are written as
 * zeros, not copied from the buffer, which a save leaves as it was read.
 */
#include "resources/application.h"

#include <utility>

#include "resources/resourcebytes.h"

namespace tessera {

namespace {

constexpr size_t kLeadingReserved = 2;
constexpr size_t kMiddleReserved = 10;
constexpr size_t kTrailingReserved = 38;

// Message positions of the listing.
constexpr int kMsgDirectory = 296;       // "Directorio :"
constexpr int kMsgApplication = 309;     // "Aplicación :"
constexpr int kMsgInitialScript = 254;   // "Script inicial :"
constexpr int kMsgFinalScript = 255;     // "Script final :"
constexpr int kMsgDefaultPalette = 256;  // "Paleta por defecto :"
constexpr int kMsgClass = 251;           // "Clase"
constexpr int kMsgComments = 257;        // "Comentarios :"

// The whole text is read before the cut, so the next field starts in the right place: of a
// 12-character name 8 are kept and all 12 are passed over. Saving afterwards writes the short
// name.
std::string Name(ResourceReader& in) { return in.LongString().substr(0, kApplicationNameLength); }

// A count and that many texts; stops at the first one that does not fit.
std::vector<std::string> TextList(ResourceReader& in, bool cut) {
  std::vector<std::string> list;
  const uint16_t count = in.U16();
  // Testing for failure keeps a large count in a short file from running on. The text that failed
  // is still added, so the caller must check the reader before using the list.
  for (uint32_t i = 0; i < count && !in.Failed(); ++i) {
    list.push_back(cut ? Name(in) : in.LongString());
  }
  return list;
}

void WriteTextList(ResourceWriter& out, const std::vector<std::string>& list,
                   const std::string& what) {
  // The writer checks the count against 16 bits. `what` names the field in a refusal, with entries
  // numbered from 0, as in "clases 0".
  out.U16(list.size(), "el n\xFAmero de " + what);
  for (size_t i = 0; i < list.size(); ++i) out.LongString(list[i], what + " " + std::to_string(i));
}

}  // namespace

TMHWApplication::TMHWApplication(TTreeNode* node, std::vector<uint8_t> buffer)
    : TMHWResource(node), buffer_(std::move(buffer)) {}

std::unique_ptr<TMHWApplication> TMHWApplication::Create(TTreeNode* node, ResourceStatus* why) {
  std::vector<uint8_t> raw;
  ResourceStatus status = UnpackNode(node, raw);
  std::unique_ptr<TMHWApplication> app;
  if (status) {
    ResourceReader in(raw, kLeadingReserved);
    std::string initial = Name(in);
    std::string final = Name(in);
    std::string palette = Name(in);
    std::vector<std::string> classes = TextList(in, true);
    in.Skip(kMiddleReserved);
    std::vector<std::string> comments = TextList(in, false);
    if (in.Failed()) {
      status = ResourceStatus::Refused(kMalformedResourceMessage);
    } else {
      // The constructor is private, which rules out make_unique. The buffer can be moved now
      // because the fields already hold their own copies.
      app.reset(new TMHWApplication(node, std::move(raw)));
      app->InitialScript = std::move(initial);
      app->FinalScript = std::move(final);
      app->DefaultPalette = std::move(palette);
      app->ClassNames = std::move(classes);
      app->Comments = std::move(comments);
    }
  }
  if (why != nullptr) *why = status;
  return app;
}

ResourceStatus TMHWApplication::SaveToNode() {
  ResourceWriter out;
  out.Zeros(kLeadingReserved);
  out.LongString(InitialScript, "el script inicial");
  out.LongString(FinalScript, "el script final");
  out.LongString(DefaultPalette, "la paleta por defecto");
  WriteTextList(out, ClassNames, "clases");
  out.Zeros(kMiddleReserved);
  WriteTextList(out, Comments, "comentarios");
  out.Zeros(kTrailingReserved);
  if (out.Failed()) return ResourceStatus::FieldTooLarge(out.FailedField());
  return StoreInOwnNode(out.Data());
}

void TMHWApplication::SetComments(const std::vector<std::string>& Lines) { Comments = Lines; }

// Without a node, or with one that has no parent, the label still gets its line and the name after
// it is empty.
void TMHWApplication::WriteListing(std::vector<std::string>& Lines,
                                   const MessageTable& messages) const {
  const TTreeNode* node = Node();
  const TTreeNode* dir = node != nullptr ? node->Parent() : nullptr;
  Lines.push_back(std::string(41, '-'));
  Lines.push_back(messages[kMsgDirectory] + " " + (dir != nullptr ? dir->Text() : std::string()));
  Lines.push_back(messages[kMsgApplication] + " " +
                  (node != nullptr ? node->Text() : std::string()));
  Lines.push_back(messages[kMsgInitialScript] + " " + InitialScript);
  Lines.push_back(messages[kMsgFinalScript] + " " + FinalScript);
  Lines.push_back(messages[kMsgDefaultPalette] + " " + DefaultPalette);
  for (const std::string& c : ClassNames) Lines.push_back(messages[kMsgClass] + " : " + c);
  for (const std::string& c : Comments) Lines.push_back(messages[kMsgComments] + c);
}

}  // namespace tessera
