/*
 * Reads the variables of a class from a node, edits them in memory and packs them again. The data
 * is a 14-byte header, descriptors of varying length, the class name and then the variable names
 * in descriptor order, so reading goes over the variables twice. Inserting, deleting and moving
 * change Vars alone; the node follows at SaveToNode. A save starts from the header as it was read
 * and puts the new count and sizes into it, so the buffer has to be kept as long as the object.
 */
#include "resources/class.h"

#include <cstdio>
#include <utility>

#include "resources/resourcebytes.h"

namespace tessera {

namespace {

constexpr size_t kHeaderSize = 14;
constexpr uint8_t kNotDecimalBit = 0x40;  // set unless the type is 2 or 3
constexpr uint8_t kArrayBit = 0x80;

// Message positions of the listing.
constexpr int kMsgDirectory = 296;      // "Directorio :"
constexpr int kMsgClassFile = 298;      // "Clase :"
constexpr int kMsgClassName = 299;      // "Nombre de la clase :"
constexpr int kMsgVariableCount = 300;  // "Número de variables :"
constexpr int kMsgVarName = 301;        // "Nombre Variable"
constexpr int kMsgVarType = 302;        // "Tipo Variable"
constexpr int kMsgVarDims = 303;        // "Número de dimensiones Variable"
constexpr int kMsgVarDim1 = 304;        // "Dimensión1 Variable"
constexpr int kMsgVarDim2 = 305;        // "Dimensión2 Variable"
constexpr int kMsgVarLen1 = 306;        // "Longitud1 Variable"
constexpr int kMsgVarLowerCase = 307;   // "Minúsculas Variable"
constexpr int kMsgVarPrecision = 308;   // "Precisión Variable"

// How a descriptor goes on after its type byte: LengthAndFlag has a byte for Len2 and 16 bits for
// Len1, ByteLength a byte for Len1, and Nibbles one byte with Len2 in the high half and Len1 in
// the low.
enum class ParamGroup { LengthAndFlag, ByteLength, Nibbles, None };

// Reading and writing both choose the layout here, so moving a type to another group changes what
// existing files mean.
ParamGroup GroupOf(int type) {
  switch (type) {
    case 0:
    case 1:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
      return ParamGroup::LengthAndFlag;
    case 2:
    case 5:
      return ParamGroup::ByteLength;
    case 3:
    case 10:
      return ParamGroup::Nibbles;
    default:
      return ParamGroup::None;
  }
}

// Example: C1 01 00 14 00 05 00 01 is type 1 with the array bit, Len2 1, Len1 20, Dim1 5 and Dim2
// 1, hence one dimension. The 0x40 bit is not looked at.
TClassVariable ReadDescriptor(ResourceReader& in) {
  TClassVariable v;
  const uint8_t b0 = in.U8();
  const uint8_t b1 = in.U8();
  v.Type = b0 & 15;
  v.Dims = (b0 & kArrayBit) ? 2 : 0;
  switch (GroupOf(v.Type)) {
    case ParamGroup::LengthAndFlag:
      v.Len2 = b1;
      v.Len1 = in.U16();
      break;
    case ParamGroup::ByteLength:
      v.Len1 = b1;
      break;
    case ParamGroup::Nibbles:
      v.Len1 = b1 & 15;
      v.Len2 = b1 >> 4;
      break;
    case ParamGroup::None:  // types 11 to 15 take their parameter byte and keep no value
      break;
  }
  if (v.Dims == 2) {
    v.Dim1 = in.U16();
    v.Dim2 = in.U16();
    // The file has a single array bit; a second dimension of 1 is what marks a one-dimensional
    // array.
    if (v.Dim2 == 1) v.Dims = 1;
  }
  return v;
}

std::string VariableField(std::string_view what, size_t i) {
  return std::string(what) + " de la variable " + std::to_string(i);
}

// A negative value does not fit a field either: as an unsigned number it is far too large.
uint64_t FieldValue(int32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); }

// What the writer's field checks cannot see: a type without a known encoding and the four-bit
// halves of types 3 and 10.
ResourceStatus CheckVariable(const TClassVariable& v, size_t i) {
  if (v.Type > kLastStoredVariableType) {
    return ResourceStatus::FieldTooLarge(VariableField("el tipo", i));
  }
  if (GroupOf(v.Type) == ParamGroup::Nibbles) {
    // Has to be refused before the halves are packed: Len1 16 with Len2 0 would give the byte
    // 0x10, which reads back as Len1 0 and Len2 1.
    if (v.Len1 < 0 || v.Len1 > 15) return ResourceStatus::FieldTooLarge(VariableField("Len1", i));
    if (v.Len2 < 0 || v.Len2 > 15) return ResourceStatus::FieldTooLarge(VariableField("Len2", i));
  }
  // Names end at a zero byte, so one inside a name would split it and shift the names of all later
  // variables.
  if (v.Name.find('\0') != std::string::npos) {
    return ResourceStatus::Refused(kNameWithZeroByteMessage);
  }
  return ResourceStatus::Ok();
}

void WriteDescriptor(ResourceWriter& out, const TClassVariable& v, size_t i) {
  // Dims is not consulted: the dimensions themselves decide whether the array bit and the two
  // sizes are written.
  const bool array = v.Dim1 > 1 || v.Dim2 > 1;
  // An array of type 1 gives 1 + 0x40 + 0x80 = 0xC1; a plain type 2 stays 0x02.
  out.U8(v.Type + (v.Type != 2 && v.Type != 3 ? kNotDecimalBit : 0) + (array ? kArrayBit : 0),
         VariableField("el tipo", i));
  switch (GroupOf(v.Type)) {
    case ParamGroup::LengthAndFlag:
      out.U8(FieldValue(v.Len2), VariableField("Len2", i));
      out.U16(FieldValue(v.Len1), VariableField("Len1", i));
      break;
    case ParamGroup::ByteLength:
      out.U8(FieldValue(v.Len1), VariableField("Len1", i));
      break;
    case ParamGroup::Nibbles:
      // Len2 2 and Len1 10 give 0x2A. CheckVariable has already held both to 0 to 15.
      out.U8(static_cast<uint64_t>(v.Len2 << 4 | v.Len1), VariableField("Len1", i));
      break;
    case ParamGroup::None:
      break;
  }
  if (array) {
    out.U16(FieldValue(v.Dim1), VariableField("Dim1", i));
    out.U16(FieldValue(v.Dim2), VariableField("Dim2", i));
  }
}

std::string Hex3(size_t i) {
  // Three digits are a minimum: 10 gives "00A" and 4096 gives "1000". The buffer has room for the
  // 16 digits of a 64-bit index.
  char buf[24];
  std::snprintf(buf, sizeof buf, "%03zX", i);
  return buf;
}

}  // namespace

