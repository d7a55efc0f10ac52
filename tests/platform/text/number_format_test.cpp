/*
 * Pins the exact text that the number formatters produce. One table drives five tests, each
 * comparing one column with one formatter, so a row states how a single float looks in every
 * style. Separate tests cover format strings, which choose style and precision at run time and may
 * be refused, and whole integers. Failures inside the loops carry the value or format being
 * checked, because the loop goes on after a mismatch.
 */
#include "platform/text/number_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <iomanip>
#include <limits>

namespace sr {
namespace {

// Reference texts for every format the game shows, one row per float. The values cover halves,
// floats that lie just below a decimal half (1.005f, 2.675f), values just below a power of a
// thousand, the 7-digit boundary, large and tiny magnitudes and both zeros.
struct Row {
  // The input; the other columns are the texts expected for it from the general, the fixed (0, 1
  // and 2 decimals) and the grouped formatter.
  float value;
  // Plain digits are used from 0.0001 up to 9999999. Beyond that comes an exponent of at least two
  // digits: 1e-5f gives 1E-05 and 10000000.0f gives 1E+07.
  const char* general;
  const char* f0;
  const char* f1;
  const char* f2;
  const char* n0;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Two roundings explain most rows: the value is first taken to 7 significant digits, then to the
// wanted decimals, with halves going away from zero. 1.005f is really about 1.00499999, becomes
// 1.005 and then 1.01; rounding the raw float once would give 1.00. 12345678 becomes 12345680 even
// in fixed style, since digits past the seventh turn into zeros. A result that rounds to zero
// loses its minus sign: -0.004f gives 0.00.
const Row kTable[] = {
    {0.0f, "0", "0", "0.0", "0.00", "0"},
    {-0.0f, "0", "0", "0.0", "0.00", "0"},
    {1.0f, "1", "1", "1.0", "1.00", "1"},
    {-1.0f, "-1", "-1", "-1.0", "-1.00", "-1"},
    {0.5f, "0.5", "1", "0.5", "0.50", "1"},
    {-0.5f, "-0.5", "-1", "-0.5", "-0.50", "-1"},
    {1.5f, "1.5", "2", "1.5", "1.50", "2"},
    {2.5f, "2.5", "3", "2.5", "2.50", "3"},
    {-2.5f, "-2.5", "-3", "-2.5", "-2.50", "-3"},
    {12.5f, "12.5", "13", "12.5", "12.50", "13"},
    {0.1f, "0.1", "0", "0.1", "0.10", "0"},
    {0.7f, "0.7", "1", "0.7", "0.70", "1"},
    {0.95f, "0.95", "1", "1.0", "0.95", "1"},
    {0.995f, "0.995", "1", "1.0", "1.00", "1"},
    {0.125f, "0.125", "0", "0.1", "0.13", "0"},
    {0.045f, "0.045", "0", "0.0", "0.05", "0"},
    {1.005f, "1.005", "1", "1.0", "1.01", "1"},
    {2.675f, "2.675", "3", "2.7", "2.68", "3"},
    {-0.005f, "-0.005", "0", "0.0", "-0.01", "0"},
    {-0.004f, "-0.004", "0", "0.0", "0.00", "0"},
    {-12.345f, "-12.345", "-12", "-12.3", "-12.35", "-12"},
    {0.49999997f, "0.5", "1", "0.5", "0.50", "1"},
    {1.2499999f, "1.25", "1", "1.3", "1.25", "1"},
    {3.14159265f, "3.141593", "3", "3.1", "3.14", "3"},
    {99.95f, "99.95", "100", "100.0", "99.95", "100"},
    {100.0f, "100", "100", "100.0", "100.00", "100"},
    {999.995f, "999.995", "1000", "1000.0", "1000.00", "1,000"},
    {-999.995f, "-999.995", "-1000", "-1000.0", "-1000.00", "-1,000"},
    {999.9949f, "999.9949", "1000", "1000.0", "999.99", "1,000"},
    {999.999f, "999.999", "1000", "1000.0", "1000.00", "1,000"},
    {1000.0f, "1000", "1000", "1000.0", "1000.00", "1,000"},
    {1234.5f, "1234.5", "1235", "1234.5", "1234.50", "1,235"},
    {-1234.5f, "-1234.5", "-1235", "-1234.5", "-1234.50", "-1,235"},
    {123456.789f, "123456.8", "123457", "123456.8", "123456.80", "123,457"},
    {999999.0f, "999999", "999999", "999999.0", "999999.00", "999,999"},
    {999999.5f, "999999.5", "1000000", "999999.5", "999999.50", "1,000,000"},
    {1000000.0f, "1000000", "1000000", "1000000.0", "1000000.00", "1,000,000"},
    {1234566.5f, "1234567", "1234567", "1234567.0", "1234567.00", "1,234,567"},
    {1234567.0f, "1234567", "1234567", "1234567.0", "1234567.00", "1,234,567"},
    {1234567.5f, "1234568", "1234568", "1234568.0", "1234568.00", "1,234,568"},
    {9999999.0f, "9999999", "9999999", "9999999.0", "9999999.00", "9,999,999"},
    {9999999.5f, "1E+07", "10000000", "10000000.0", "10000000.00", "10,000,000"},
    {10000000.0f, "1E+07", "10000000", "10000000.0", "10000000.00", "10,000,000"},
    {12345678.0f, "1.234568E+07", "12345680", "12345680.0", "12345680.00", "12,345,680"},
    {12345675.0f, "1.234568E+07", "12345680", "12345680.0", "12345680.00", "12,345,680"},
    {16777215.0f, "1.677722E+07", "16777220", "16777220.0", "16777220.00", "16,777,220"},
    {16777216.0f, "1.677722E+07", "16777220", "16777220.0", "16777220.00", "16,777,220"},
    {1.5e10f, "1.5E+10", "15000000000", "15000000000.0", "15000000000.00", "15,000,000,000"},
    {1e30f, "1E+30", "1000000000000000000000000000000", "1000000000000000000000000000000.0",
     "1000000000000000000000000000000.00", "1,000,000,000,000,000,000,000,000,000,000"},
    {3.4028235e38f, "3.402823E+38", "340282300000000000000000000000000000000",
     "340282300000000000000000000000000000000.0", "340282300000000000000000000000000000000.00",
     "340,282,300,000,000,000,000,000,000,000,000,000,000"},
    {-3.4028235e38f, "-3.402823E+38", "-340282300000000000000000000000000000000",
     "-340282300000000000000000000000000000000.0", "-340282300000000000000000000000000000000.00",
     "-340,282,300,000,000,000,000,000,000,000,000,000,000"},
    {0.0001f, "0.0001", "0", "0.0", "0.00", "0"},
    {0.0001234f, "0.0001234", "0", "0.0", "0.00", "0"},
    {1e-5f, "1E-05", "0", "0.0", "0.00", "0"},
    {-1.5e-5f, "-1.5E-05", "0", "0.0", "0.00", "0"},
    {1e-30f, "1E-30", "0", "0.0", "0.00", "0"},
    {1.4e-45f, "1.401298E-45", "0", "0.0", "0.00", "0"},
    {kNaN, "NaN", "NaN", "NaN", "NaN", "NaN"},
    {kInf, "Infinity", "Infinity", "Infinity", "Infinity", "Infinity"},
    {-kInf, "-Infinity", "-Infinity", "-Infinity", "-Infinity", "-Infinity"},
};

testing::Message Value(float v) {
  // Nine significant digits tell any two floats apart. With the stream's default of six, the rows
  // 999.995f and 999.9949f would both print as 999.995.
  return testing::Message() << "value " << std::setprecision(9) << v;
}

TEST(NumberFormat, GeneralTextMatchesReferenceTable) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(Value(row.value));
    EXPECT_EQ(FormatGeneral(row.value), row.general);
  }
}

TEST(NumberFormat, FixedNoDecimalsMatchesReferenceTable) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(Value(row.value));
    // The sign depends on the rounded result: -0.5f gives -1, while -0.005f gives 0 and not -0.
    EXPECT_EQ(FormatFixed(row.value, 0), row.f0);
  }
}

