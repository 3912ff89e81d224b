// Any bytes as an application file: an application is made only when its counts and texts lie
// inside the file; it saves and reads back to the same fields.
#include <cstdlib>
#include <vector>

#include "fixtures/resourcefixture.h"
#include "resources/application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  TNodeTree tree;
  TTreeNode* node = testing::AddResourceNode(tree, "F.APP", std::span<const uint8_t>(data, size));
  auto app = TMHWApplication::Create(node);
  if (!app) return 0;
  for (const std::string* name : {&app->InitialScript, &app->FinalScript, &app->DefaultPalette}) {
    if (name->size() > kApplicationNameLength) std::abort();
  }
  MessageTable messages;
  messages.LoadBuiltins();
  std::vector<std::string> lines;
  app->WriteListing(lines, messages);
  if (!app->SaveToNode()) std::abort();  // what was read always fits
  auto again = TMHWApplication::Create(node);
  if (!again || again->InitialScript != app->InitialScript ||
      again->FinalScript != app->FinalScript || again->DefaultPalette != app->DefaultPalette ||
      again->ClassNames != app->ClassNames || again->Comments != app->Comments) {
    std::abort();
  }
  return 0;
}
