/*
 * Checks how a StoredKey reads and writes settings whose stored values may be out of range,
 * non-finite or missing. The descriptors are constexpr and hold no values: every test puts data
 * into a MemorySettingsStore and reads it back through a key, passing the default at the call.
 * Keys with a placeholder are first turned into a concrete name by For, and that name is then
 * handed to the read or write. Tests that check warnings create a LogCapture before the access
 * that may log.
 */
#include "platform/storage/stored_key.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"

namespace sr {
namespace {

constexpr StoredKey kRate{"Rate", StoredKey::Type::Float, 0.5, 20, 0, "1", "a rate"};
constexpr StoredKey kCount{"Count", StoredKey::Type::Int, 0, 100, 0, "0", "a count"};
// The 3 limits comma-separated items, not characters: "a,b,,c,d" reads as "a,b,", which is four
// characters but three items, the last one empty.
constexpr StoredKey kList{"List", StoredKey::Type::Text, 0, 0, 3, "\"\"", "a list"};

// What an edited store may hold, and what the game reads instead.
TEST(StoredKey, OutOfRangeValuesAreClampedAndNonFiniteOnesGiveTheDefault) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float stored;
    float read;
  };
  // The default of 1 differs from both bounds, so an infinity clamped to 20 or 0.5 would fail
  // here.
  const Case cases[] = {{5, 5}, {1e5f, 20}, {-3, 0.5f}, {inf, 1}, {-inf, 1}, {std::nanf(""), 1}};
  for (const Case& c : cases) {
    MemorySettingsStore store;
    store.SetFloat("Rate", c.stored);
    EXPECT_FLOAT_EQ(kRate.ReadFloat(store, 1), c.read) << c.stored;
  }
  MemorySettingsStore store;
  // 99 lies above the maximum of 20, so this would fail if defaults were clamped too.
  EXPECT_FLOAT_EQ(kRate.ReadFloat(store, 99), 99) << "an absent key gives the default as it is";
  store.SetInt("Count", -7);
  EXPECT_EQ(kCount.ReadInt(store, 3), 0);
  store.SetInt("IncXCount", 700);
  // The range still comes from kCount while the value comes from the named key. "Count" still
  // holds -7, so reading the wrong key would give 0.
  EXPECT_EQ(kCount.ReadInt(store, 3, "IncXCount"), 100);
  store.SetString("List", "a,b,,c,d");
  EXPECT_EQ(kList.ReadText(store, ""), "a,b,");
}

// A pattern's name, whatever its placeholder is called, gives each name a key of its own.
TEST(StoredKey, APatternGivesEachNameItsOwnKey) {
  constexpr StoredKey kSeen{"Hint<Kind>", StoredKey::Type::Toggle, 0, 1, 0, "0", "seen"};
  constexpr StoredKey kLevel{"Inc<ID>Level", StoredKey::Type::Int, 0, 100, 0, "0", "a level"};
  EXPECT_EQ(kSeen.For("StatGate").view(), "HintStatGate");
  EXPECT_EQ(kLevel.For("Damage").view(), "IncDamageLevel");
  MemorySettingsStore store;
  kSeen.WriteInt(store, 1, kSeen.For("StatGate"));
  // Were the name ignored, this would read the 1 just written for StatGate.
  EXPECT_EQ(kSeen.ReadInt(store, 0, kSeen.For("SpoolStack")), 0);
  LogCapture log;
  EXPECT_EQ(kLevel.WriteInt(store, 500, kLevel.For("Damage")), 100) << "written within the range";
  EXPECT_EQ(store.GetInt("IncDamageLevel"), 100);
  EXPECT_EQ(log.Count("settings key \"IncDamageLevel\" is given 500, outside 0 to 100; 100 is stored"), 1);
}

// Both ends of a range are kept as stored, silently, whole-int ranges included.
TEST(StoredKey, ValuesAtEitherEndOfTheRangeReadAsStored) {
  constexpr StoredKey kCounter{"Counter", StoredKey::Type::Int, INT32_MIN, INT32_MAX, 0, "0",
                               "wraps"};
  LogCapture log;
  struct IntCase {
    const StoredKey& key;
    int stored;
  } ints[] = {{kCount, 0}, {kCount, 100}, {kCounter, INT32_MIN}, {kCounter, INT32_MAX}};
  // The default of 7 matches none of the stored values, so falling back to it cannot pass
  // unnoticed.
  for (const IntCase& c : ints) {
    MemorySettingsStore store;
    store.SetInt(c.key.key, c.stored);
    EXPECT_EQ(c.key.ReadInt(store, 7), c.stored) << c.key.key << " " << c.stored;
  }
  for (const float stored : {0.5f, 20.0f}) {
    MemorySettingsStore store;
    store.SetFloat("Rate", stored);
    EXPECT_EQ(kRate.ReadFloat(store, 1), stored) << stored;
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST(StoredKey, ABadValueIsLoggedOncePerStoreHoweverOftenItIsRead) {
  LogCapture log;
  MemorySettingsStore store;
  store.SetFloat("Rate", 1e5f);
  for (int i = 0; i < 10; ++i) (void)kRate.ReadFloat(store, 1);
  // An assertion that stops the test, because the lines below index the first entry.
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.entries()[0].message,
            "settings key \"Rate\" holds 100000, outside 0.5 to 20; 20 is used");
  // Same key and value under the same capture: a second entry shows that the once-only rule is
  // kept per store.
  MemorySettingsStore other;
  other.SetFloat("Rate", 1e5f);
  (void)kRate.ReadFloat(other, 1);
  EXPECT_EQ(log.entries().size(), 2u);
}

// A pattern's placeholder takes the name whatever it is called; a plain key stays as it is.
TEST(StoredKey, APatternPutsTheNameInPlaceOfItsPlaceholder) {
  constexpr StoredKey kLevel{"Inc<ID>Level", StoredKey::Type::Int, 0, 100, 0, "0", "a level"};
  constexpr StoredKey kSeen{"Hint<Kind>", StoredKey::Type::Toggle, 0, 1, 0, "0", "a hint"};
  EXPECT_EQ(kLevel.For("Damage").view(), "IncDamageLevel");
  EXPECT_EQ(kSeen.For("BadGate").view(), "HintBadGate");
  EXPECT_NE(kSeen.For("BadGate").view(), kSeen.For("StatGate").view());
  EXPECT_EQ(kCount.For("Damage").view(), "Count");
}

}  // namespace
}  // namespace sr
