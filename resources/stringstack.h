#pragma once

// A list of strings used as a stack: the script translator keeps its expressions, its loop
// parameters and its open blocks on three of them.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tessera {

class TStringStack {
 public:
  // S becomes the top entry.
  void Push(std::string S) { entries_.push_back(std::move(S)); }
  // Removes and returns the top entry; an empty stack gives the empty string and stays empty.
  std::string Pop() {
    if (entries_.empty()) return {};
    std::string top = std::move(entries_.back());
    entries_.pop_back();
    return top;
  }
  // The top entry, left in place; the empty string for an empty stack.
  const std::string& Peek() const { return entries_.empty() ? empty_ : entries_.back(); }

  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  // Entry i counted from the top (0 is the top).
  const std::string& operator[](size_t i) const { return entries_[entries_.size() - 1 - i]; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;  // the top is the last element
  inline static const std::string empty_;
};

}  // namespace tessera
