#pragma once

#include <cstdint>
#include <vector>

namespace tessera {

// Files of the Sony TS3 receivers may be cut into blocks by headers. A header run is one or more
// occurrences of the word "bl_magic_word", each beginning 25 to 59 bytes after the one before; the
// 4 bytes before the run's first word belong to it, and the payload resumes 24 bytes after the
// beginning of its last word. The image is the concatenation of the payload chunks that a header
// run follows; a run whose last word begins less than 60 bytes before the end of the file ends the
// payload. A file is blocked when the word begins within its first 15 bytes.

inline constexpr char kBlockWord[] = "bl_magic_word";
inline constexpr uint32_t kBlockWordLength = 13;

// Whether the file begins with a header run.
bool IsBlockedFile(const std::vector<uint8_t>& file);

// The offset where the payload resumes after the header run at `from`, or the file's size when no
// payload follows.
uint32_t FindBlockPayload(const std::vector<uint8_t>& file, uint32_t from);

// The image a file holds: its payload chunks one after the other, the rest up to the file's size
// zero. A plain file is its own image. `payload` receives the bytes the chunks hold.
std::vector<uint8_t> UnblockedImage(const std::vector<uint8_t>& file, uint32_t* payload = nullptr);

// Puts the first bytes of `image` back into the payload chunks of the blocked `file`, in place;
// the headers and the bytes after the last header run stay.
void ReblockImage(std::vector<uint8_t>& file, const std::vector<uint8_t>& image);

}  // namespace tessera
