#include "toolkit/LayoutReader.h"

#include <QFile>
#include <charconv>
#include <limits>
#include <vector>
#include "base/Utf8.h"
#include "toolkit/ClassRegistry.h"
#include "toolkit/Component.h"
#include "toolkit/Control.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"
#include "toolkit/ToolkitTexts.h"
#include "toolkit/WinControl.h"

namespace {

// Bounds the recursion of ReadBody, and with it the stack used. The root's body counts as level 1,
// so a body at level 65 is refused.
constexpr int MaxNesting = 64;

// A default token is the end of the text: Next returns it untouched when nothing is left, and does
// so again on further calls.
struct TToken {
  enum TKind { tkEnd, tkIdent, tkInteger, tkFloat, tkString, tkBinary, tkSymbol };
  TKind Kind = tkEnd;
  std::string Text;  // identifier, string, binary bytes, or the symbol
  int64_t Integer = 0;
  double Float = 0;
  int Line = 1;
};

// Knows neither object nor line; TLayoutParser::Advance adds both when it catches the error.
[[noreturn]] void Syntax(std::string_view detail) { throw ELayoutError(Format(MessageTexts::SLayoutSyntax, {detail})); }

// Gives the token as error messages show it. Binary data is cut to a placeholder because its Text
// holds raw bytes.
std::string Describe(const TToken& token) {
  switch (token.Kind) {
    case TToken::tkEnd: return std::string(MessageTexts::SLayoutEndOfText);
    case TToken::tkString: return "'" + token.Text + "'";
    case TToken::tkBinary: return "{...}";
    case TToken::tkInteger: return std::to_string(token.Integer);
    default: return token.Text.empty() ? std::string(MessageTexts::SLayoutEndOfText) : token.Text;
  }
}

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
// Returns -1 for a character that is not a hex digit, which Number uses to stop and Binary to
// reject.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Splits the layout text into tokens. Every read is bounds-checked, so a
// damaged text ends in an error, never past its end.
class TLexer {
public:
  // Keeps a view, not a copy, so the text must outlive the lexer.
  explicit TLexer(std::string_view text) : FText(text) {}

  int Line() const { return FLine; }

  TToken Next() {
    SkipSpace();
    TToken token;
    // Taken after the spaces are skipped, so it is the line where the token starts, even for
    // binary data running over several lines.
    token.Line = FLine;
    if (FPos >= FText.size()) return token;
    const char c = FText[FPos];
    if (IsIdentStart(c)) return Identifier(token);
    if (IsDigit(c) || c == '$') return Number(token);
    if (c == '\'' || c == '#') return String(token);
    if (c == '{') return Binary(token);
    if (std::string_view("=:[](),+-<>.").find(c) != std::string_view::npos) {
      ++FPos;
      token.Kind = TToken::tkSymbol;
      token.Text = std::string(1, c);
      return token;
    }
    // The cast keeps bytes above 127 positive in the message: 0xC3 is shown as 195, not -61.
    Syntax(Format(MessageTexts::SLayoutBadCharacter, {std::to_string(static_cast<unsigned char>(c))}));
  }

private:
  void SkipSpace() {
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (c == '\n') ++FLine;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      ++FPos;
    }
  }

