/*
 * Tests a FieldTable from declaration to use: one small table covers numbers, a list, named
 * choices, a presence flag and a required field. ReadJson parses a text, lets the table fill a
 * default-built Values and returns it with the problems collected on the way. The tests then
 * compare both halves, and finally the descriptions the table gives of its own fields.
 */
#include "content/fields/field_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sr {
namespace {

enum class Shape : int { Round, Square };

// The non-zero defaults let a test tell a field left alone from one that was overwritten with zero
// or emptied.
struct Values {
  float speed = 1;
  int count = 2;
  std::vector<int> steps{7};
  Shape shape = Shape::Round;
  bool hasLimit = false;
  float limit = 0;
  std::string id;
};

// The order of the fields counts: the description test picks its rows by index, so a new field
// belongs at the end or the indexes there must change.
const FieldTable<Values> kFields{
    "Test",
    "A table for the test.",
    {Field("speed", &Values::speed, {0, 10}, "a number"),
     Field("count", &Values::count, {1, 5}, "a count"),
     Field("steps", &Values::steps, {1, 3}, {0, 100}, "a list"),
     Field("shape", &Values::shape, {{"Round", Shape::Round}, {"Square", Shape::Square}}, "a name"),
     Field("limit", &Values::limit, {-1, 1}, "marks its presence").Marks(&Values::hasLimit),
     Field("id", &Values::id, "required").Required()}};

struct Read {
  Values values;
  std::vector<std::string> problems;
};

Read ReadJson(const std::string& json) {
  ContentFile file("t.json");
  EXPECT_TRUE(file.Parse(json)) << json;
  Read r;
  // The table reports through the file object, so the problems are copied out only after this
  // call, before the local file goes away.
  kFields.Read(Fields(file, file.root(), ""), r.values);
  r.problems = file.problems();
  return r;
}

TEST(FieldTable, GoodValuesAreReadAndMissingOnesKeepTheirDefaults) {
  // `count` and `limit` are left out on purpose: the first must stay 2, and the flag tied to the
  // second must stay false.
  const Read r = ReadJson(R"({"id": "a", "speed": 2.5, "steps": [1, 2], "shape": "Square"})");
  EXPECT_TRUE(r.problems.empty());
  EXPECT_FLOAT_EQ(r.values.speed, 2.5f);
  EXPECT_EQ(r.values.count, 2);
  EXPECT_EQ(r.values.steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.values.shape, Shape::Square);
  EXPECT_FALSE(r.values.hasLimit);
}

// Each bad value is one problem at its field; out-of-range values are clamped, long lists cut,
// values of the wrong type left at their defaults.
TEST(FieldTable, EachBadValueIsOneProblemAndTheValueStaysUsable) {
  struct Case {
    const char* json;
    const char* problem;
    void (*check)(const Values&);
  };
  // The count 18446744073709551615 is 2^64 - 1. Wrapped into a signed integer it would become -1
  // and be clamped to 1, so the expected 5 shows that it is treated as a huge positive number. A
  // clamped `limit` of 3 still sets its flag, since the field was given.
  const Case cases[] = {
      {R"({"id": "a", "speed": 1e300})", "t.json: /speed: 1e+300 is out of range (0 to 10)",
       [](const Values& v) { EXPECT_FLOAT_EQ(v.speed, 10); }},
      {R"({"id": "a", "count": 5000000})", "t.json: /count: 5000000 is out of range (1 to 5)",
       [](const Values& v) { EXPECT_EQ(v.count, 5); }},
      {R"({"id": "a", "count": 18446744073709551615})",
       "t.json: /count: 1.8446744073709552e+19 is out of range (1 to 5)",
       [](const Values& v) { EXPECT_EQ(v.count, 5); }},
      {R"({"id": "a", "count": 2.5})", "t.json: /count: expected a whole number",
       [](const Values& v) { EXPECT_EQ(v.count, 2); }},
      {R"({"id": "a", "steps": [1, 2, 3, 4, 5]})",
       "t.json: /steps: expected at most 3 entries, got 5",
       [](const Values& v) {
         // The first three entries are kept and the rest dropped, with one problem for the list
         // instead of one per extra entry.
         EXPECT_EQ(v.steps, (std::vector<int>{1, 2, 3}));
       }},
      {R"({"id": "a", "steps": [1, -4]})", "t.json: /steps/1: -4 is out of range (0 to 100)",
       [](const Values& v) {
         // Only the offending entry is clamped, from -4 to 0; the valid 1 beside it survives.
         EXPECT_EQ(v.steps, (std::vector<int>{1, 0}));
       }},
      {R"({"id": "a", "steps": "1"})", "t.json: /steps: expected an array of whole numbers",
       [](const Values& v) { EXPECT_EQ(v.steps, (std::vector<int>{7})); }},
      {R"({"id": "a", "shape": "Oval"})", R"(t.json: /shape: expected "Round" or "Square")",
       [](const Values& v) { EXPECT_EQ(v.shape, Shape::Round); }},
      {R"({"id": "a", "limit": 3})", "t.json: /limit: 3 is out of range (-1 to 1)",
       [](const Values& v) { EXPECT_TRUE(v.hasLimit && v.limit == 1); }},
      {R"({"id": "a", "sped": 3})", "t.json: /sped: unknown field",
       [](const Values& v) { EXPECT_FLOAT_EQ(v.speed, 1); }},
      {R"({})", "t.json: /id: missing required field", [](const Values&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Read r = ReadJson(c.json);
    // Comparing the whole list also fails on a second problem caused by the same value.
    EXPECT_EQ(r.problems, std::vector<std::string>{c.problem});
    c.check(r.values);
  }
}

TEST(FieldTable, DescribesEachFieldWithTheDefaultsOfADefaultObject) {
  const std::vector<FieldInfo> rows = kFields.Describe();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].name, "speed");
  EXPECT_EQ(rows[0].type, "number");
  EXPECT_EQ(rows[0].defaultText, "1");
  EXPECT_EQ(rows[0].limits, "0 to 10");
  // A list carries two ranges, first the number of entries and then the bounds of each entry, in
  // the order they were declared.
  EXPECT_EQ(rows[2].limits, "1 to 3 entries, each 0 to 100");
  EXPECT_EQ(rows[2].defaultText, "[7]");
  EXPECT_EQ(rows[3].defaultText, "\"Round\"");
  EXPECT_EQ(rows[3].limits, "\"Round\" or \"Square\"");
  EXPECT_TRUE(rows[5].required);
}

}  // namespace
}  // namespace sr
