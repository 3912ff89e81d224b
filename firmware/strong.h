#pragma once

#include "firmware/imagefs.h"

namespace tessera {

class TFirmware;

// The Strong receivers (types 5, 6 and 21) are flashed from record files: each record of 0x10008
// bytes carries one 64 KB block of flash behind a word left as read and the block's big-endian
// address (receiver address + 0x20000000), in any order, blocks possibly missing or repeated. The
// loader assembles the image from the first record of each block; the file system in it is
// big-endian, the address table follows the file counts and each section's file tables follow
// its data.
const FileSystemFamily& StrongFamily();
// The Strong 8100 images (type 6), which take a free run of 64 KB above the first section as
// their second one.
const FileSystemFamily& Strong8100Family();

// The bytes of a record file as a record holds them.
inline constexpr uint32_t kStrongBlockSize = 0x10000;
inline constexpr uint32_t kStrongRecordSize = 0x10008;
inline constexpr uint32_t kStrongRecordHeader = 8;
inline constexpr uint32_t kStrongAddressBias = 0x20000000;

bool LoadStrong(TFirmware& fw);
// Lays the tree into a copy of the assembled image, puts the fonts back, copies every block of
// the image into the first record that carries it and writes the whole record file: the same
// records, order and size as the file opened.
bool SaveStrong(TFirmware& fw);

}  // namespace tessera
