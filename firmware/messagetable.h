#pragma once

#include <array>
#include <string>

namespace tessera {

// Number of user-interface texts addressed by position.
inline constexpr int kMessageCount = 361;

// Built-in Spanish text of each position.
extern const std::array<const char*, kMessageCount> kBuiltinMessages;

// The table of user-interface texts in the active language (Windows-1252 bytes).
// Every position starts empty; a language load fills all of them at once.
class MessageTable {
 public:
  const std::string& operator[](int position) const;

  void Set(int position, std::string text);

  // Fills every position with its built-in text.
  void LoadBuiltins();

 private:
  std::array<std::string, kMessageCount> texts_;
};

}  // namespace tessera
