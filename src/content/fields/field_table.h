// The fields of one kind of JSON object in the content files, each declared once with its name,
// type, default, range and meaning. The same declaration reads the field, checks it and writes
// its row of the content reference (docs/content.md), so no key is spelled twice.
//
// Declaring an object's fields:
//   struct StandValues {                    // the member initialisers are the defaults
//     int ropePieces = 8;
//     std::vector<float> fillAmounts;
//     Color color{0.85f, 0.8f, 0.9f, 1};
//   };
//   const FieldTable<StandValues> kStandFields{
//       "DressStand", "A stand whose dresses the shots fill.",
//       {Field("ropePieces", &StandValues::ropePieces, {0, 32}, "rope pieces on the stand"),
//        Field("fillAmounts", &StandValues::fillAmounts, {1, 10}, {0.01, 1e6}, "damage per dress"),
//        Field("color", &StandValues::color, "colour of the stand")},
//       &CheckStand};                         // optional: checks between fields, after reading
//   StandValues v;
//   kStandFields.Read(fields, v);
//
// Every number has a range {min, max} (float, int, Vec2 and Vec3 per part, lists per entry), and
// every list a count {min, max} of entries before its range. A value outside its range is one
// problem and is clamped; a list longer than its count is one problem and is cut to it. Besides:
//   Field("type", &Gate::type, {{"FireRate", Type::FireRate}, {"Range", Type::Range}}, "...")
//   Field("spool", &Character::spool, kSpoolFields, "...")         a nested object
//   Field("gates", &Group::gates, {1, 8}, kGateFields, "...")      an array of objects
//   Include(&Obstacle::health, kHealthFields)                      a member's fields at this level
//   Field("value", &PlacedGate::_gateValue, ...)   a member of a base: values that derive from a
//                                behaviour's values struct read straight into it
//   .Required()                  a problem when the field is missing
//   .Marks(&Gate::limited)       sets a bool member when the field is given
//   .Check(&ProblemOf)           after every field is read, given or not: a non-empty text is a
//                                problem at this field (for limits that depend on other fields)
// Keys of the object that no declaration names are problems ("unknown field"). A nested table is
// held by reference, so tables may be declared in any order.
//
// Where tables go: a game.json section is a table named after its section, read with
// `config.Read(table, values)` (GameConfig), which also lists it in the reference; a level element
// kind is a table named after the kind, read with `ReadElement(fields, table, values)`, and an
// `ElementKind{table, &Parse}` in the list of level_elements.cpp. A new C++ type for fields adds
// ReadValue, TypeText and ValueText overloads (field_value.h) and marks its kind in field_detail.
// After changing a declaration, `spoolrun reference > docs/content.md` (a test compares them).
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "content/fields/field_value.h"
#include "content/fields/fields.h"

namespace sr {

// One row of the content reference.
struct FieldInfo {
  std::string name;
  std::string type;
  std::string defaultText;
  std::string limits;  // range, entry count or accepted names; empty when the type says it all
  std::string meaning;
  bool required = false;
  const FieldTableBase* nested = nullptr;  // the fields of a nested object or of each entry
  FieldShape shape = FieldShape::Text;
  FieldLimits allowed;  // what the declaration allows: range, entry count, choices
};

class FieldTableBase {
 public:
  FieldTableBase(std::string_view name, std::string_view meaning)
      : name_(name), meaning_(meaning) {}
  virtual ~FieldTableBase() = default;
  FieldTableBase(const FieldTableBase&) = delete;
  FieldTableBase& operator=(const FieldTableBase&) = delete;

  // A game.json section's key, an element kind's name, or a heading for a nested object.
  [[nodiscard]] std::string_view name() const { return name_; }
  [[nodiscard]] std::string_view meaning() const { return meaning_; }

  [[nodiscard]] virtual bool Declares(std::string_view key) const = 0;
  // The reference rows, with the defaults of a default-made object.
  [[nodiscard]] virtual std::vector<FieldInfo> Describe() const = 0;

