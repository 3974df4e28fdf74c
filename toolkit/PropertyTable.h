#pragma once
// Published properties by name. Each class has one static table that chains to
// its base class's table; the layout reader finds a property there by name
// (case-insensitive) and hands it the stored value. A class declares the
// table with its identity (VELUMBRA_PUBLISHED_CLASS(TOButton), Object.h) and
// defines it in a few lines:
//
//   const TPropertyTable& TOButton::ClassProperties() {
//     static const TPropertyTable table = TPropertyTable(&TCustomControl::ClassProperties())
//         .Boolean("Cancel", &TOButton::SetCancel)
//         .Integer("RoundSize", &TOButton::SetRoundSize);
//     return table;
//   }
//
// Values not stored in a layout keep what the constructor set, which is the
// declared default. A dotted name ("Font.Height") is looked up whole first, so
// a class may publish "Items.Strings" directly; otherwise the part before the
// dot must name an Object property whose own table has the rest.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "toolkit/Colors.h"
#include "toolkit/Object.h"
#include "toolkit/Published.h"
#include "toolkit/Set.h"
#include "toolkit/ToolkitTexts.h"

struct TLayoutValue {
  enum TKind { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkList, vkBinary };
  TKind Kind = vkInteger;
  int64_t Integer = 0;
  double Float = 0;
  std::string Text;                // string or identifier
  std::vector<std::string> Items;  // set members or the strings of a list
  std::vector<uint8_t> Bytes;      // binary data
};

// Names of enumeration and set values as the layouts write them.
using TIdentTable = std::vector<std::pair<std::string, int>>;

// What a property writer may need besides the value: the root of the layout
// and its published handlers.
struct TLayoutContext {
  TComponent* Root = nullptr;
  const TPublished* Published = nullptr;

  template <class E>
  E Handler(const std::string& name) const {
    if (!Published) throw ELayoutError(Format(MessageTexts::SUnknownHandler, {name}));
    return Published->FindHandler<E>(name);
  }
};

// Conversions of stored values; each raises ELayoutError naming the value
// when it does not fit.
int ValueToInteger(const TLayoutValue& value);
double ValueToFloat(const TLayoutValue& value);
bool ValueToBoolean(const TLayoutValue& value);
std::string ValueToString(const TLayoutValue& value);
TColor ValueToColor(const TLayoutValue& value);
int ValueToEnum(const TLayoutValue& value, const TIdentTable& idents);
// A number as it stands, or the value of a name in the table.
int ValueToIntegerOrIdent(const TLayoutValue& value, const TIdentTable& idents);
uint64_t ValueToSetBits(const TLayoutValue& value, const TIdentTable& idents);
std::vector<std::string> ValueToStrings(const TLayoutValue& value);
const std::vector<uint8_t>& ValueToBytes(const TLayoutValue& value);
std::string DescribeValue(const TLayoutValue& value);

using TPropertyWriter =
    std::function<void(TPersistent& object, const TLayoutValue& value, const TLayoutContext& context)>;
using TPropertyObject = std::function<TPersistent&(TPersistent& object)>;

struct TPropertyInfo {
  std::string Name;
  TPropertyWriter Write;   // set for value properties
  TPropertyObject Nested;  // set for object properties (Font)
};

class TPropertyTable {
public:
  explicit TPropertyTable(const TPropertyTable* parent = nullptr) : FParent(parent) {}

  // Searches this table, then the base classes' tables.
  const TPropertyInfo* Find(std::string_view name) const;
  const TPropertyTable* Parent() const { return FParent; }
  const std::vector<TPropertyInfo>& Entries() const { return FEntries; }

  TPropertyTable& Add(TPropertyInfo info);
  // Accepted and dropped: values the layouts store for another platform's
  // designer (PixelsPerInch, TextHeight, ...).
  TPropertyTable& Ignored(const std::string& name);

  // A value property: the converter turns the stored value into the
  // setter's argument (ValueToInteger, ...). The kinds below name the usual
  // converters.
  template <class C, class A, class F>
  TPropertyTable& Value(const std::string& name, void (C::*set)(A), F convert) {
    return Add({name,
                [set, convert](TPersistent& o, const TLayoutValue& v, const TLayoutContext&) {
                  (Cast<C>(o).*set)(convert(v));
                },
                {}});
  }
  template <class C, class A>
  TPropertyTable& Integer(const std::string& name, void (C::*set)(A)) {
    return Value(name, set, ValueToInteger);
  }
  template <class C, class A>
  TPropertyTable& Boolean(const std::string& name, void (C::*set)(A)) {
    return Value(name, set, ValueToBoolean);
  }
  template <class C, class A>
  TPropertyTable& String(const std::string& name, void (C::*set)(A)) {
    return Value(name, set, ValueToString);
  }
  template <class C, class A>
  TPropertyTable& Color(const std::string& name, void (C::*set)(A)) {
    return Value(name, set, ValueToColor);
  }
  template <class C, class A>
  TPropertyTable& Strings(const std::string& name, void (C::*set)(A)) {
    return Value(name, set, ValueToStrings);
  }
  template <class C, class A>
  TPropertyTable& Bytes(const std::string& name, void (C::*set)(A)) {
    return Value(name, set, ValueToBytes);
  }
  template <class C, class E>
  TPropertyTable& Enum(const std::string& name, void (C::*set)(E), TIdentTable idents) {
    return Value(name, set, [idents](const TLayoutValue& v) { return static_cast<E>(ValueToEnum(v, idents)); });
  }
  template <class C, class E>
  TPropertyTable& Set(const std::string& name, void (C::*set)(TSet<E>), TIdentTable idents) {
    return Value(name, set, [idents](const TLayoutValue& v) { return TSet<E>::FromBits(ValueToSetBits(v, idents)); });
  }
  // An integer stored as a number or by name (Cursor = crHandPoint).
  template <class C, class A>
  TPropertyTable& IntegerOrIdent(const std::string& name, void (C::*set)(A), TIdentTable idents) {
    return Value(name, set, [idents](const TLayoutValue& v) { return ValueToIntegerOrIdent(v, idents); });
  }
  // An owned sub-object with its own table (Font).
  template <class C, class T>
  TPropertyTable& Object(const std::string& name, T& (C::*get)()) {
    return Add({name, {}, [get](TPersistent& o) -> TPersistent& { return (Cast<C>(o).*get)(); }});
  }
  // An event: the stored value names a handler of the layout's root.
  template <class C, class E>
  TPropertyTable& Event(const std::string& name, void (C::*set)(E)) {
    using THandler = std::decay_t<E>;
    return Add({name,
                [set](TPersistent& o, const TLayoutValue& v, const TLayoutContext& c) {
                  if (v.Kind != TLayoutValue::vkIdent)
                    throw ELayoutError(Format(MessageTexts::SInvalidPropertyValue, {DescribeValue(v)}));
                  (Cast<C>(o).*set)(c.Handler<THandler>(v.Text));
                },
                {}});
  }

private:
  template <class C>
  static C& Cast(TPersistent& object) {
    C* typed = dynamic_cast<C*>(&object);
    if (!typed) throw ELayoutError(Format(MessageTexts::SUnknownProperty, {object.ClassName()}));
    return *typed;
  }

  const TPropertyTable* FParent;
  std::vector<TPropertyInfo> FEntries;
};