TEST(NumberFormat, FixedOneDecimalMatchesReferenceTable) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(Value(row.value));
    // 0.95f is stored slightly below 0.95, yet gives 1.0 because the 7-digit step restores the
    // half before the last rounding.
    EXPECT_EQ(FormatFixed(row.value, 1), row.f1);
  }
}

TEST(NumberFormat, FixedTwoDecimalsMatchesReferenceTable) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(Value(row.value));
    EXPECT_EQ(FormatFixed(row.value, 2), row.f2);
  }
}

TEST(NumberFormat, GroupedWholeMatchesReferenceTable) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(Value(row.value));
    // Rounding comes before grouping, so 999.995f gains a separator and reads 1,000.
    EXPECT_EQ(FormatGrouped(row.value), row.n0);
  }
}

TEST(NumberFormat, FormatStringsPickPrecisionAndCase) {
  struct Case {
    float value;
    const char* format;
    const char* text;
  };
  // The letter picks the style in either case and the number sets the precision. For F and N it
  // counts decimals, and a bare N also means two. For G it counts significant digits, with 0
  // acting like none given; 12345 at G3 needs an exponent because it has more whole digits than 3.
  // G9 goes past the usual seven digits and shows the float's real value.
  const Case cases[] = {
      {1.005f, "F2", "1.01"},
      {1.005f, "f2", "1.01"},
      {1.005f, "F", "1.01"},  // two decimals by default
      {1.005f, "F10", "1.0050000000"},
      {1500.0f, "F1", "1500.0"},
      {1234.5f, "n0", "1,235"},
      {1234.5f, "N", "1,234.50"},
      {-1234567.0f, "N1", "-1,234,567.0"},
      {3.14159265f, "G", "3.141593"},
      {3.14159265f, "g0", "3.141593"},
      {1.2499999f, "G2", "1.3"},  // taken to 7 digits (1.25) first
      {12345.0f, "G3", "1.23E+04"},
      {0.1f, "G9", "0.100000001"},
      {kNaN, "F2", "NaN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const auto text = FormatStandard(c.value, c.format);
    // ASSERT leaves the test here, since reading an empty optional on the next line would be
    // undefined behaviour.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.text);
  }
}

TEST(NumberFormat, UnknownFormatStringsGiveNothing) {
  // Refusal covers an empty text, letters without a style here (X, D, E), a signed precision, a
  // three-digit one and trailing characters. F10 is accepted above, so two digits are still fine.
  for (const char* format : {"", "X", "D2", "E3", "F-1", "F+1", "F100", "F2x", "$0.00"}) {
    SCOPED_TRACE(format);
    EXPECT_FALSE(FormatStandard(1.0f, format).has_value());
  }
}

TEST(NumberFormat, IntegersPrintPlainDigits) {
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(750), "750");
  EXPECT_EQ(FormatInt(-1234567), "-1234567");
  // The lowest long long has no positive counterpart, so a formatter that negates first and prints
  // afterwards would overflow on this value.
  EXPECT_EQ(FormatInt(LLONG_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace sr
