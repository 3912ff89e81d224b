#include "resources/scripttranslator.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/bytes.h"
#include "platform/textlines.h"
#include "resources/stringstack.h"

namespace tessera {

namespace {

// Opcodes whose role the translator knows.
constexpr uint32_t kOpEnd = 0;
constexpr uint32_t kOpCallMethod = 3;    // calls a method of the panel: its users are named
constexpr uint32_t kOpInsertFirst = 13;  // operands fill the first "#" of its pattern
constexpr uint32_t kOpForEnd = 15;       // closes a for loop
constexpr uint32_t kOpCall = 16;         // a call of every waiting expression
constexpr uint32_t kOpJump = 18;         // an unconditional jump: "else", or nothing
constexpr uint32_t kOpIf = 19;           // a conditional jump: an if block up to its target
constexpr uint32_t kOpAbsSecond = 22;    // 56, 22 and 108 in a row take an absolute value
constexpr uint32_t kOpForStart = 29;     // opens a for loop
constexpr uint32_t kOpLoopStart = 31;    // opens a while or do loop
constexpr uint32_t kOpDoEnd = 33;        // closes a do loop
constexpr uint32_t kOpWhileEnd = 34;     // closes a while loop
constexpr uint32_t kOpAbsFirst = 56;
constexpr uint32_t kOpAbs = 108;

bool Among(uint32_t op, std::initializer_list<uint32_t> ops) {
  return std::find(ops.begin(), ops.end(), op) != ops.end();
}

// Instructions whose line is never printed.
bool AlwaysHidden(uint32_t op) {
  return Among(op, {2, 6, 14, 30, 32, 35, 37, 38, 41, 42, 45, 47, 55}) || (op >= 20 && op <= 28);
}

// Statements that end in a semicolon although they are no call.
bool EndsInSemicolon(uint32_t op) { return Among(op, {12, 17, 54, 157, 158, 159, 161}); }

// Primary instructions that print their operand before or after their pattern without a blank.
bool OperandFirst(uint32_t op) { return Among(op, {12, 39, 40, 54}); }
bool OperandLast(uint32_t op) { return op >= 41 && op <= 53; }

constexpr char kForMarker[] = "<FOR>";
constexpr char kLoopMarker[] = "<LOOP>";
constexpr char kLineEnd[] = "\r\n";

// The work a translation may do, in characters of text built: far beyond what any real script
// needs (some tens of characters per byte of code), and a bound on time and memory for a table
// whose patterns grow without end.
constexpr size_t kBaseBudget = size_t{32} << 20;
constexpr size_t kBudgetPerByte = 256;

std::string Hex4(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

std::string Decimal(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

// The part of s before its last ","; empty when s holds none.
std::string_view BeforeLastComma(std::string_view s) {
  const size_t comma = s.rfind(',');
  return comma == std::string_view::npos ? std::string_view() : s.substr(0, comma);
}

// The value of a canonical non-negative decimal text (the form instruction numbers take), or -1.
int64_t InstructionNumber(std::string_view s) {
  if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return -1;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v <= INT32_MAX ? v : -1;
}

// A signed decimal number of 32 bits, as the loop start's operand should be.
bool IsNumber(std::string_view s, int64_t& value) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  return ec == std::errc() && ptr == end && value >= INT32_MIN && value <= INT32_MAX;
}

// The output so far, one piece per line written (each ends in CR LF; a piece may hold further
// line breaks from string constants). The loop ends fill in the last placeholder of their kind,
// so the pieces that hold each placeholder are indexed: the last one is found without a scan.
class OutputText {
 public:
  void Append(std::string piece) {
    pieces_.push_back(std::move(piece));
    Index(pieces_.size() - 1);
  }

  // Replaces the last occurrence of marker (one of the two placeholders) by text; nothing when
  // there is none. Returns the characters rebuilt.
  size_t ReplaceLast(std::string_view marker, std::string_view text) {
    std::set<size_t>& where = marker == kForMarker ? forPieces_ : loopPieces_;
    while (!where.empty()) {
      const size_t i = *where.rbegin();
      std::string& piece = pieces_[i];
      const size_t at = piece.rfind(marker);
      if (at == std::string::npos) {
        where.erase(i);
        continue;
      }
      piece.replace(at, marker.size(), text);
      Index(i);
      return piece.size();
    }
    return 0;
  }

  const std::vector<std::string>& Pieces() const { return pieces_; }

 private:
  void Index(size_t i) {
    const std::string& piece = pieces_[i];
    for (auto [marker, set] : {std::pair{kForMarker, &forPieces_}, {kLoopMarker, &loopPieces_}}) {
      if (piece.find(marker) != std::string::npos) {
        set->insert(i);
      } else {
        set->erase(i);
      }
    }
  }

  std::vector<std::string> pieces_;
  std::set<size_t> forPieces_;
  std::set<size_t> loopPieces_;
};

class Translator {
 public:
  explicit Translator(const BytecodeInput& in)
      : in_(in),
        budget_(kBaseBudget + kBudgetPerByte * std::min(in.Data.size(), size_t{1} << 24)) {}

  BytecodeText Run();

 private:
  // One instruction at p_; false when decoding ends after it.
  bool Step();
  // Steps 3 to 7 of an instruction: the operand, as text, and the move past it.
  void DecodeOperand(uint32_t op, const TAsmInstr& e, int64_t& opLen, std::string& mnem);
  bool BuildLine(uint32_t op, const TAsmInstr& e, int32_t modPush, const std::string& mnem);
  void PrintLine(uint32_t op, const TAsmInstr& e, const std::string& mnem, bool absolute,
                 int64_t start, int32_t number);
  void TakeOperands(uint32_t op, const TAsmInstr& e, int32_t& modPush);
  // line_ becomes name(first, the waiting expressions oldest first, and what line_ held up to its
  // last comma); the expression stack is emptied.
  void CallWithStack(const std::string& name, const std::string& first);
  void CloseLoop(uint32_t op);
  // Appends a line of the given text at the current indentation.
  void Output(std::string_view text);
  // Writes a comment line where the translation could not follow, and lists the problem.
  void Note(const std::string& text);
  void Problem(const std::string& text);

  uint8_t ByteAt(int64_t pos) const {
    return pos >= 0 && static_cast<uint64_t>(pos) < in_.Data.size()
               ? in_.Data[static_cast<size_t>(pos)]
               : 0;
  }
  // A big-endian number of count bytes (of more than four, the last four count); 0 for none.
  uint32_t NumberAt(int64_t pos, int64_t count) const {
    if (count <= 0) return 0;
    if (count > 4) {
      pos += count - 4;
      count = 4;
    }
    uint32_t v = 0;
    for (int64_t i = 0; i < count; ++i) v = v << 8 | ByteAt(pos + i);
    return v;
  }
  std::string FixedStringAt(int64_t pos, uint32_t maxLen) const {
    std::string s;
    for (uint32_t i = 0; i < maxLen; ++i) {
      const int64_t at = pos + i;
      if (at < 0 || static_cast<uint64_t>(at) >= in_.Data.size() || in_.Data[at] == 0) break;
      s.push_back(static_cast<char>(in_.Data[at]));
    }
    return s;
  }
  static std::string Where(int64_t pos, int32_t number) {
    return "posici\xF3n " + Hex4(static_cast<uint32_t>(pos)) + " (instrucci\xF3n " +
           std::to_string(number) + "): ";
  }
  std::string VariableText(uint32_t c, uint32_t v) const;
  std::string Usage(uint32_t method);

  void Spend(size_t n) { spent_ += n; }
  bool Exhausted() const { return spent_ > budget_; }

  const BytecodeInput& in_;
  const size_t budget_;
  size_t spent_ = 0;

  TStringStack expr_;
  TStringStack loops_;
  TStringStack control_;
  std::map<int32_t, int> pendingLabels_;  // instruction number -> blocks that close there
  OutputText out_;
  int32_t index_ = 0;
  int32_t indent_ = 1;
  bool suppress_ = false;
  std::string text_;
  std::string line_;
  std::string lastVar_;
  std::string lastClosed_;
  int64_t p_ = 0;
  int32_t lastOp_ = 0;
  int32_t beforeLastOp_ = 0;
  bool stopped_ = false;

  std::set<uint32_t> undefinedSeen_;
  std::set<std::string> problemsSeen_;
  std::vector<std::string> problems_;
  std::map<uint32_t, std::string> usages_;
};

std::string Translator::VariableText(uint32_t c, uint32_t v) const {
  if (c >= in_.ClassNames.size() || c >= in_.Classes.size() || in_.Classes[c] == nullptr) {
    return "UnknownClass" + Hex4(c) + ".UnknownVariable" + Hex4(v);
  }
  const TMHWClass& cls = *in_.Classes[c];
  std::string name = in_.ClassNames[c] + ".";
  if (v < cls.Vars.size()) return name + cls.Vars[v].Name;
  return name + "UnknownVariable" + Hex4(v);
}

std::string Translator::Usage(uint32_t method) {
  auto found = usages_.find(method);
  if (found == usages_.end()) {
    found =
        usages_.emplace(method, in_.MethodUsage ? in_.MethodUsage(method) : std::string()).first;
  }
  return found->second;
}

void Translator::Output(std::string_view text) {
  std::string piece(2 * static_cast<size_t>(std::max(indent_, 0)), ' ');
  piece.append(text);
  piece.append(kLineEnd);
  Spend(piece.size());
  out_.Append(std::move(piece));
}

void Translator::Problem(const std::string& text) {
  if (problemsSeen_.insert(text).second) problems_.push_back(text);
}

void Translator::Note(const std::string& text) {
  Output("// " + text);
  problems_.push_back(text);
}

void Translator::DecodeOperand(uint32_t op, const TAsmInstr& e, int64_t& opLen, std::string& mnem) {
  const int64_t parLen = e.ParLen;
  const int64_t s = static_cast<int64_t>(in_.CodeStart);
  if (e.Kind == "primary") {
    if (e.Par == "char") {
      // A string constant: its length, then the characters up to a zero byte, padded to an even
      // length counted from the code start.
      const uint32_t n = NumberAt(p_ + opLen, 2);
      std::string chars = FixedStringAt(p_ + opLen + parLen, n);
      p_ += opLen + parLen + static_cast<int64_t>(chars.size()) + 1;
      if ((p_ - s) % 2 != 0) p_ += 1;
      text_ = "\"";
      for (char c : chars) {
        if (c == '\n') {
          text_ += "\\n";
        } else {
          text_ += c;
        }
      }
      text_ += "\"";
    } else {
      // Numbers of more than two bytes lie at 4-byte (8-byte) places counted from the code start.
      if (parLen > 2 && (p_ + opLen - s) % 4 != 0) opLen += 2;
      if (parLen == 8 && (p_ + opLen - s) % 8 != 0) opLen += 4;
      if (e.Par == "int") {
        text_ = Decimal(NumberAt(p_ + opLen, parLen));
        p_ += opLen + parLen;
      } else if (e.Par == "var") {
        lastVar_ = VariableText(NumberAt(p_ + opLen, 2), NumberAt(p_ + opLen + 2, 2));
        text_ = lastVar_;
        p_ += opLen + parLen;
      }
    }
  } else if (e.Kind == "secondary") {
    p_ += opLen;
  } else if (e.Kind == "jump") {
    // A jump counts instructions, not bytes.
    const uint32_t d = NumberAt(p_ + opLen, parLen) + 1;
    const int32_t target = static_cast<int32_t>(static_cast<uint32_t>(index_) + d);
    text_ = "lbl_" + std::to_string(target);
    if (op == kOpJump) {
      if (d == 2) {
        suppress_ = true;  // a jump over one instruction hides itself
      } else if (control_.Peek() == "if" || lastClosed_ == "if") {
        ++pendingLabels_[target];
        mnem = "else";
      }
    }
    p_ += opLen + parLen;
  } else if (e.Kind == "loop") {
    text_ = Decimal(NumberAt(p_ + opLen, parLen));
    p_ += opLen + parLen;
  } else if (e.Kind == "function") {
    p_ += opLen;
    if (e.Par == "int") {
      const uint32_t v = NumberAt(p_, parLen);
      if (op == kOpCallMethod) expr_.Push(Hex4(v));
      text_ = Decimal(v);
      p_ += parLen;
    }
  }
}

void Translator::TakeOperands(uint32_t op, const TAsmInstr& e, int32_t& modPush) {
  for (int32_t i = 0; i < e.Pop && !Exhausted(); ++i) {
    const bool hasPlace = line_.find('#') != std::string::npos;
    // Past the stack's end every operand is the same placeholder; once it goes nowhere the rest
    // of the count changes nothing.
    if (expr_.Empty() && !hasPlace && modPush <= 0) break;
    std::string v = expr_.Pop();
    if (v.empty()) v = "ParamValue";
    if (modPush > 0) {
      Spend(v.size());
      loops_.Push(v);
      --modPush;
    }
    if (!hasPlace) continue;
    Spend(line_.size() + v.size());
    if (op == kOpInsertFirst) {
      line_.insert(line_.find('#'), v);
      line_.erase(line_.find('#'), 1);
    } else {
      line_.replace(line_.rfind('#'), 1, v);
      if (op == kOpCallMethod) {
        const std::string usage = Usage(static_cast<uint32_t>(HexStrToInt64(v)));
        Spend(usage.size());
        line_ += usage;
      }
    }
  }
}

void Translator::CallWithStack(const std::string& name, const std::string& first) {
  std::string args;
  for (size_t i = expr_.Count(); i-- > 0;) {
    args += expr_[i];
    args += ", ";
  }
  expr_.Clear();
  args += line_;
  Spend(args.size() + first.size() + name.size());
  line_ = name + "(" + first + std::string(BeforeLastComma(args)) + ")";
}

void Translator::CloseLoop(uint32_t op) {
  if (op == kOpForEnd) {
    const std::string a = loops_.Pop();
    const std::string b = loops_.Pop();
    const std::string c = loops_.Pop();
    const std::string d = loops_.Pop();
    Spend(
        out_.ReplaceLast(kForMarker, a + " = " + d + "; " + a + " < " + c + "; " + a + " += " + b));
    Spend(out_.ReplaceLast(kLoopMarker, "{"));
    line_ = "}";
  } else if (op == kOpWhileEnd) {
    const std::string x = loops_.Pop();
    Spend(out_.ReplaceLast(kLoopMarker, "while " + x + " {"));
    line_ = "}";
  } else {
    const std::string x = loops_.Pop();
    Spend(out_.ReplaceLast(kLoopMarker, "do {"));
    line_ = "} while (" + x + ")";
  }
  control_.Pop();
}

// The statement of an instruction from its pattern, its operand and the expressions it takes;
// what it leaves on the stacks. True for the absolute value of three instructions in a row.
bool Translator::BuildLine(uint32_t op, const TAsmInstr& e, int32_t modPush,
                           const std::string& mnem) {
  // The statement.
  if (!mnem.empty()) {
    if (e.Kind == "jump" || e.Kind == "loop") {
      line_ = mnem + " " + text_;
    } else if (e.Kind == "primary") {
      if (OperandFirst(op)) {
        line_ = text_ + mnem;
      } else if (OperandLast(op)) {
        line_ = mnem + text_;
      } else {
        line_ = text_ + " " + mnem;
      }
    } else {
      line_ = mnem;
    }
  }
  if (e.Peek > 0) line_ += expr_.Peek();
  Spend(line_.size());
  TakeOperands(op, e, modPush);

  // A call of an opcode that the table does not name takes every waiting expression, oldest
  // first; so does the call opcode after its first operand.
  if (e.Pop == 0 && e.Kind == "function" && e.Undefined == 1) CallWithStack(e.Name, "");
  if (op == kOpCall) {
    std::string first = expr_.Pop();
    if (!expr_.Empty()) first += ", ";
    CallWithStack(e.Name, first);
  }
  if (e.Kind == "loop") {
    for (size_t at = line_.find('$'); at != std::string::npos; at = line_.find('$', at)) {
      line_.replace(at, 1, lastVar_);
      at += lastVar_.size();
      Spend(line_.size());
      if (Exhausted()) break;
    }
  }
  if (op == kOpForEnd || op == kOpWhileEnd || op == kOpDoEnd) CloseLoop(op);

  if (e.Push > 0) {
    const bool operandOnly = e.Kind == "primary" && !(op >= 39 && op <= 53);
    expr_.Push(operandOnly ? text_ : line_);
  }
  const bool absolute = op == kOpAbs && beforeLastOp_ == kOpAbsFirst && lastOp_ == kOpAbsSecond;
  if (absolute) expr_.Push("abs(" + expr_.Pop() + ")");
  return absolute;
}

// The line an instruction prints, after the closing braces of the blocks that end at it.
void Translator::PrintLine(uint32_t op, const TAsmInstr& e, const std::string& mnem, bool absolute,
                           int64_t start, int32_t number) {
  if (e.Shift < 0) --indent_;
  if (line_.empty() || e.Push > 0) suppress_ = true;
  if (mnem == "else") line_ = "else";
  if ((e.Kind == "function" || EndsInSemicolon(op)) && op != kOpCallMethod) line_ += ";";

  std::string printed = line_;
  if (op == kOpForStart) {
    printed = "for (" + std::string(kForMarker) + ")";
  } else if (op == kOpLoopStart) {
    printed = kLoopMarker;
    control_.Push("loop");
  } else if (op == kOpIf) {
    const size_t underscore = line_.rfind('_');
    const int64_t target = InstructionNumber(underscore == std::string::npos
                                                 ? std::string_view(line_)
                                                 : std::string_view(line_).substr(underscore + 1));
    if (target >= 0) ++pendingLabels_[static_cast<int32_t>(target)];
    // The condition: what lies between the first "(" and the last ")".
    const size_t open = line_.find('(');
    const size_t close = line_.rfind(')');
    const int64_t from = open == std::string::npos ? 0 : static_cast<int64_t>(open) + 1;
    const int64_t to = close == std::string::npos ? -1 : static_cast<int64_t>(close);
    const std::string condition =
        to > from ? line_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)) : "";
    printed = "if (" + condition + ") {";
    control_.Push("if");
  }

