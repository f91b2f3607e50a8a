/*
 * Checks typed access to property values: one accessor interface with a getter and a setter per
 * type, implemented by text, bool, int and colour values and by pairs of member functions. The
 * caller passes a pointer to its own variable, and the value converts between its own form and the
 * type of the slot called. A slot without support leaves both sides as they were. The later tests
 * reach the same slots by name through a map and through counted references.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

#include "basic/source/cBoolValue.h"
#include "basic/source/cColorValue.h"
#include "basic/source/cIntValue.h"
#include "basic/source/cPropertyMap.h"
#include "basic/source/cPropertyRef.h"
#include "basic/source/cTextValue.h"
#include "support/CommaLocale.h"

namespace {

// The slot is chosen at compile time by the exact type T; a type not in the list still compiles
// and simply returns start. Since start also comes back when the slot writes nothing, a test can
// tell a written 0 from a variable left alone.
template <typename T>
T ReadU(const cPropertyAccessor& value, T start = T()) {
  T out = start;
  if constexpr (std::is_same_v<T, std::uint64_t>) value.GetUInt64(&out);
  if constexpr (std::is_same_v<T, std::uint32_t>) value.GetUInt32(&out);
  if constexpr (std::is_same_v<T, std::uint16_t>) value.GetUInt16(&out);
  if constexpr (std::is_same_v<T, std::uint8_t>) value.GetUInt8(&out);
  if constexpr (std::is_same_v<T, std::int64_t>) value.GetInt64(&out);
  if constexpr (std::is_same_v<T, std::int32_t>) value.GetInt32(&out);
  if constexpr (std::is_same_v<T, std::int16_t>) value.GetInt16(&out);
  if constexpr (std::is_same_v<T, std::int8_t>) value.GetInt8(&out);
  if constexpr (std::is_same_v<T, double>) value.GetDouble(&out);
  if constexpr (std::is_same_v<T, float>) value.GetFloat(&out);
  if constexpr (std::is_same_v<T, bool>) value.GetBool(&out);
  if constexpr (std::is_same_v<T, std::string>) value.GetString(&out);
  return out;
}

std::string Text(const cPropertyAccessor& value) { return ReadU<std::string>(value); }

}  // namespace

// Signed and 16-bit slots read leading decimal digits and write 0 if there are none; the unsigned
// 32-bit slot reads hexadecimal and leaves the variable alone if there are none, so "zz" keeps the
// 7. Decimal reading stops at the 32-bit limits even for 64-bit slots, and narrower slots then
// take the low bits: "99999999999" becomes 2147483647, whose low 16 bits are 0xFFFF and low 8 bits
// -1. Likewise 70000 is 0x11170, which gives 0x1170 and 0x70.
TEST(TextValue, ReadsNumbersByTheTextRules) {
  struct Case {
    const char* text;
    std::int64_t asInt64;
    std::int32_t asInt32;
    std::uint16_t asUInt16;
    std::int8_t asInt8;
    std::uint32_t asHex;  // through the unsigned 32-bit slot, start value 7
  } cases[] = {
      {"12abc", 12, 12, 12, 12, 0x12abc},
      {"abc", 0, 0, 0, 0, 0xabc},
      {"ff", 0, 0, 0, 0, 255},
      {"zz", 0, 0, 0, 0, 7},
      {"  -3", -3, -3, 65533, -3, 0xfffffffd},
      {"70000", 70000, 70000, 70000 & 0xFFFF, static_cast<std::int8_t>(70000 & 0xFF), 0x70000},
      {"99999999999", 2147483647, 2147483647, 0xFFFF, -1, 0x99999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cTextValue value(c.text);
    EXPECT_EQ(ReadU<std::int64_t>(value), c.asInt64);
    EXPECT_EQ(ReadU<std::uint64_t>(value), static_cast<std::uint64_t>(c.asInt64));
    EXPECT_EQ(ReadU<std::int32_t>(value), c.asInt32);
    EXPECT_EQ(ReadU<std::uint16_t>(value), c.asUInt16);
    EXPECT_EQ(ReadU<std::int8_t>(value), c.asInt8);
    EXPECT_EQ(ReadU<std::uint32_t>(value, 7u), c.asHex);
  }
  EXPECT_EQ(ReadU<std::uint64_t>(cTextValue("-1")), 0xFFFFFFFFFFFFFFFFull);  // sign-extended
  // Hexadecimal past 64 bits saturates, and the sign no longer applies.
  const struct {
    const char* text;
    std::uint32_t asHex;
  } wide[] = {{"-10000000000000000", 0xffffffffu}, {"10000000000000000", 0xffffffffu}, {"-ffffffffffffffff", 1u}};
  // Sixteen f digits still fit in 64 bits, so the minus applies and 2^64 - 0xffffffffffffffff
  // leaves 1. One digit more overflows to all ones, and the low 32 bits are the same with or
  // without the minus.
  for (const auto& c : wide) EXPECT_EQ(ReadU<std::uint32_t>(cTextValue(c.text), 7u), c.asHex) << c.text;
  EXPECT_DOUBLE_EQ(ReadU<double>(cTextValue("2.5xyz")), 2.5);
  EXPECT_FLOAT_EQ(ReadU<float>(cTextValue(" -1e2")), -100.0f);
  EXPECT_EQ(ReadU<double>(cTextValue("x")), 0.0);
}

// The comparison is exact, with no trimming and no folding of case. The false cases start from
// true, which proves that the slot writes false and does not just skip the text.
TEST(TextValue, BoolIsTrueOnlyForOneAndTrue) {
  for (const char* text : {"1", "true"}) EXPECT_TRUE(ReadU<bool>(cTextValue(text))) << text;
  for (const char* text : {"TRUE", "yes", "2", "", " true"})
    EXPECT_FALSE(ReadU<bool>(cTextValue(text), true)) << text;
}

// SetUInt32 writes hexadecimal without a prefix, to match how GetUInt32 reads. Text written by
// that slot must be read by it too: 255 becomes "ff", which a signed slot reads as 0. The other
// integer slots used here write decimal, and floating-point values get six decimals.
TEST(TextValue, WritesTextForms) {
  cTextValue value;
  std::uint32_t hex = 255;
  value.SetUInt32(&hex);
  EXPECT_EQ(value.Text(), "ff");
  float half = 0.5f;
  value.SetFloat(&half);
  EXPECT_EQ(value.Text(), "0.500000");
  bool no = false;
  value.SetBool(&no);
  EXPECT_EQ(value.Text(), "false");
  std::int64_t big = -5000000000;
  value.SetInt64(&big);
  EXPECT_EQ(value.Text(), "-5000000000");
  std::uint64_t huge = 18446744073709551615ull;
  value.SetUInt64(&huge);
  EXPECT_EQ(value.Text(), "18446744073709551615");
  std::int8_t small = -7;
  value.SetInt8(&small);
  EXPECT_EQ(value.Text(), "-7");
  double third = -1.0 / 3.0;
  value.SetDouble(&third);
  EXPECT_EQ(value.Text(), "-0.333333");
  // The native slots do nothing for text.
  std::int32_t native = 42;
  value.SetValue(&native);
  EXPECT_EQ(value.Text(), "-0.333333");
}

// The C library's number functions follow LC_NUMERIC: under a decimal comma, plain formatting
// would give "1,250000" and plain parsing would stop "3.75" at 3. The assertion keeps the test
// from passing without such a locale in force.
TEST(TextValue, NumbersIgnoreTheEnvironmentLocale) {
  CommaLocale comma(LC_NUMERIC);
  ASSERT_TRUE(comma.Active()) << comma.Error();
  cTextValue value;
  float f = 1.25f;
  value.SetFloat(&f);
  EXPECT_EQ(value.Text(), "1.250000");
  EXPECT_DOUBLE_EQ(ReadU<double>(cTextValue("3.75")), 3.75);
}

TEST(BoolValue, ConvertsToAndFromNumbers) {
  cBoolValue value;
  // Any non-zero number is true. Cutting the double down to an integer first would turn 0.0001
  // into 0 and give false.
  double tiny = 0.0001;
  value.SetDouble(&tiny);
  EXPECT_TRUE(value.Value());
  EXPECT_EQ(Text(value), "true");
  EXPECT_EQ(ReadU<std::int64_t>(value), 1);
  EXPECT_EQ(ReadU<double>(value), 1.0);
  std::uint64_t highBit = 1ull << 40;  // only high bits set: still true
  float zeroFirst = 0.0f;
  // Puts the value back to false first, so the true below can only come from the 64-bit write. The
  // low 32 bits of 1 << 40 are all zero, so narrowing it on the way would lose it.
  value.SetFloat(&zeroFirst);
  value.SetUInt64(&highBit);
  EXPECT_TRUE(value.Value());
  float zero = 0.0f;
  value.SetFloat(&zero);
  EXPECT_FALSE(value.Value());
  EXPECT_EQ(Text(value), "false");
  std::string yes = "yes";
  value.SetString(&yes);
  EXPECT_FALSE(value.Value());
  std::uint8_t byte = 2;  // native: one byte, non-zero is true
  value.SetValue(&byte);
  EXPECT_TRUE(value.Value());
}

// The value holds 32 bits. Wider input keeps its low bits, so 0x123456789 is stored as 0x23456789;
// narrower input is widened by its own signedness; fractions are cut toward zero, so -2.7 gives
// -2.
TEST(IntValue, ConvertsByWidthAndSignedness) {
  cIntValue value(-1);
  EXPECT_EQ(ReadU<std::uint16_t>(value), 65535);
  EXPECT_EQ(ReadU<std::uint64_t>(value), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(ReadU<std::uint32_t>(value), 0xFFFFFFFFu);
  EXPECT_EQ(Text(value), "-1");
  float f = -2.7f;
  value.SetFloat(&f);
  EXPECT_EQ(value.Value(), -2);
  std::int64_t wide = 0x123456789LL;
  value.SetInt64(&wide);
  EXPECT_EQ(value.Value(), 0x23456789);
  std::uint16_t u16 = 0xFFFF;
  value.SetUInt16(&u16);
  EXPECT_EQ(value.Value(), 0xFFFF);  // zero-extended
  std::int16_t s16 = -2;
  value.SetInt16(&s16);
  EXPECT_EQ(value.Value(), -2);  // sign-extended
  bool flag = true;
  value.SetBool(&flag);  // an int value ignores bools
  EXPECT_EQ(value.Value(), -2);
  // Converting NaN straight to an integer is undefined in C++, so the slot must deal with it
  // before any cast. No result is expected here, and the text write below replaces whatever was
  // stored.
  double nan = std::nan("");
  value.SetDouble(&nan);  // defined, whatever it gives
  std::string text = "  17 apples";
  value.SetString(&text);
  EXPECT_EQ(value.Value(), 17);
  std::uint32_t big = 0xFFFFFFFFu;
  value.SetUInt32(&big);
  // 0xFFFFFFFF was stored as the signed value -1, so it reads back as -1.0 and not as 4294967295.
  EXPECT_DOUBLE_EQ(ReadU<double>(value), -1.0);
}

// The packed form holds alpha in the top byte, then red, green and blue. A channel is multiplied
// by 255 and truncated, so 0.5 gives 127, or 0x7F. Nothing is clamped: 2.0 gives 510, or 0x1FE,
// which leaves 0xFE, and -1.0 gives -255, whose low byte is 0x01.
TEST(ColorValue, PacksAndParsesChannels) {
  cColorValue value(cColor(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(ReadU<std::uint32_t>(value), 0xFFFF7F00u);
  EXPECT_EQ(ReadU<std::int32_t>(value), static_cast<std::int32_t>(0xFFFF7F00u));
  EXPECT_EQ(Text(value), "1.000000 0.500000 0.000000 1.000000");
  std::uint32_t argb = 0x80FF0000u;
  value.SetUInt32(&argb);
  EXPECT_FLOAT_EQ(value.Color().r, 1.0f);
  EXPECT_FLOAT_EQ(value.Color().g, 0.0f);
  EXPECT_FLOAT_EQ(value.Color().b, 0.0f);
  EXPECT_NEAR(value.Color().a, 0.502f, 0.001f);
  // Parsing stops at the first word that is not a number: red and green are replaced, and the 9
  // never reaches blue.
  std::string partial = "0.25 0.75 junk 9";
  value.SetString(&partial);
  EXPECT_EQ(value.Color(), cColor(0.25f, 0.75f, 0.0f, value.Color().a));
  // Unsupported slots leave things as they are.
  float f = 3.0f;
  value.SetFloat(&f);
  EXPECT_FLOAT_EQ(value.Color().r, 0.25f);
  EXPECT_EQ(ReadU<float>(value, 9.0f), 9.0f);
  // The native slot works on the value's own storage type, a cColor here and a single byte for a
  // bool value, so the caller must pass the address of a variable of that type.
  cColor native;
  value.GetValue(&native);
  EXPECT_EQ(native, value.Color());
  EXPECT_EQ(cColorValue().Color(), cColor(1, 1, 1, 1));
  // Channels out of 0..1 keep the low 8 bits of the truncated product.
  EXPECT_EQ(cColorValue::ToArgb(cColor(2.0f, -1.0f, 0.0f, 0.0f)), 0x00FE0100u);
}

namespace {

// Stands for an object whose state is exposed as properties. Getters write through a pointer and
// setters read through one, the signatures the map's Add functions take. The fields are open so a
// test can see what really reached the object, and setCalls tells an ignored write from one that
// stored the same number.
struct Owner {
  std::int32_t number = 5;
  bool flag = false;
  float scale = 1.5f;
  std::string label = "hello";
  int setCalls = 0;

  void GetNumber(std::int32_t* out) const { *out = number; }
  void SetNumber(const std::int32_t* in) {
    number = *in;
    ++setCalls;
  }
  void GetFlag(bool* out) const { *out = flag; }
  void SetFlag(const bool* in) { flag = *in; }
  void GetScale(float* out) const { *out = scale; }
  void SetScale(const float* in) { scale = *in; }
  void GetLabel(std::string* out) const { *out = label; }
  void SetLabel(const std::string* in) { label = *in; }
};

}  // namespace

TEST(MemberProperty, ConvertsThroughGetterAndSetter) {
  Owner owner;
  cPropertyMap map;
  // The map works on the owner through its address, so the owner has to outlive every use of the
  // property.
  map.AddIntProperty("test.number", &owner, &Owner::GetNumber, &Owner::SetNumber);
  map.AddBoolProperty("test.flag", &owner, &Owner::GetFlag, &Owner::SetFlag);
  map.AddFloatProperty("test.scale", &owner, &Owner::GetScale, &Owner::SetScale);
  map.AddStringProperty("test.label", &owner, &Owner::GetLabel, &Owner::SetLabel);

  EXPECT_EQ(map.Get("test.number").ToString(), "5");
  EXPECT_EQ(map.Get("test.flag").ToString(), "false");
  EXPECT_EQ(map.Get("test.scale").ToString(), "1.500000");
  EXPECT_EQ(map.Get("test.label").ToString(), "hello");

  bool yes = true;
  map.Get("test.number")->SetBool(&yes);  // a bool reaches an int owner as 1
  EXPECT_EQ(owner.number, 1);
  map.Get("test.scale")->SetBool(&yes);
  EXPECT_EQ(owner.scale, 1.0f);
  // The write passes through the owner's type: 7 becomes true, and the read below gives 1, not 7.
  std::int32_t seven = 7;
  map.Get("test.flag")->SetInt32(&seven);
  EXPECT_TRUE(owner.flag);
  std::int16_t narrow = 0;
  map.Get("test.flag")->GetInt16(&narrow);
  EXPECT_EQ(narrow, 1);
  owner.scale = -3.9f;
  std::int32_t truncated = 0;
  map.Get("test.scale")->GetInt32(&truncated);
  EXPECT_EQ(truncated, -3);
  // A string owner follows the text rules, so "ff" read through the unsigned 32-bit slot is
  // hexadecimal 255.
  map.Get("test.label").SetString("ff");
  EXPECT_EQ(owner.label, "ff");
  std::uint32_t hex = 0;
  map.Get("test.label")->GetUInt32(&hex);
  EXPECT_EQ(hex, 255u);
  map.Get("test.number").SetString("42");
  EXPECT_EQ(owner.number, 42);
  std::int32_t native = 0;
  map.Get("test.number")->GetValue(&native);
  EXPECT_EQ(native, 42);
}

// Either member function may be null. The property is still found in the map, but the missing
// direction does nothing: the variable keeps its -4, and the text form is empty.
TEST(MemberProperty, MissingSetterIgnoresWritesAndMissingGetterLeavesReads) {
  Owner owner;
  cPropertyMap map;
  map.AddIntProperty("test.readonly", &owner, &Owner::GetNumber, nullptr);
  map.AddIntProperty("test.writeonly", &owner, nullptr, &Owner::SetNumber);
  map.Get("test.readonly").SetInt(9);
  EXPECT_EQ(owner.number, 5);
  EXPECT_EQ(owner.setCalls, 0);
  map.Get("test.writeonly").SetInt(9);
  EXPECT_EQ(owner.number, 9);
  std::int32_t out = -4;
  map.Get("test.writeonly")->GetInt32(&out);
  EXPECT_EQ(out, -4);
  EXPECT_EQ(map.Get("test.writeonly").ToString(), "");
}

TEST(PropertyMap, AbsentNamesGiveIndependentEmptyReferences) {
  cPropertyMap map;
  cPropertyRef absent = map.Get("test.absent.one");
  EXPECT_FALSE(absent);
  EXPECT_EQ(absent.ToString(), "");
  // Writing to an empty reference gives a value to that reference alone and adds nothing to the
  // map. If absent names shared one empty value, text written under one would appear under the
  // others.
  map.Get("test.absent.one").SetString("written");
  absent.SetString("also written");
  // Nothing written to one absent name shows up under it again or under another one.
  EXPECT_EQ(map.Get("test.absent.one").ToString(), "");
  EXPECT_EQ(map.Get("test.absent.two").ToString(), "");
  EXPECT_FALSE(map.Has(cNameId("test.absent.one")));
}

TEST(PropertyMap, AddReplacesAndCopiesShareTheValue) {
  cPropertyMap map;
  Owner first, second;
  map.AddIntProperty("test.shared", &first, &Owner::GetNumber, &Owner::SetNumber);
  // Adding under a name already in use replaces the property, so the write below reaches the
  // second owner and the first keeps its 5.
  map.AddIntProperty("test.shared", &second, &Owner::GetNumber, &Owner::SetNumber);
  map.Get("test.shared").SetInt(11);
  EXPECT_EQ(first.number, 5);
  EXPECT_EQ(second.number, 11);

  map.Set(cNameId("test.text"), cPropertyRef(new cTextValue("x")));
  cPropertyRef copy = map.Get("test.text");
  copy.SetString("y");
  EXPECT_EQ(map.Get("test.text").ToString(), "y");
  // Two holders remain, the map's entry and copy; the temporary references returned by Get in the
  // earlier statements are gone by now.
  EXPECT_EQ(copy.UseCount(), 2);
}

// The first write decides what an empty reference becomes: SetString makes a text value, which
// then follows the exact rule for "true", and SetInt makes an int value, as the cast confirms. A
// null pointer given to SetText counts as empty text.
TEST(PropertyRef, EmptyReferenceBecomesTextOrInt) {
  cPropertyRef ref;
  ref.SetString("true");
  bool flag = false;
  ref->GetBool(&flag);
  EXPECT_TRUE(flag);
  ref.SetText("TRUE");
  ref->GetBool(&flag);
  EXPECT_FALSE(flag);
  ref.SetText(nullptr);
  EXPECT_EQ(ref.ToString(), "");

  cPropertyRef number;
  number.SetInt(-12);
  EXPECT_NE(dynamic_cast<cIntValue*>(number.Get()), nullptr);
  EXPECT_EQ(number.ToString(), "-12");
}
