#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessera {

// Size of a regular file, taken without reading it; nothing when the file does not exist, is not
// a regular file or cannot be opened for reading.
std::optional<uint64_t> RegularFileSize(const std::string& path);

// Reads a file that must hold exactly `size` bytes into buffer, followed by `padding` zero bytes.
// False when it cannot be opened or read, or holds more or fewer bytes than `size`.
bool ReadFileExactly(const std::string& path, uint64_t size, std::vector<uint8_t>& buffer,
                     size_t padding);

}  // namespace tessera