  TToken Identifier(TToken& token) {
    const std::size_t start = FPos;
    // A dot joins the identifier only when a letter or underscore follows, so Font.Height is one
    // token while a trailing dot is left to become a symbol.
    while (FPos < FText.size() && (IsIdentChar(FText[FPos]) ||
                                   (FText[FPos] == '.' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1]))))
      ++FPos;
    token.Kind = TToken::tkIdent;
    token.Text = std::string(FText.substr(start, FPos - start));
    return token;
  }

  // Reads decimal digits, or hex digits after $, and hands over to Float at a decimal point or
  // exponent. $FF gives 255.
  TToken Number(TToken& token) {
    const std::size_t start = FPos;
    int base = 10;
    if (FText[FPos] == '$') {
      base = 16;
      ++FPos;
    }
    uint64_t value = 0;
    std::size_t digits = 0;
    while (FPos < FText.size() && (base == 16 ? HexValue(FText[FPos]) >= 0 : IsDigit(FText[FPos]))) {
      const uint64_t digit = static_cast<uint64_t>(HexValue(FText[FPos]));
      // Tests before multiplying, because unsigned arithmetic would wrap silently and a huge
      // number would pass as a small one.
      if (value > (std::numeric_limits<uint64_t>::max() - digit) / static_cast<uint64_t>(base)) BadNumber(start);
      value = value * static_cast<uint64_t>(base) + digit;
      ++FPos;
      ++digits;
    }
    if (digits == 0) BadNumber(start);
    // Tested for decimals only, since E is an ordinary digit in hex. Float parses again from
    // start, so the value gathered so far is dropped.
    if (base == 10 && FPos < FText.size() && (FText[FPos] == '.' || FText[FPos] == 'e' || FText[FPos] == 'E'))
      return Float(token, start);
    // Rejects a number that runs into letters, such as 12ab, instead of splitting it into two
    // tokens.
    if (FPos < FText.size() && IsIdentChar(FText[FPos])) BadNumber(start);
    if (base == 10 && value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) BadNumber(start);
    // Hex is limited to 32 bits and stays positive: $FFFFFFFF becomes 4294967295, not -1.
    if (base == 16 && value > 0xFFFFFFFFull) BadNumber(start);
    token.Kind = TToken::tkInteger;
    token.Integer = static_cast<int64_t>(value);
    token.Text = std::string(FText.substr(start, FPos - start));
    return token;
  }

  TToken Float(TToken& token, std::size_t start) {
    if (FText[FPos] == '.') {
      ++FPos;
      while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
    }
    if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
      ++FPos;
      if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-')) ++FPos;
      // An exponent needs at least one digit, so 1e and 1e+ are errors.
      if (FPos >= FText.size() || !IsDigit(FText[FPos])) BadNumber(start);
      while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
    }
    token.Kind = TToken::tkFloat;
    token.Text = std::string(FText.substr(start, FPos - start));
    // A number beyond double's range is as bad as a malformed one.
    const auto [end, error] = std::from_chars(token.Text.data(), token.Text.data() + token.Text.size(), token.Float);
    // The conversion must also use up the whole text; a partly read number is refused.
    if (error != std::errc() || end != token.Text.data() + token.Text.size()) BadNumber(start);
    return token;
  }

  [[noreturn]] void BadNumber(std::size_t start) {
    // Extends the quoted text over the letters and digits that follow, so the message shows all of
    // 12ab, but stops at 40 characters to keep it short.
    std::size_t end = FPos;
    while (end < FText.size() && IsIdentChar(FText[end]) && end - start < 40) ++end;
    Syntax(Format(MessageTexts::SLayoutBadNumber, {FText.substr(start, end - start)}));
  }

  // 'text' parts and #code parts, written next to each other.
  TToken String(TToken& token) {
    token.Kind = TToken::tkString;
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
      if (FText[FPos] == '#') {
        ++FPos;
        uint32_t code = 0;
        std::size_t digits = 0;
        // Eight digits at most keep code at or below 99999999, which fits 32 bits, so the range
        // check below sees the true value.
        while (FPos < FText.size() && IsDigit(FText[FPos]) && digits < 8) {
          code = code * 10 + static_cast<uint32_t>(FText[FPos] - '0');
          ++FPos;
          ++digits;
        }
        if (digits == 0 || code > 0x10FFFF) Syntax(MessageTexts::SLayoutBadString);
        AppendUtf8(token.Text, code);
        continue;
      }
      ++FPos;
      for (;;) {
        // A quoted part must close on its own line; longer strings are joined with + by
        // ReadString.
        if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') Syntax(MessageTexts::SLayoutBadString);
        if (FText[FPos] == '\'') {
          // A doubled quote is looked for first, or it would end the part: 'It''s' gives It's.
          if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
            token.Text += '\'';
            FPos += 2;
            continue;
          }
          ++FPos;
          break;
        }
        token.Text += FText[FPos++];
      }
    }
    return token;
  }

  TToken Binary(TToken& token) {
    ++FPos;
    token.Kind = TToken::tkBinary;
    // Holds the first digit of a byte until the second arrives, -1 meaning none is waiting. Spaces
    // and line breaks may fall between the two: 0A 0B gives bytes 10 and 11.
    int high = -1;
    for (;;) {
      if (FPos >= FText.size()) Syntax(MessageTexts::SLayoutBadBinary);
      const char c = FText[FPos++];
      if (c == '}') break;
      // SkipSpace never sees the line breaks inside the braces, so they are counted here to keep
      // later error lines right.
      if (c == '\n') ++FLine;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      const int digit = HexValue(c);
      if (digit < 0) Syntax(MessageTexts::SLayoutBadBinary);
      if (high < 0) {
        high = digit;
      } else {
        token.Text += static_cast<char>((high << 4) | digit);
        high = -1;
      }
    }
    // An odd number of digits leaves half a byte, which is an error.
    if (high >= 0) Syntax(MessageTexts::SLayoutBadBinary);
    return token;
  }

  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
};

