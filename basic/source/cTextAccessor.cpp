/*
 * Converts between typed values and text: getters fetch the text through ReadText and parse it,
 * setters format the value and hand it to WriteText. The derived class supplies both hooks and
 * decides where the text lives, and no parsed value is kept between calls. The 32-bit unsigned
 * slots use the hex helpers, unlike the other integer slots.
 */
#include "basic/source/cTextAccessor.h"

#include "basic/source/PropertyText.h"

// Every read parses the current text; a write-only owner leaves the destination alone.
void cTextAccessor::GetUInt64(std::uint64_t* dest) const {
  std::string text;
  // A parse result of -1 becomes 18446744073709551615, since the value passes through a signed
  // 64-bit type first.
  if (ReadText(&text)) *dest = static_cast<std::uint64_t>(static_cast<std::int64_t>(ParsePropertyInt(text)));
}
void cTextAccessor::GetUInt32(std::uint32_t* dest) const {
  std::string text;
  // The hex parser writes to dest itself; it is the counterpart of the hex text that SetUInt32
  // stores.
  if (ReadText(&text)) ParsePropertyHex(text, dest);
}
void cTextAccessor::GetUInt16(std::uint16_t* dest) const {
  std::string text;
  // The cast keeps the low 16 bits: a parsed 65537 is stored as 1.
  if (ReadText(&text)) *dest = static_cast<std::uint16_t>(ParsePropertyInt(text));
}
void cTextAccessor::GetUInt8(std::uint8_t* dest) const {
  std::string text;
  if (ReadText(&text)) *dest = static_cast<std::uint8_t>(ParsePropertyInt(text));
}
void cTextAccessor::GetInt64(std::int64_t* dest) const {
  std::string text;
  if (ReadText(&text)) *dest = ParsePropertyInt(text);
}
void cTextAccessor::GetInt32(std::int32_t* dest) const {
  std::string text;
  if (ReadText(&text)) *dest = ParsePropertyInt(text);
}
void cTextAccessor::GetInt16(std::int16_t* dest) const {
  std::string text;
  if (ReadText(&text)) *dest = static_cast<std::int16_t>(ParsePropertyInt(text));
}
void cTextAccessor::GetInt8(std::int8_t* dest) const {
  std::string text;
  // Keeps the low 8 bits as a signed value, so a parsed 200 becomes -56.
  if (ReadText(&text)) *dest = static_cast<std::int8_t>(ParsePropertyInt(text));
}
void cTextAccessor::GetDouble(double* dest) const {
  std::string text;
  if (ReadText(&text)) *dest = ParsePropertyDouble(text);
}
void cTextAccessor::GetFloat(float* dest) const {
  std::string text;
  if (ReadText(&text)) *dest = PropertyCast<float>(ParsePropertyDouble(text));
}
void cTextAccessor::GetBool(bool* dest) const {
  std::string text;
  // Matches these two exact texts and parses no number, so "2", "TRUE" and empty text give false.
  if (ReadText(&text)) *dest = text == "1" || text == "true";
}
void cTextAccessor::GetString(std::string* dest) const {
  std::string text;
  if (ReadText(&text)) *dest = std::move(text);
}

void cTextAccessor::SetUInt64(const std::uint64_t* source) { WriteText(FormatPropertyUInt(*source)); }
void cTextAccessor::SetUInt32(const std::uint32_t* source) { WriteText(FormatPropertyHex(*source)); }
void cTextAccessor::SetUInt16(const std::uint16_t* source) { WriteText(FormatPropertyUInt(*source)); }
void cTextAccessor::SetUInt8(const std::uint8_t* source) { WriteText(FormatPropertyUInt(*source)); }
void cTextAccessor::SetInt64(const std::int64_t* source) { WriteText(FormatPropertyInt(*source)); }
void cTextAccessor::SetInt32(const std::int32_t* source) { WriteText(FormatPropertyInt(*source)); }
void cTextAccessor::SetInt16(const std::int16_t* source) { WriteText(FormatPropertyInt(*source)); }
void cTextAccessor::SetInt8(const std::int8_t* source) { WriteText(FormatPropertyInt(*source)); }
void cTextAccessor::SetDouble(const double* source) { WriteText(FormatPropertyDouble(*source)); }
// The float widens to double without loss, so both floating-point setters share one formatter.
void cTextAccessor::SetFloat(const float* source) { WriteText(FormatPropertyDouble(*source)); }
void cTextAccessor::SetBool(const bool* source) { WriteText(FormatPropertyBool(*source)); }
void cTextAccessor::SetString(const std::string* source) { WriteText(*source); }