 private:
  std::string_view name_;
  std::string_view meaning_;
};

template <class T>
class FieldTable;

// One field of a T: made by Field() or Include() below.
template <class T>
struct FieldDecl {
  std::string_view name;
  std::string_view meaning;
  std::string type;
  std::string limitsText;
  FieldLimits limits;
  FieldShape shape = FieldShape::Text;
  bool required = false;
  bool T::*marks = nullptr;
  std::function<std::string(const T&)> check;
  std::function<void(const FieldValue&, T&)> read;
  std::function<std::string(const T&)> defaultText;
  // Set instead of `read` for Include: the member's table reads the same object.
  std::function<void(const Fields&, T&)> readIncluded;
  std::function<std::vector<FieldInfo>(const T&)> describeIncluded;
  std::function<bool(std::string_view)> declaresIncluded;

  FieldDecl() = default;
  // The field of a member T inherits: Field() declares it on the base that holds the member, and
  // a table of T takes it as its own. So an element's values derive from its behaviour's and the
  // table reads them straight into the behaviour's part.
  template <class Base>
  requires(std::derived_from<T, Base> && !std::same_as<T, Base>) FieldDecl(FieldDecl<Base>&& base)
      : name(base.name),
        meaning(base.meaning),
        type(std::move(base.type)),
        limitsText(std::move(base.limitsText)),
        limits(std::move(base.limits)),
        shape(base.shape),
        required(base.required),
        marks(base.marks),
        check(std::move(base.check)),
        read(std::move(base.read)),
        defaultText(std::move(base.defaultText)),
        readIncluded(std::move(base.readIncluded)),
        describeIncluded(std::move(base.describeIncluded)),
        declaresIncluded(std::move(base.declaresIncluded)) {}

  FieldDecl Required() && {
    required = true;
    return std::move(*this);
  }
  FieldDecl Marks(bool T::*flag) && {
    marks = flag;
    return std::move(*this);
  }
  FieldDecl Check(std::string (*problemOf)(const T&)) && {
    check = problemOf;
    return std::move(*this);
  }
};

template <class T>
class FieldTable final : public FieldTableBase {
 public:
  // Runs after every field is read; reports problems between fields with `fields.Problem`.
  using Check = void (*)(const Fields& fields, T& values);

  FieldTable(std::string_view name, std::string_view meaning, std::vector<FieldDecl<T>> fields,
             Check check = nullptr)
      : FieldTableBase(name, meaning), fields_(std::move(fields)), check_(check) {}

  // Reports the keys of `f` that neither this table nor `alongside` declares (a typo first, then
  // what it left missing), reads every declared field into `out` (a missing one keeps its value),
  // then runs the checks.
  void Read(const Fields& f, T& out, const FieldTableBase* alongside = nullptr) const {
    f.RejectUnknown([&](std::string_view key) {
      return Declares(key) || (alongside && alongside->Declares(key));
    });
    ReadInPlace(f, out);
  }

  // Read without the unknown-key report: for fields that share their object with other tables.
  void ReadInPlace(const Fields& f, T& out) const {
    for (const FieldDecl<T>& d : fields_) {
      if (d.readIncluded) {
        d.readIncluded(f, out);
        continue;
      }
      const nlohmann::json* v = f.Value(d.name);
      if (!v) {
        if (d.required) f.Problem(d.name, "missing required field");
        continue;
      }
      if (d.marks) out.*d.marks = true;
      d.read(FieldValue(*v, f.file(), f.Where(d.name), d.limits), out);
    }
    for (const FieldDecl<T>& d : fields_)
      if (d.check)
        if (const std::string problem = d.check(out); !problem.empty()) f.Problem(d.name, problem);
    if (check_) check_(f, out);
  }

  [[nodiscard]] bool Declares(std::string_view key) const override {
    for (const FieldDecl<T>& d : fields_)
      if (d.declaresIncluded ? d.declaresIncluded(key) : d.name == key) return true;
    return false;
  }

  [[nodiscard]] std::vector<FieldInfo> Describe() const override { return DescribeWith(T{}); }

  [[nodiscard]] std::vector<FieldInfo> DescribeWith(const T& defaults) const {
    std::vector<FieldInfo> rows;
    for (const FieldDecl<T>& d : fields_) {
      if (d.describeIncluded) {
        for (FieldInfo& row : d.describeIncluded(defaults)) rows.push_back(std::move(row));
        continue;
      }
      rows.push_back({std::string(d.name), d.type, d.defaultText(defaults), d.limitsText,
                      std::string(d.meaning), d.required, d.limits.table, d.shape, d.limits});
    }
    return rows;
  }

