#include "shell/openfilter.h"

#include <gtest/gtest.h>

#include <vector>

#include "firmware/receivertypes.h"

namespace tessera {
namespace {

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t bar = s.find('|', from);
    parts.push_back(s.substr(from, bar - from));
    if (bar == std::string::npos) return parts;
    from = bar + 1;
  }
}

// The description of the pair at 1-based filter index i.
std::string Entry(const std::string& filter, int i) {
  const auto parts = Split(filter);
  return parts.at(static_cast<size_t>(2 * (i - 1))) + "|" +
         parts.at(static_cast<size_t>(2 * i - 1));
}

TEST(OpenFilter, OneEntryPerTypeInTypeOrder) {
  MessageTable messages;
  messages.LoadBuiltins();
  const std::string filter = FirmwareOpenFilter(messages);
  ASSERT_EQ(Split(filter).size(), 62u);
  EXPECT_EQ(Entry(filter, 1), "Firmware Pioneer BCT-14xx (RCU)|*.rcu");
  EXPECT_EQ(Entry(filter, 4), "Parche Pioneer (RSC)|*.rsc");
  EXPECT_EQ(Entry(filter, 12), "Firmware Pioneer BCT-13xx (BIN)|*.bin");
  EXPECT_EQ(Entry(filter, 26), "Firmware Sony TS3 (SFF)|*.sff");
  EXPECT_EQ(Entry(filter, 31), "Firmware Philips DSI185C Brontal (BIN)|*.bin");
}

TEST(OpenFilter, LanguageTextsCannotMoveTheTypes) {
  MessageTable messages;
  messages.LoadBuiltins();
  const ReceiverType& t12 = *FindReceiverType(12);
  const ReceiverType& t13 = *FindReceiverType(13);
  const ReceiverType& t14 = *FindReceiverType(14);
  const ReceiverType& t15 = *FindReceiverType(15);
  messages.Set(t12.MessagePosition, "Pioneer BCT-13xx firmware (BIN)|*.bin");
  // Two pairs in one text, a text without a pattern, and a copy of an earlier entry.
  messages.Set(t13.MessagePosition, "A|*.a|B|*.b");
  messages.Set(t14.MessagePosition, "Philips patch");
  messages.Set(t15.MessagePosition, "Pioneer BCT-13xx firmware (BIN)|*.bin");
  // The text of the four-entry list is not used at all.
  messages.Set(20, "Only|*.one");

  const std::string filter = FirmwareOpenFilter(messages);
  ASSERT_EQ(Split(filter).size(), 62u);
  EXPECT_EQ(Entry(filter, 12), "Pioneer BCT-13xx firmware (BIN)|*.bin");
  EXPECT_EQ(Entry(filter, 13), "Firmware Nokia 9701s (BIN)|*.bin");
  EXPECT_EQ(Entry(filter, 14), "Parche Philips (BIN)|*.bin");
  EXPECT_EQ(Entry(filter, 15), "Parche Sony (BIN)|*.bin");
  EXPECT_EQ(Entry(filter, 1), "Firmware Pioneer BCT-14xx (RCU)|*.rcu");

  // Where a translated text takes the built-in text of a later type, that type is told apart by
  // its number.
  messages.LoadBuiltins();
  messages.Set(FindReceiverType(1)->MessagePosition, "Parche Pioneer (RSC)|*.rsc");
  const std::string clash = FirmwareOpenFilter(messages);
  EXPECT_EQ(Entry(clash, 1), "Parche Pioneer (RSC)|*.rsc");
  EXPECT_EQ(Entry(clash, 4), "Parche Pioneer (RSC) 4|*.rsc");
}

TEST(OpenFilter, TheCompareWindowOffersTheImageTypes) {
  MessageTable messages;
  messages.LoadBuiltins();
  // The image types in type order, and the index of each in the compare filter.
  std::vector<int> imageTypes;
  for (const ReceiverType& t : ReceiverTypes()) {
    if (!t.IsPatch) imageTypes.push_back(t.Type);
  }
  ASSERT_EQ(imageTypes.size(), 26u);
  const std::string filter = CompareOpenFilter(messages);
  ASSERT_EQ(Split(filter).size(), 52u);
  for (size_t i = 0; i < imageTypes.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const ReceiverType& t = *FindReceiverType(imageTypes[i]);
    EXPECT_EQ(TypeOfCompareFilterIndex(index), t.Type) << "index " << index;
    EXPECT_EQ(Entry(filter, index), messages[t.MessagePosition]) << "index " << index;
  }
  for (int outside : {0, 27, -1}) EXPECT_EQ(TypeOfCompareFilterIndex(outside), 0);

  // The language's texts are taken as they are, and no text can move a type.
  messages.Set(FindReceiverType(16)->MessagePosition, "Sony TS1A firmware (BIN)|*.bin");
  messages.Set(FindReceiverType(5)->MessagePosition, "broken");
  messages.Set(295, "Only|*.one");
  const std::string translated = CompareOpenFilter(messages);
  EXPECT_EQ(Entry(translated, 13), "Sony TS1A firmware (BIN)|*.bin");
  EXPECT_EQ(Entry(translated, 4), "Firmware Strong 8000 (BIN)|*.bin");
  EXPECT_EQ(Split(translated).size(), 52u);
}

}  // namespace
}  // namespace tessera
