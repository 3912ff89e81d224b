/*
 * Stores the message texts by position with checked access, and finds the target of a language key
 * through a reverse map. LoadBuiltins overwrites every position, so it has to run before any Set
 * whose text should last.
 */
#include "shell/messagetable.h"

#include <stdexcept>

namespace tessera {

namespace {

// The inverse of the two key tables, built once.
struct KeyTargets {
  KeyTargets() {
    for (int p = 0; p < kMessageCount; ++p) {
      const int key = kMessageKeys[static_cast<size_t>(p)];
      if (key >= 0 && key < kLanguageKeyCount) byKey[static_cast<size_t>(key)].Position = p;
    }
    for (int i = 0; i < kMainWindowKeyCount; ++i) {
      const int key = kMainWindowKeys[static_cast<size_t>(i)].Key;
      if (key >= 0 && key < kLanguageKeyCount) byKey[static_cast<size_t>(key)].MainWindowIndex = i;
    }
  }
  // Both members of every entry start at -1, so a key found in neither table reports no target.
  std::array<KeyTarget, kLanguageKeyCount> byKey;
};

}  // namespace

KeyTarget TargetOfKey(int key) {
  static const KeyTargets targets;
  if (key < 0 || key >= kLanguageKeyCount) return {};
  return targets.byKey[static_cast<size_t>(key)];
}

const std::string& MessageTable::operator[](int position) const {
  // Tested while still signed, as the cast would turn -1 into a huge index.
  if (position < 0 || position >= kMessageCount) throw std::out_of_range("message position");
  return texts_[static_cast<size_t>(position)];
}

void MessageTable::Set(int position, std::string text) {
  if (position < 0 || position >= kMessageCount) throw std::out_of_range("message position");
  texts_[static_cast<size_t>(position)] = std::move(text);
}

void MessageTable::LoadBuiltins() {
  for (size_t i = 0; i < texts_.size(); ++i) texts_[i] = kBuiltinMessages[i];
}

}  // namespace tessera
