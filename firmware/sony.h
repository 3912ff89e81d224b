#pragma once

#include "firmware/imagefs.h"

namespace tessera {

class TFirmware;

// The Sony images keep a big-endian file system:
//   TS1A (type 16)      32-byte records, 4 bytes after the directory count or 8 behind a "NqNq"
//                       marker; "boot" is searched from 0x100000; two sections.
//   TS2, TS1 (24, 25)   30-byte records with 10-character names; the file tables of all
//                       directories follow the file counts; the address table is wherever the
//                       address of the first file table first stands; one section.
//   TS3 (26, 29)        as the Pioneer images, big-endian, the base address taken from the image;
//                       the file may be cut into blocks by headers (firmware/blockheaders.h), and
//                       a saved file keeps them.
const FileSystemFamily& SonyTS1AFamily();
const FileSystemFamily& SonyTS2Family();
const FileSystemFamily& SonyTS3Family();

bool LoadSonyTS1A(TFirmware& fw);
bool LoadSonyTS2(TFirmware& fw);
bool LoadSonyTS3(TFirmware& fw);

bool SaveSonyTS1A(TFirmware& fw);
bool SaveSonyTS2(TFirmware& fw);
bool SaveSonyTS3(TFirmware& fw);

}  // namespace tessera