  // The blocks that end at this instruction close before its line.
  lastClosed_.clear();
  for (auto closing = pendingLabels_.find(index_);
       closing != pendingLabels_.end() && closing->second > 0; --closing->second) {
    --indent_;
    Output("}");
    lastClosed_ = control_.Pop();
  }
  if (AlwaysHidden(op) || absolute) suppress_ = true;
  beforeLastOp_ = lastOp_;
  lastOp_ = static_cast<int32_t>(op);
  if (!suppress_) {
    Output(printed);
  } else {
    suppress_ = false;
  }
  if (mnem == "else") {
    control_.Push("else");
    Output("{");
    ++indent_;
  }
  if (op == kOpLoopStart) {
    int64_t count = 0;
    if (!IsNumber(text_, count)) {
      Note(Where(start, number) + "el bucle no lleva un n\xFAmero: \"" + text_ + "\"");
    } else if (count > 0) {
      suppress_ = true;  // the next instruction's line is dropped
    }
  }
}

bool Translator::Step() {
  const int64_t start = p_;
  const uint32_t op = NumberAt(p_, 2);
  // Opcodes past the table read like opcodes that the table does not name.
  std::optional<TAsmInstr> outside;
  if (op >= kAsmInstrCount) outside = DefaultAsmInstr(op);
  const TAsmInstr& e = outside ? *outside : (*in_.AsmInstr)[op];
  const int32_t number = index_;
  text_.clear();
  line_.clear();
  int64_t opLen = e.OpLen;
  int32_t modPush = e.ModPush;
  std::string mnem = e.Mnem;

  if (e.Undefined == 1 && undefinedSeen_.insert(op).second) {
    Problem((*in_.Messages)[kMsgUnknownFunction] + " " + Hex4(op));
  }

  DecodeOperand(op, e, opLen, mnem);
  Spend(text_.size());

  const bool absolute = BuildLine(op, e, modPush, mnem);
  PrintLine(op, e, mnem, absolute, start, number);
  if (e.Shift > 0) ++indent_;
  ++index_;

  if (p_ < start + 2) {
    Note(Where(start, number) + "la instrucci\xF3n " + Hex4(op) + " no avanza: se saltan 2 bytes");
    p_ = start + 2;
  }
  if (Exhausted()) {
    Note(Where(start, number) + "el texto es demasiado largo: la traducci\xF3n se detiene aqu\xED");
    stopped_ = true;
    return false;
  }
  return op != kOpEnd && p_ < static_cast<int64_t>(in_.Data.size());
}

BytecodeText Translator::Run() {
  p_ = static_cast<int64_t>(in_.CodeStart);
  // The first instruction is decoded even without code: the bytes past the end read as 0.
  while (Step()) {
  }
  while (!control_.Empty()) {
    --indent_;
    Output("}");
    control_.Pop();
  }

  BytecodeText result;
  for (const std::string& piece : out_.Pieces()) {
    for (const TextLine& line : SplitLines(piece)) result.Lines.emplace_back(line.Text);
  }
  // The last line decoded closes the script; a stop keeps its note and closes after it.
  if (result.Lines.empty() || stopped_) {
    result.Lines.push_back("}");
  } else {
    result.Lines.back() = "}";
  }
  result.Problems = std::move(problems_);
  result.LastOp = lastOp_;
  result.BeforeLastOp = beforeLastOp_;
  return result;
}

}  // namespace

BytecodeText TranslateBytecode(const BytecodeInput& input) { return Translator(input).Run(); }

}  // namespace tessera
