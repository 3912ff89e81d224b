#pragma once

#include <array>
#include <compare>
#include <map>
#include <string>

#include "firmware/messagetable.h"

namespace tessera {

// A language file holds the keys "Translation0" to "Translation414". Most of them fill the table;
// the others set captions and hints of the main window's menu items and tool buttons.
inline constexpr int kLanguageKeyCount = 415;
inline constexpr int kMainWindowKeyCount = kLanguageKeyCount - kMessageCount;

// The language-file key number behind each message position.
extern const std::array<int, kMessageCount> kMessageKeys;

enum class TextProperty { Caption, Hint };

// A language key that sets a text of a main-window component, with its built-in text.
struct MainWindowKey {
  int Key;
  const char* Component;
  TextProperty Property;
  const char* Builtin;
};
extern const std::array<MainWindowKey, kMainWindowKeyCount> kMainWindowKeys;

// Where the text of a language key goes: a table position or an entry of kMainWindowKeys (the
// other member is -1). Both are -1 for a number that is no key.
struct KeyTarget {
  int Position = -1;
  int MainWindowIndex = -1;
};
KeyTarget TargetOfKey(int key);

// Texts for the main window's components, by component name and property.
struct ComponentKey {
  std::string Component;
  TextProperty Property;
  auto operator<=>(const ComponentKey&) const = default;
};
using ComponentTexts = std::map<ComponentKey, std::string>;

}  // namespace tessera
