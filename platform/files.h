#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessera {

enum class ReadStatus { Ok, CannotOpen, TooLarge };

// Reads a whole file, refusing before reading anything when it is larger than maxSize bytes.
// `extraZeros` zero bytes are appended after the file's bytes (images keep one after their last
// byte for the searches that look one byte past a match).
ReadStatus ReadFileLimited(const std::string& path, uint64_t maxSize, std::vector<uint8_t>& out,
                           size_t extraZeros = 0);

// Size of a regular file, or -1 when it is none or cannot be examined.
int64_t FileSizeOf(const std::string& path);

// True when path names an existing file that must not be replaced: not a regular file, or one
// whose permission bits let nobody write it (marked read-only; this holds for root too, whom the
// system would let write it).
bool IsReadOnlyTarget(const std::string& path);

// Writes the bytes to a temporary file beside path and renames it over path, so that a failed
// write never leaves a damaged or truncated target. A symbolic link is followed: the file it
// names is replaced, or created when the link dangles, and the link stays. The new file keeps
// the permissions of the old one, and its owner and group as far as the system lets this user
// give them (root always; another user keeps the group when a member of it). False when anything
// failed; the target is then as it was.
bool WriteFileReplacing(const std::string& path, const uint8_t* data, size_t size);
inline bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteFileReplacing(path, bytes.data(), bytes.size());
}

}  // namespace tessera