class TLayoutParser {
public:
  // The root must not be null, as its Published table is fetched at once for binding fields and
  // handlers.
  TLayoutParser(std::string_view text, TComponent* root) : FLexer(text), FRoot(root) {
    FContext.Root = root;
    FContext.Published = root->Published();
  }

  void Run() {
    Advance();
    FRoot->BeginLoading();
    // Lets errors in the header name the root; while it has no name, Fail uses its class name.
    FObjectName = FRoot->Name();
    ReadHeader(FRoot, nullptr);
    ReadBody(FRoot, 1);
    // Text after the root's closing end is an error, raised before any Loaded call.
    if (FToken.Kind != TToken::tkEnd) Fail(Expected(MessageTexts::SLayoutEndOfText));
    FRoot->Loaded();
    // Creation order puts each parent ahead of its children, and the root has been told first.
    for (TComponent* component : FCreated) component->Loaded();
  }

private:
  void Advance() {
    try {
      FToken = FLexer.Next();
    } catch (const ELayoutError& e) {
      // FToken still holds the previous token when Next throws, so the line comes from the lexer.
      Fail(e.Message(), FLexer.Line());
    }
  }

  // A negative line stands for the current token's line. Callers that have read past the faulty
  // item pass the line they saved.
  [[noreturn]] void Fail(const std::string& detail, int line = -1) {
    const std::string where = FObjectName.empty() ? FRoot->ClassName() : FObjectName;
    throw ELayoutError(Format(MessageTexts::SLayoutAt, {where, std::to_string(line < 0 ? FToken.Line : line), detail}));
  }

  std::string Expected(std::string_view what) const {
    return Format(MessageTexts::SLayoutSyntax, {Format(MessageTexts::SLayoutExpected, {what, Describe(FToken)})});
  }