 private:
  std::vector<FieldDecl<T>> fields_;
  Check check_;
};

namespace field_detail {

template <class M, class... Ts>
inline constexpr bool kOneOf = (std::same_as<M, Ts> || ...);

// Which Field() a member type takes. A new field type specialises one of these (in namespace
// sr::field_detail, before its first table) and adds ReadValue, TypeText and ValueText overloads
// in its own namespace.
// A number or vector of numbers: takes a range.
template <class M>
inline constexpr bool kRangedField = kOneOf<M, float, int, Vec2, Vec3, std::optional<float>>;
// A list of numbers: takes an entry count and a range for each.
template <class M>
inline constexpr bool kRangedListField =
    kOneOf<M, std::vector<float>, std::vector<int>, AnimationCurve>;
// Takes nothing but its meaning.
template <class M>
inline constexpr bool kPlainField = kOneOf<M, bool, std::string, Color, OpArg, Ease>;
// A list of other values: takes an entry count.
template <class M>
inline constexpr bool kCountedField = kOneOf<M, std::vector<std::string>, std::vector<Color>>;

template <class M>
concept Ranged = kRangedField<M>;
template <class M>
concept RangedList = kRangedListField<M>;
template <class M>
concept Plain = kPlainField<M>;
template <class M>
concept PlainList = kCountedField<M>;

template <class M>
struct EnumTraits {
  using type = M;
};
template <class E>
struct EnumTraits<std::optional<E>> {
  using type = E;
};
template <class M>
using EnumOf = std::type_identity_t<typename EnumTraits<M>::type>;
template <class M>
concept NamedValue = std::is_enum_v<typename EnumTraits<M>::type>;
template <class E>
E EnumValue(E e) {
  return e;
}
template <class E>
E EnumValue(const std::optional<E>& e) {
  return *e;
}

std::string CountText(const FieldCount& count);
std::string ChoicesText(const std::vector<std::pair<std::string_view, long long>>& choices);
// Reads an enum's name; false after a problem.
bool ReadChoice(const FieldValue& v, long long& out);

template <class T, class M>
FieldDecl<T> Basic(std::string_view name, M T::*member, std::string_view meaning) {
  FieldDecl<T> d;
  d.name = name;
  d.meaning = meaning;
  d.type = TypeText(static_cast<const M*>(nullptr));
  d.shape = ShapeOf(static_cast<const M*>(nullptr));
  d.read = [member](const FieldValue& v, T& out) { ReadValue(v, out.*member); };
  d.defaultText = [member](const T& t) { return ValueText(t.*member); };
  return d;
}

}  // namespace field_detail

// A number, or a vector of numbers each within `range`.
template <class T, field_detail::Ranged M>
FieldDecl<T> Field(std::string_view name, M T::*member, FieldRange range,
                   std::string_view meaning) {
  FieldDecl<T> d = field_detail::Basic(name, member, meaning);
  d.limits.range = range;
  d.limitsText =
      (std::same_as<M, Vec2> || std::same_as<M, Vec3> ? "each part " : "") + RangeText(range);
  return d;
}

// An array of `count` numbers (a curve: of keys) each within `range`.
template <class T, field_detail::RangedList M>
FieldDecl<T> Field(std::string_view name, M T::*member, FieldCount count, FieldRange range,
                   std::string_view meaning) {
  FieldDecl<T> d = field_detail::Basic(name, member, meaning);
  d.limits.range = range;
  d.limits.count = count;
  d.limitsText = field_detail::CountText(count) + ", each " + RangeText(range);
  return d;
}

// true/false, a text, a colour or an operation argument.
template <class T, field_detail::Plain M>
FieldDecl<T> Field(std::string_view name, M T::*member, std::string_view meaning) {
  FieldDecl<T> d = field_detail::Basic(name, member, meaning);
  if constexpr (std::same_as<M, Color>) d.limitsText = "each part 0 to 1";
  return d;
}

// An array of `count` texts or colours.
template <class T, field_detail::PlainList M>
FieldDecl<T> Field(std::string_view name, M T::*member, FieldCount count,
                   std::string_view meaning) {
  FieldDecl<T> d = field_detail::Basic(name, member, meaning);
  d.limits.count = count;
  d.limitsText = field_detail::CountText(count);
  return d;
}

// One of the named values of an enum; with a std::optional<E> member, a name outside the list
// leaves it empty (so a check can drop the entry).
template <class T, class M>
requires field_detail::NamedValue<M> FieldDecl<T> Field(
    std::string_view name, M T::*member,
    std::span<const std::pair<std::string_view, field_detail::EnumOf<M>>> choices,
    std::string_view meaning) {
  using E = field_detail::EnumOf<M>;
  FieldDecl<T> d;
  d.name = name;
  d.meaning = meaning;
  d.type = "name";
  d.shape = FieldShape::Choice;
  for (const auto& [text, value] : choices)
    d.limits.choices.emplace_back(text, static_cast<long long>(value));
  d.limitsText = field_detail::ChoicesText(d.limits.choices);
  d.read = [member](const FieldValue& v, T& out) {
    long long value = 0;
    if (field_detail::ReadChoice(v, value)) out.*member = static_cast<E>(value);
  };
  d.defaultText = [member, choices = d.limits.choices](const T& t) {
    const M& current = t.*member;
    if constexpr (!std::is_enum_v<M>) {
      if (!current) return std::string("none");
    }
    const auto value = static_cast<long long>(field_detail::EnumValue(current));
    for (const auto& [text, v] : choices)
      if (v == value) return "\"" + std::string(text) + "\"";
    return std::string("none");
  };
  return d;
}
template <class T, class M>
requires field_detail::NamedValue<M> FieldDecl<T> Field(
    std::string_view name, M T::*member,
    std::initializer_list<std::pair<std::string_view, field_detail::EnumOf<M>>> choices,
    std::string_view meaning) {
  return Field(name, member, std::span(choices.begin(), choices.size()), meaning);
}

// A nested object with the fields of `table`.
template <class T, class U>
requires std::is_class_v<U> FieldDecl<T> Field(std::string_view name, U T::*member,
                                               const FieldTable<U>& table,
                                               std::string_view meaning) {
  FieldDecl<T> d;
  d.name = name;
  d.meaning = meaning;
  d.type = "object";
  d.shape = FieldShape::Nested;
  d.limits.table = &table;
  d.read = [member, &table](const FieldValue& v, T& out) {
    if (!v.json().is_object()) {
      v.Problem("expected an object");
      return;
    }
    table.Read(Fields(v.file(), v.json(), v.pointer()), out.*member);
  };
  d.defaultText = [](const T&) { return std::string(); };
  return d;
}

// An array of `count` objects, each with the fields of `table` (and the defaults of a U{}).
template <class T, class U>
requires std::is_class_v<U> FieldDecl<T> Field(std::string_view name, std::vector<U> T::*member,
                                               FieldCount count, const FieldTable<U>& table,
                                               std::string_view meaning) {
  FieldDecl<T> d;
  d.name = name;
  d.meaning = meaning;
  d.type = "array of objects";
  d.shape = FieldShape::NestedList;
  d.limits.count = count;
  d.limits.table = &table;
  d.limitsText = field_detail::CountText(count);
  d.read = [member, &table](const FieldValue& v, T& out) {
    const auto size = v.ListSize("objects");
    if (!size) return;
    std::vector<U> items;
    items.reserve(*size);
    for (std::size_t i = 0; i < *size; ++i) {
      const FieldValue entry = v.Entry(i);
      if (!entry.json().is_object()) {
        entry.Problem("expected an object");
        continue;
      }
      table.Read(Fields(entry.file(), entry.json(), entry.pointer()), items.emplace_back());
    }
    out.*member = std::move(items);
  };
  d.defaultText = [member](const T& t) {
    return (t.*member).empty() ? std::string("none")
                               : std::to_string((t.*member).size()) + " entries";
  };
  return d;
}

// The fields of `table`, read into the member from the same object as the fields around them.
template <class T, class U>
requires std::is_class_v<U> FieldDecl<T> Include(U T::*member, const FieldTable<U>& table) {
  FieldDecl<T> d;
  d.readIncluded = [member, &table](const Fields& f, T& out) { table.ReadInPlace(f, out.*member); };
  d.describeIncluded = [member, &table](const T& t) { return table.DescribeWith(t.*member); };
  d.declaresIncluded = [&table](std::string_view key) { return table.Declares(key); };
  return d;
}

}  // namespace sr
