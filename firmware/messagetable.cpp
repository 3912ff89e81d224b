/*
 * Holds the interface texts in a fixed array and throws for positions outside 0 to 360.
 */
#include "firmware/messagetable.h"

#include <stdexcept>

namespace tessera {

const std::string& MessageTable::operator[](int position) const {
  if (position < 0 || position >= kMessageCount) throw std::out_of_range("message position");
  return texts_[static_cast<size_t>(position)];
}

void MessageTable::Set(int position, std::string text) {
  if (position < 0 || position >= kMessageCount) throw std::out_of_range("message position");
  texts_[static_cast<size_t>(position)] = std::move(text);
}

void MessageTable::LoadBuiltins() {
  // Replaces texts stored earlier with Set; a std::string cannot take a null pointer.
  for (size_t i = 0; i < texts_.size(); ++i) texts_[i] = kBuiltinMessages[i];
}

}  // namespace tessera
