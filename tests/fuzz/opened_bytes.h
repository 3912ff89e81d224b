#pragma once

// A receiver file opened from bytes as the fuzz targets and their seed programs open it: the
// built-in texts, a prompt that keeps what the loader shows, and a tree of its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "firmware/firmware.h"

namespace tessera::fuzzing {

struct OpenedBytes {
  OpenedBytes(int type, std::vector<uint8_t> bytes) : app(prompt) {
    app.Messages.LoadBuiltins();
    fw = std::make_unique<TFirmware>("fuzz.bin", type, tree, app, std::move(bytes));
  }
  OpenedBytes(const OpenedBytes&) = delete;
  OpenedBytes& operator=(const OpenedBytes&) = delete;

  ScriptedPrompt prompt;
  FormatContext app;
  TNodeTree tree;
  std::unique_ptr<TFirmware> fw;
};

}  // namespace tessera::fuzzing
