#include "toolkit/PropertyTable.h"

#include <limits>

#include "toolkit/ToolkitTexts.h"

namespace {

// Never returns, so converters can end with a call to it instead of a return statement.
[[noreturn]] void InvalidValue(const TLayoutValue& value) {
  throw ELayoutError(Format(MessageTexts::SInvalidPropertyValue, {DescribeValue(value)}));
}

}  // namespace

std::string DescribeValue(const TLayoutValue& value) {
  switch (value.Kind) {
    case TLayoutValue::vkInteger: return std::to_string(value.Integer);
    case TLayoutValue::vkFloat: return std::to_string(value.Float);
    case TLayoutValue::vkString: return "'" + value.Text + "'";
    case TLayoutValue::vkIdent: return value.Text;
    case TLayoutValue::vkSet: {
      std::string text = "[";
      for (std::size_t i = 0; i < value.Items.size(); ++i) text += (i ? ", " : "") + value.Items[i];
      return text + "]";
    }
    case TLayoutValue::vkList: return "(...)";
    case TLayoutValue::vkBinary: return "{...}";
  }
  return {};
}

// The range is checked in 64 bits before narrowing: 3000000000 raises an error rather than
// wrapping to a negative int.
int ValueToInteger(const TLayoutValue& value) {
  if (value.Kind != TLayoutValue::vkInteger || value.Integer < std::numeric_limits<int>::min() ||
      value.Integer > std::numeric_limits<int>::max())
    InvalidValue(value);
  return static_cast<int>(value.Integer);
}

double ValueToFloat(const TLayoutValue& value) {
  if (value.Kind == TLayoutValue::vkFloat) return value.Float;
  // A whole number is accepted too, so 12 reads as 12.0.
  if (value.Kind == TLayoutValue::vkInteger) return static_cast<double>(value.Integer);
  InvalidValue(value);
}

bool ValueToBoolean(const TLayoutValue& value) {
  if (value.Kind == TLayoutValue::vkIdent) {
    if (SameText(value.Text, "True")) return true;
    if (SameText(value.Text, "False")) return false;
  }
  InvalidValue(value);
}

std::string ValueToString(const TLayoutValue& value) {
  if (value.Kind != TLayoutValue::vkString) InvalidValue(value);
  return value.Text;
}

TColor ValueToColor(const TLayoutValue& value) {
  // Both signed and unsigned 32-bit forms are accepted: -1 and 4294967295 give the same bits,
  // 0xFFFFFFFF.
  if (value.Kind == TLayoutValue::vkInteger && value.Integer >= std::numeric_limits<int32_t>::min() &&
      value.Integer <= std::numeric_limits<uint32_t>::max())
    return static_cast<TColor>(static_cast<uint32_t>(value.Integer));
  if (value.Kind == TLayoutValue::vkIdent)
    if (auto color = IdentToColor(value.Text)) return *color;
  InvalidValue(value);
}

// Ignores case, and the first matching entry wins. A number is refused here; ValueToIntegerOrIdent
// takes both.
int ValueToEnum(const TLayoutValue& value, const TIdentTable& idents) {
  if (value.Kind == TLayoutValue::vkIdent)
    for (const auto& [name, ordinal] : idents)
      if (SameText(name, value.Text)) return ordinal;
  InvalidValue(value);
}

int ValueToIntegerOrIdent(const TLayoutValue& value, const TIdentTable& idents) {
  return value.Kind == TLayoutValue::vkInteger ? ValueToInteger(value) : ValueToEnum(value, idents);
}

// Each member sets the bit of its ordinal: ordinals 0 and 2 give 1 | 4 = 5. An empty set gives 0
// and a repeated member changes nothing. Ordinals must lie in 0 to 63.
uint64_t ValueToSetBits(const TLayoutValue& value, const TIdentTable& idents) {
  if (value.Kind != TLayoutValue::vkSet) InvalidValue(value);
  uint64_t bits = 0;
  for (const std::string& item : value.Items) {
    // Wrapped as an identifier for ValueToEnum, so an unknown member is reported by its own name,
    // not as the whole set.
    TLayoutValue member;
    member.Kind = TLayoutValue::vkIdent;
    member.Text = item;
    bits |= uint64_t(1) << ValueToEnum(member, idents);
  }
  return bits;
}

std::vector<std::string> ValueToStrings(const TLayoutValue& value) {
  if (value.Kind != TLayoutValue::vkList) InvalidValue(value);
  return value.Items;
}

// Refers into the value itself, so the result must not outlive it.
const std::vector<uint8_t>& ValueToBytes(const TLayoutValue& value) {
  if (value.Kind != TLayoutValue::vkBinary) InvalidValue(value);
  return value.Bytes;
}

// The class's own entries come before its parent's, so a derived class can redefine an inherited
// name. The pointer leads into the table's vector; a later Add to that table can invalidate it.
const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
  for (const TPropertyTable* table = this; table; table = table->FParent)
    for (const TPropertyInfo& info : table->FEntries)
      if (SameText(info.Name, name)) return &info;
  return nullptr;
}

TPropertyTable& TPropertyTable::Add(TPropertyInfo info) {
  FEntries.push_back(std::move(info));
  return *this;
}

TPropertyTable& TPropertyTable::Ignored(const std::string& name) {
  // The writer does nothing but must exist: Find then succeeds for the name instead of returning
  // null.
  return Add({name, [](TPersistent&, const TLayoutValue&, const TLayoutContext&) {}, {}});
}