// The size is taken from buffer_ because the parameter has been moved from, so buffer_ must be
// declared before dataSize_.
TMHWClass::TMHWClass(TTreeNode* node, std::vector<uint8_t> buffer)
    : TMHWResource(node),
      buffer_(std::move(buffer)),
      dataSize_(static_cast<int32_t>(buffer_.size())) {}

std::unique_ptr<TMHWClass> TMHWClass::Create(TTreeNode* node, ResourceStatus* why) {
  std::vector<uint8_t> raw;
  ResourceStatus status = UnpackNode(node, raw);
  std::unique_ptr<TMHWClass> cls;
  if (status) {
    ResourceReader in(raw);
    const uint16_t count = in.U16();
    // Skips the sizes stored in the header; the names are found by their ending zeros instead.
    in.Seek(kHeaderSize);
    std::vector<TClassVariable> vars;
    for (uint32_t i = 0; i < count && !in.Failed(); ++i) vars.push_back(ReadDescriptor(in));
    std::string className = in.ZeroEnded();
    for (TClassVariable& v : vars) {
      if (in.Failed()) break;
      v.Name = in.ZeroEnded();
    }
    if (in.Failed()) {
      status = ResourceStatus::Refused(kMalformedResourceMessage);
    } else {
      cls.reset(new TMHWClass(node, std::move(raw)));
      cls->Vars = std::move(vars);
      cls->ClassName = std::move(className);
    }
  }
  if (why != nullptr) *why = status;
  return cls;
}