  bool IsKeyword(std::string_view word) const { return FToken.Kind == TToken::tkIdent && SameText(FToken.Text, word); }
  bool IsSymbol(char symbol) const { return FToken.Kind == TToken::tkSymbol && FToken.Text[0] == symbol; }
  bool AtObject() const { return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline"); }

  void ExpectSymbol(char symbol) {
    if (!IsSymbol(symbol)) Fail(Expected(std::string("'") + symbol + "'"));
    Advance();
  }

  std::string ExpectIdent() {
    if (FToken.Kind != TToken::tkIdent) Fail(Expected(MessageTexts::SLayoutIdentifier));
    std::string text = FToken.Text;
    Advance();
    return text;
  }

  // "object Name: TClass" for the root or a child (child is null for the
  // root, whose class the caller chose).
  void ReadHeader(TComponent* root, TComponent** child) {
    if (!AtObject()) Fail(Expected("object"));
    // Saved before advancing, so faults in creating the object point to its header.
    const int line = FToken.Line;
    Advance();
    std::string name = ExpectIdent();
    std::string className;
    if (IsSymbol(':')) {
      Advance();
      className = ExpectIdent();
    } else {
      // Without a colon the single word is the class and the object has no name: object TPanel
      // makes an unnamed TPanel.
      className = name;
      name.clear();
    }
    if (!child) {
      SetRootName(root, name);
      return;
    }
    *child = CreateChild(name, className, line);
  }

  void SetRootName(TComponent* root, const std::string& name) {
    // A name the caller already gave the root wins over the stored one.
    if (name.empty() || !root->Name().empty()) return;
    // Another window of the same owner may carry the stored name already.
    if (root->Owner() && root->Owner()->FindComponent(name)) return;
    Guard([&] { root->SetName(name); });
    FObjectName = root->Name();
  }

  TComponent* CreateChild(const std::string& name, const std::string& className, int line) {
    const std::string parentName = FObjectName;
    TComponent* parent = FCurrent;
    // Switched before creation so that a failure, such as an unknown class, names the child;
    // parentName keeps the outer name for the missing-parent message.
    FObjectName = name.empty() ? className : name;
    TComponent* component = nullptr;
    Guard([&] { component = CreateComponentOfClass(className, FRoot); }, line);
    // Recorded straight after creation, so Run can pair this BeginLoading with a Loaded call.
    FCreated.push_back(component);
    component->BeginLoading();
    Guard([&] { component->SetName(name); }, line);
    if (auto* control = dynamic_cast<TControl*>(component)) {
      auto* container = dynamic_cast<TWinControl*>(parent);
      // A control needs an enclosing TWinControl. Other components skip this block and get no
      // parent.
      if (!container) Fail(Format(MessageTexts::SLayoutNoParent, {FObjectName, parentName}), line);
      Guard([&] { control->SetParent(container); }, line);
    }
    // Unnamed objects have no field to bind, and a root without a Published table binds none.
    if (FContext.Published && !name.empty()) Guard([&] { FContext.Published->BindField(name, component); }, line);
    return component;
  }

  // Reads properties and child objects, in whatever order they come, up to the matching end. Each
  // child is finished, its own end included, before the next item of this body.
  void ReadBody(TComponent* target, int depth) {
    if (depth > MaxNesting) Fail(Format(MessageTexts::SLayoutNesting, {std::to_string(MaxNesting)}));
    FCurrent = target;
    while (!IsKeyword("end")) {
      if (FToken.Kind == TToken::tkEnd) Fail(Expected("end"));
      if (AtObject()) {
        const std::string outerName = FObjectName;
        TComponent* child = nullptr;
        ReadHeader(FRoot, &child);
        ReadBody(child, depth + 1);
        FObjectName = outerName;
        FCurrent = target;
        continue;
      }
      ReadProperty(target);
    }
    Advance();
  }

  void ReadProperty(TComponent* target) {
    // By the time the value is applied, FToken is already the next item, often one line further
    // on. Saving the line here keeps the error on the property.
    const int line = FToken.Line;
    const std::string path = ExpectIdent();
    ExpectSymbol('=');
    const TLayoutValue value = ReadValue();
    Guard([&] { Apply(*target, path, value); }, line);
  }

  TLayoutValue ReadValue() {
    TLayoutValue value;
    if (IsSymbol('-') || IsSymbol('+')) {
      const bool negative = IsSymbol('-');
      Advance();
      // Only one sign is allowed and only before a number, so the recursive call goes one level
      // deep.
      if (FToken.Kind != TToken::tkInteger && FToken.Kind != TToken::tkFloat)
        Fail(Expected(MessageTexts::SLayoutValue));
      value = ReadValue();
      if (negative) {
        // Both fields are negated whatever the kind; the unused one is zero. For -11 the token 11
        // becomes -11.
        value.Integer = -value.Integer;
        value.Float = -value.Float;
      }
      return value;
    }
    switch (FToken.Kind) {
      case TToken::tkInteger:
        value.Kind = TLayoutValue::vkInteger;
        value.Integer = FToken.Integer;
        Advance();
        return value;
      case TToken::tkFloat:
        value.Kind = TLayoutValue::vkFloat;
        value.Float = FToken.Float;
        Advance();
        return value;
      case TToken::tkString: return ReadString();
      case TToken::tkIdent:
        value.Kind = TLayoutValue::vkIdent;
        value.Text = FToken.Text;
        Advance();
        return value;
      case TToken::tkBinary:
        value.Kind = TLayoutValue::vkBinary;
        value.Bytes.assign(FToken.Text.begin(), FToken.Text.end());
        Advance();
        return value;
      default: break;
    }
    if (IsSymbol('[')) return ReadSet();
    if (IsSymbol('(')) return ReadList();
    Fail(Expected(MessageTexts::SLayoutValue));
  }

  // Strings may be split over lines and joined with "+".
  TLayoutValue ReadString() {
    TLayoutValue value;
    value.Kind = TLayoutValue::vkString;
    value.Text = FToken.Text;
    Advance();
    while (IsSymbol('+')) {
      Advance();
      if (FToken.Kind != TToken::tkString) Fail(Expected(MessageTexts::SLayoutValue));
      value.Text += FToken.Text;
      Advance();
    }
    return value;
  }

  TLayoutValue ReadSet() {
    TLayoutValue value;
    value.Kind = TLayoutValue::vkSet;
    Advance();
    // An empty set gives no items, and a comma just before the bracket is accepted. A missing
    // bracket at the end of the text fails in ExpectIdent.
    while (!IsSymbol(']')) {
      value.Items.push_back(ExpectIdent());
      if (IsSymbol(','))
        Advance();
      else if (!IsSymbol(']'))
        Fail(Expected("']'"));
    }
    Advance();
    return value;
  }

  // Items follow one another without commas. Strings are stored as they are and other values as
  // the text DescribeValue gives, so Items holds only strings.
  TLayoutValue ReadList() {
    TLayoutValue value;
    value.Kind = TLayoutValue::vkList;
    Advance();
    while (!IsSymbol(')')) {
      if (FToken.Kind == TToken::tkEnd) Fail(Expected("')'"));
      const TLayoutValue item = ReadValue();
      value.Items.push_back(item.Kind == TLayoutValue::vkString ? item.Text : DescribeValue(item));
    }
    Advance();
    return value;
  }

  // Finds the property along a dotted path and hands it the value.
  void Apply(TPersistent& target, const std::string& path, const TLayoutValue& value) {
    TPersistent* object = &target;
    std::string rest = path;
    for (;;) {
      const TPropertyTable& table = object->PropertyTable();
      // The whole remaining path is tried first, so a table may own a dotted name outright. If
      // Font.Height is not found, Font is looked up, its nested object taken, and Height searched
      // there.
      if (const TPropertyInfo* info = table.Find(rest); info && info->Write) {
        info->Write(*object, value, FContext);
        return;
      }
      const std::size_t dot = rest.find('.');
      const TPropertyInfo* info = dot == std::string::npos ? nullptr : table.Find(rest.substr(0, dot));
      // Reports the full path as written, not just the part that failed.
      if (!info || !info->Nested) throw ELayoutError(Format(MessageTexts::SUnknownProperty, {path}));
      object = &info->Nested(*object);
      rest = rest.substr(dot + 1);
    }
  }

  // Runs a step that may raise; its error is reported with the object and
  // line being read.
  template <class F>
  void Guard(F&& step, int line = -1) {
    try {
      step();
    } catch (const Exception& e) {
      Fail(e.Message(), line);
    }
  }

  TLexer FLexer;
  TToken FToken;
  TComponent* FRoot;
  TComponent* FCurrent = nullptr;
  TLayoutContext FContext;
  std::string FObjectName;
  std::vector<TComponent*> FCreated;
};

}  // namespace

// The parser lives only for this call, so the text need not outlast it.
void ReadLayout(std::string_view text, TComponent* root) { TLayoutParser(text, root).Run(); }

std::string LayoutResourceText(const std::string& resourceName) {
  // Opened without text mode, so the bytes arrive unchanged.
  QFile file(QString::fromStdString(resourceName));
  if (!file.open(QIODevice::ReadOnly)) throw ELayoutError(Format(MessageTexts::SResNotFound, {resourceName}));
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
