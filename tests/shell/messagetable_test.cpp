/*
 * Checks the mapping from language-file keys to message positions or main-window texts, and the
 * built-in texts behind both. The mapping is compared with an independent list of key runs, walked
 * from the first key to the last while the targets are collected. Comparing those targets with the
 * full ranges then proves that none is missed or used twice.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/languagekeys.h"

namespace tessera {
namespace {

// The runs of language keys onto table positions, typed from the layout of the language files;
// a run without a first position goes to the main window.
struct KeyRun {
  // Both key bounds are inclusive. The run {95, 124, 50} sends key 95 to position 50 and key 124
  // to position 79.
  int FirstKey, LastKey, FirstPosition;
};
// Positions do not rise steadily with the keys. Key 125 jumps to 206, keys 126 to 251 fill 80 to
// 205, and key 252 continues at 207.
constexpr KeyRun kRuns[] = {
    {0, 49, 0},      {50, 94, -1},    {95, 124, 50},   {125, 125, 206}, {126, 251, 80},
    {252, 283, 207}, {284, 284, -1},  {285, 319, 239}, {320, 320, -1},  {321, 321, 274},
    {322, 322, 278}, {323, 325, 275}, {326, 327, -1},  {328, 333, 279}, {334, 334, -1},
    {335, 384, 285}, {385, 388, -1},  {389, 414, 335},
};

TEST(MessageKeysTest, EveryKeyGoesWhereItsRunSaysAndEveryPositionGetsOneKey) {
  // Multisets keep duplicates, so a target reached by two keys makes the final comparison fail. A
  // plain set would hide it.
  std::multiset<int> positions;
  std::multiset<int> components;
  int key = 0;
  for (const KeyRun& run : kRuns) {
    // The key runs on from one run to the next. A gap or overlap in the list would make all later
    // expectations meaningless, so the test stops here.
    ASSERT_EQ(run.FirstKey, key) << "runs must follow each other";
    for (; key <= run.LastKey; ++key) {
      const KeyTarget t = TargetOfKey(key);
      if (run.FirstPosition < 0) {
        EXPECT_EQ(t.Position, -1) << "key " << key;
        ASSERT_GE(t.MainWindowIndex, 0) << "key " << key;
        EXPECT_EQ(kMainWindowKeys[static_cast<size_t>(t.MainWindowIndex)].Key, key);
        components.insert(t.MainWindowIndex);
      } else {
        // For key 300 in the run {285, 319, 239} this gives 239 + 300 - 285 = 254.
        EXPECT_EQ(t.Position, run.FirstPosition + key - run.FirstKey) << "key " << key;
        EXPECT_EQ(t.MainWindowIndex, -1) << "key " << key;
        positions.insert(t.Position);
      }
    }
  }
  // The last run ends at 414, so the loop leaves 415 here. A key added to the program without a
  // run in the list fails at this point.
  EXPECT_EQ(key, kLanguageKeyCount);
  std::set<int> everyPosition;
  for (int p = 0; p < kMessageCount; ++p) everyPosition.insert(p);
  EXPECT_EQ(positions, std::multiset<int>(everyPosition.begin(), everyPosition.end()));
  std::set<int> everyComponent;
  for (int i = 0; i < kMainWindowKeyCount; ++i) everyComponent.insert(i);
  EXPECT_EQ(components, std::multiset<int>(everyComponent.begin(), everyComponent.end()));

  // These are the nearest values outside the valid keys on either side. Both must report no
  // target, so callers can test the result before indexing.
  EXPECT_EQ(TargetOfKey(-1).Position, -1);
  EXPECT_EQ(TargetOfKey(415).Position, -1);
  EXPECT_EQ(TargetOfKey(415).MainWindowIndex, -1);
}

TEST(MessageKeysTest, EachComponentTextIsSetByOneKey) {
  std::set<ComponentKey> seen;
  for (const MainWindowKey& k : kMainWindowKeys) {
    // The pair of component and property has to be unique, not the component alone: one component
    // may have both a caption and a hint.
    EXPECT_TRUE(seen.insert({k.Component, k.Property}).second) << k.Component;
  }
}

TEST(BuiltinTextsTest, EdgeBlanksQuotesAndAccentsAreKept) {
  struct Case {
    int position;
    const char* text;
  };
  // A hex escape takes in every hex digit that follows it. Where the next letter is one, as the
  // "c" after \xE1 or the "a" after \xED, the literal is split in two to end the escape.
  const Case cases[] = {
      {8, "Ya existe un archivo llamado : "},
      {31, " --- Espacio libre en la secci\xF3n :"},
      {262, "\xA1 La clase \""},
      {263, "\" no se ha encontrado !"},
      {311, "El fichero \""},
      {312, "\" es diferente"},
      {313, "El fichero \""},
      {314, "\" no existe en Firmware 2"},
      {316, "El directorio \""},
      {317, "\" no se encuentra en el firmware 2"},
      {318, "El directorio \""},
      {319, "\" no se encuentra en el firmware 1"},
      {330, "\xA1 Los caracteres de "},
      {331, " son demasiado grandes !"},
      {295, ""},
      {20,
       "Firmware Pioneer BCT-14xx (RCU)|*.rcu|Firmware Pioneer BCT-15xx (BIN)|*.bin|"
       "Firmware Pioneer BCT-16xx (BIN)|*.bin|Parche Pioneer (RSC)|*.rsc"},
      {49,
       "Car\xE1"
       "cter :"},
      {206, "Editor de paneles -"},
      {278, "Informaci\xF3n"},
      {359,
       "ATENCI\xD3N: \xA1 La longitud del archivo es MENOR a la que deber\xED"
       "a tener para enviarse por paralelo+serie !"},
      {360, "Firmware Philips DSI185C Brontal (BIN)|*.bin"},
  };
  MessageTable table;
  // A new table holds empty texts until LoadBuiltins is called.
  EXPECT_EQ(table[0], "");
  table.LoadBuiltins();
  for (const Case& c : cases) EXPECT_EQ(table[c.position], c.text) << "position " << c.position;

  const KeyTarget edicion = TargetOfKey(54);
  // The index is checked before the cast, since -1 would become a huge array index.
  ASSERT_GE(edicion.MainWindowIndex, 0);
  const MainWindowKey& k = kMainWindowKeys[static_cast<size_t>(edicion.MainWindowIndex)];
  EXPECT_STREQ(k.Component, "Edicin1");
  EXPECT_EQ(k.Property, TextProperty::Caption);
  EXPECT_STREQ(k.Builtin, "&Edici\xF3n");
  const MainWindowKey& last =
      kMainWindowKeys[static_cast<size_t>(TargetOfKey(388).MainWindowIndex)];
  EXPECT_STREQ(last.Component, "ToolButton28");
  EXPECT_EQ(last.Property, TextProperty::Hint);
  EXPECT_STREQ(last.Builtin, "Comparar firmwares...");
}

}  // namespace
}  // namespace tessera