ResourceStatus TMHWClass::SaveToNode() {
  if (ClassName.find('\0') != std::string::npos) {
    return ResourceStatus::Refused(kNameWithZeroByteMessage);
  }
  size_t nameBytes = 0;
  for (size_t i = 0; i < Vars.size(); ++i) {
    // All variables are checked before any output is made, so a refusal leaves the node alone.
    if (ResourceStatus checked = CheckVariable(Vars[i], i); !checked) return checked;
    // The ending zero counts too: "A" and "BC" take 2 + 3 = 5 bytes.
    nameBytes += Vars[i].Name.size() + 1;
  }

  ResourceWriter out;
  // Bytes 2 to 7 pass unchanged from the file as read; the rest of the header is overwritten
  // below. buffer_ must hold at least these 14 bytes.
  out.Bytes(std::span<const uint8_t>(buffer_.data(), kHeaderSize));
  out.U16At(0, Vars.size(), "el n\xFAmero de variables");
  out.U16At(10, ClassName.size() + 1, "el nombre de la clase");
  out.U16At(12, nameBytes, "los nombres de las variables");
  for (size_t i = 0; i < Vars.size(); ++i) WriteDescriptor(out, Vars[i], i);
  // Descriptors differ in length, so their total is known only now. It must be taken before the
  // names are added, or they would be counted as well.
  out.U16At(8, out.Size() - kHeaderSize, "los descriptores");
  out.ZeroEnded(ClassName);
  for (const TClassVariable& v : Vars) out.ZeroEnded(v.Name);
  out.Zeros(2);
  if (out.Failed()) return ResourceStatus::FieldTooLarge(out.FailedField());

  ResourceStatus stored = StoreInOwnNode(out.Data());
  // Follows the node only after a successful store; buffer_ keeps the bytes first read.
  if (stored) dataSize_ = static_cast<int32_t>(out.Size());
  return stored;
}

void TMHWClass::InitVariable(TClassVariable& variable, const MessageTable& messages) {
  variable = TClassVariable{.Name = messages[kMsgNewVariableName],
                            .Type = 2,
                            .Dims = 0,
                            .Dim1 = 1,
                            .Dim2 = 1,
                            .Len1 = 10,
                            .Len2 = 0};
}

bool TMHWClass::InsertVariable(int32_t AfterIndex, const MessageTable& messages) {
  // -1 inserts at the front and VarCount() - 1 at the end; an empty list takes only -1.
  if (AfterIndex < -1 || AfterIndex >= VarCount()) return false;
  TClassVariable v;
  InitVariable(v, messages);
  Vars.insert(Vars.begin() + (AfterIndex + 1), std::move(v));
  return true;
}

bool TMHWClass::DeleteVariable(int32_t Index) {
  if (Index < 0 || Index >= VarCount()) return false;
  Vars.erase(Vars.begin() + Index);
  return true;
}

// `To` is the index the variable has afterwards, since it is removed before it is put back: moving
// 0 to 2 in A B C D gives B C A D.
bool TMHWClass::MoveVariable(int32_t From, int32_t To) {
  if (From < 0 || From >= VarCount() || To < 0 || To >= VarCount()) return false;
  TClassVariable v = std::move(Vars[static_cast<size_t>(From)]);
  Vars.erase(Vars.begin() + From);
  Vars.insert(Vars.begin() + To, std::move(v));
  return true;
}

void TMHWClass::WriteListing(std::vector<std::string>& Lines, const MessageTable& messages,
                             const TVariableTypeTable& variableTypes) const {
  const TTreeNode* node = Node();
  const TTreeNode* dir = node != nullptr ? node->Parent() : nullptr;
  Lines.push_back(std::string(41, '-'));
  Lines.push_back(messages[kMsgDirectory] + " " + (dir != nullptr ? dir->Text() : std::string()));
  Lines.push_back(messages[kMsgClassFile] + " " + (node != nullptr ? node->Text() : std::string()));
  Lines.push_back(messages[kMsgClassName] + " " + ClassName);
  Lines.push_back(messages[kMsgVariableCount] + " " + std::to_string(VarCount()));
  for (size_t i = 0; i < Vars.size(); ++i) {
    const TClassVariable& v = Vars[i];
    const std::string label = " " + Hex3(i) + " : ";
    Lines.push_back(std::string(17, '-'));
    Lines.push_back(messages[kMsgVarName] + label + v.Name);
    Lines.push_back(messages[kMsgVarType] + label +
                    std::string(VariableTypeName(variableTypes, v.Type)));
    Lines.push_back(messages[kMsgVarDims] + label + std::to_string(v.Dims));
    Lines.push_back(messages[kMsgVarDim1] + label + std::to_string(v.Dim1));
    Lines.push_back(messages[kMsgVarDim2] + label + std::to_string(v.Dim2));
    Lines.push_back(messages[kMsgVarLen1] + label + std::to_string(v.Len1));
    // For these types Len2 is listed as a flag, where any value but 1 shows as False. Types 4, 7
    // and 9 share the layout but get no such line.
    if (v.Type == 0 || v.Type == 1 || v.Type == 6 || v.Type == 8) {
      Lines.push_back(messages[kMsgVarLowerCase] + label + (v.Len2 == 1 ? "True" : "False"));
    }
    if (v.Type == 3) Lines.push_back(messages[kMsgVarPrecision] + label + std::to_string(v.Len2));
  }
}

}  // namespace tessera
