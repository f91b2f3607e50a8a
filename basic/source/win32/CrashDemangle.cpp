#include "basic/source/win32/CrashDemangle.h"

#include <cstdint>

// Sections: the reader's state, names, types and template arguments, the entry.
// A recursive reader of the Itanium C++ mangling for the parts a function's name is
// made of. Every candidate for a later back-reference is kept as a span of the text
// already written, so a reference copies text and nothing is built twice.

namespace {

// --- the reader's state ---

constexpr int kMaxSubstitutions = 96;
constexpr int kMaxDepth = 48;

struct cSpan {
  std::size_t start, length;
};

class cDemangler {
 public:
  cDemangler(const char* in, char* out, std::size_t size) : mIn(in), mOut(out), mSize(size) {}

  bool Run();

 private:
  bool Peek(char c) const { return *mIn == c; }
  bool Take(char c) {
    if (*mIn != c) return false;
    ++mIn;
    return true;
  }
  bool Fail() {
    mOk = false;
    return false;
  }
  void Put(const char* text) {
    while (*text) PutChar(*text++);
  }
  void PutChar(char c) {
    if (mUsed + 1 >= mSize) {
      mOk = false;
      return;
    }
    mOut[mUsed++] = c;
  }
  void PutSpan(cSpan span) {
    for (std::size_t i = 0; i < span.length && mOk; ++i) PutChar(mOut[span.start + i]);
  }
  void Remember(std::size_t start) {
    if (mSubCount < kMaxSubstitutions) mSubs[mSubCount++] = {start, mUsed - start};
  }
  bool Number(std::uint64_t* value) {
    if (*mIn < '0' || *mIn > '9') return false;
    std::uint64_t v = 0;
    while (*mIn >= '0' && *mIn <= '9') {
      v = v * 10 + static_cast<std::uint64_t>(*mIn++ - '0');
      if (v > (1u << 20)) return Fail();
    }
    *value = v;
    return true;
  }

  // "_" or "<n>_" of an unnamed type or a lambda, written as its 1-based ordinal.
  bool Ordinal() {
    std::uint64_t n = 0;
    const bool numbered = Number(&n);
    if (!mOk || !Take('_')) return Fail();
    char digits[24];
    int count = 0;
    std::uint64_t shown = numbered ? n + 2 : 1;
    do digits[count++] = static_cast<char>('0' + shown % 10);
    while ((shown /= 10) != 0);
    while (count > 0) PutChar(digits[--count]);
    return mOk;
  }

  bool Encoding();
  bool Name(bool* templated);
  bool NestedName();
  bool UnqualifiedName(cSpan* last);
  bool SourceName(cSpan* last);
  bool OperatorName();
  bool Substitution(bool* standard);
  bool Type();
  bool TemplateArgs();
  bool TemplateArg();
  bool BareTypesUntil(char end);

  const char* mIn;
  char* mOut;
  std::size_t mSize;
  std::size_t mUsed = 0;
  bool mOk = true;
  int mDepth = 0;
  cSpan mSubs[kMaxSubstitutions];
  int mSubCount = 0;
};

// Guards the recursion of nested types against hostile depth.
struct cDepth {
  int& depth;
  explicit cDepth(int& d) : depth(d) { ++depth; }
  ~cDepth() { --depth; }
};

// --- names ---

bool cDemangler::SourceName(cSpan* last) {
  std::uint64_t length = 0;
  if (!Number(&length)) return Fail();
  for (std::uint64_t i = 0; i < length; ++i)
    if (!mIn[i]) return Fail();
  const std::size_t start = mUsed;
  // The compiler's name for an anonymous namespace.
  if (length >= 10 && mIn[0] == '_' && mIn[1] == 'G' && mIn[2] == 'L' && mIn[3] == 'O' && mIn[4] == 'B' &&
      mIn[5] == 'A' && mIn[6] == 'L' && mIn[7] == '_') {
    Put("(anonymous namespace)");
  } else {
    for (std::uint64_t i = 0; i < length; ++i) PutChar(mIn[i]);
  }
  mIn += length;
  if (last) *last = {start, mUsed - start};
  return mOk;
}

struct cOperator {
  char code[3];
  const char* text;
};
const cOperator kOperators[] = {
    {"nw", "new"},      {"na", "new[]"},     {"dl", "delete"},   {"da", "delete[]"}, {"ps", "+"},
    {"ng", "-"},        {"ad", "&"},         {"de", "*"},        {"co", "~"},        {"pl", "+"},
    {"mi", "-"},        {"ml", "*"},         {"dv", "/"},        {"rm", "%"},        {"an", "&"},
    {"or", "|"},        {"eo", "^"},         {"aS", "="},        {"pL", "+="},       {"mI", "-="},
    {"mL", "*="},       {"dV", "/="},        {"rM", "%="},       {"aN", "&="},       {"oR", "|="},
    {"eO", "^="},       {"ls", "<<"},        {"rs", ">>"},       {"lS", "<<="},      {"rS", ">>="},
    {"eq", "=="},       {"ne", "!="},        {"lt", "<"},        {"gt", ">"},        {"le", "<="},
    {"ge", ">="},       {"ss", "<=>"},       {"nt", "!"},        {"aa", "&&"},       {"oo", "||"},
    {"pp", "++"},       {"mm", "--"},        {"cm", ","},        {"pm", "->*"},      {"pt", "->"},
    {"cl", "()"},       {"ix", "[]"},
};

bool cDemangler::OperatorName() {
  if (mIn[0] == 'c' && mIn[1] == 'v') {  // conversion to a type
    mIn += 2;
    Put("operator ");
    return Type();
  }
  for (const cOperator& op : kOperators) {
    if (mIn[0] == op.code[0] && mIn[1] == op.code[1]) {
      mIn += 2;
      Put("operator");
      if (op.text[0] >= 'a' && op.text[0] <= 'z') PutChar(' ');
      Put(op.text);
      return mOk;
    }
  }
  return Fail();
}

// A name inside a scope: a source name, an operator, a lambda or an unnamed type, with
// any ABI tags. `last` receives the plain name (for constructors and destructors).
bool cDemangler::UnqualifiedName(cSpan* last) {
  Take('L');  // internal linkage
  if (*mIn >= '0' && *mIn <= '9') {
    if (!SourceName(last)) return false;
  } else if (mIn[0] == 'U' && mIn[1] == 't') {  // unnamed type
    mIn += 2;
    Put("{unnamed type#");
    if (!Ordinal()) return false;
    PutChar('}');
  } else if (mIn[0] == 'U' && mIn[1] == 'l') {  // lambda: its parameter types, then a number
    mIn += 2;
    Put("{lambda(");
    if (!BareTypesUntil('E')) return false;
    Put(")#");
    if (!Ordinal()) return false;
    PutChar('}');
  } else if (*mIn >= 'a' && *mIn <= 'z') {
    if (!OperatorName()) return false;
  } else {
    return Fail();
  }
  while (Peek('B')) {  // ABI tag
    ++mIn;
    Put("[abi:");
    if (!SourceName(nullptr)) return false;
    PutChar(']');
  }
  return mOk;
}

// S_, S<n>_ and the standard abbreviations; `standard` tells "St" (a scope to go on from).
bool cDemangler::Substitution(bool* standard) {
  *standard = false;
  if (!Take('S')) return Fail();
  const char c = *mIn;
  const char* text = nullptr;
  switch (c) {
    case 't': *standard = true; text = "std::"; break;
    case 'a': text = "std::allocator"; break;
    case 'b': text = "std::basic_string"; break;
    case 's': text = "std::string"; break;
    case 'i': text = "std::istream"; break;
    case 'o': text = "std::ostream"; break;
    case 'd': text = "std::iostream"; break;
    default: break;
  }
  if (text) {
    ++mIn;
    Put(text);
    return mOk;
  }
  std::uint64_t index = 0;
  if (c != '_') {
    // Base 36 with digits and upper-case letters, one more than the value.
    while (*mIn != '_') {
      const char d = *mIn++;
      int digit = d >= '0' && d <= '9' ? d - '0' : d >= 'A' && d <= 'Z' ? d - 'A' + 10 : -1;
      if (digit < 0 || index > (1u << 20)) return Fail();
      index = index * 36 + static_cast<std::uint64_t>(digit);
    }
    ++index;
  }
  ++mIn;  // '_'
  if (index >= static_cast<std::uint64_t>(mSubCount)) return Fail();
  PutSpan(mSubs[index]);
  return mOk;
}

bool cDemangler::NestedName() {
  // Qualifiers of a member function; the parameters they belong with are left out.
  while (Peek('r') || Peek('V') || Peek('K') || Peek('R') || Peek('O')) ++mIn;
  const std::size_t start = mUsed;
  cSpan last = {0, 0};
  bool first = true;
  while (!Take('E')) {
    if (!mOk || !*mIn) return Fail();
    if (Peek('I')) {
      if (first) return Fail();
      if (!TemplateArgs()) return false;
      if (!Peek('E')) Remember(start);  // a whole type's name is its caller's candidate
      continue;
    }
    if (Peek('M')) {  // the scope of a closure: nothing to show
      ++mIn;
      continue;
    }
    if (Peek('S')) {
      bool standard = false;
      if (!Substitution(&standard)) return false;
      if (standard) {
        if (!UnqualifiedName(&last)) return false;
        Remember(start);
      }
      first = false;
      continue;
    }
    if (!first) Put("::");
    if (Peek('C') && mIn[1] >= '1' && mIn[1] <= '5') {  // constructor
      mIn += 2;
      PutSpan(last);
    } else if (Peek('D') && (mIn[1] == '0' || mIn[1] == '1' || mIn[1] == '2' || mIn[1] == '4' || mIn[1] == '5')) {
      mIn += 2;  // destructor
      PutChar('~');
      PutSpan(last);
    } else if (!UnqualifiedName(&last)) {
      return false;
    }
    first = false;
    if (!Peek('E')) Remember(start);  // the whole name itself is no candidate
  }
  return mOk;
}

// The name of the entity; `templated` says it ended with template arguments (a function
// template then has its return type before its parameters).
bool cDemangler::Name(bool* templated) {
  *templated = false;
  cDepth depth(mDepth);
  if (mDepth > kMaxDepth) return Fail();
  if (Take('N')) {
    if (!NestedName()) return false;
    *templated = mIn[-2] == 'E' && mIn[-1] == 'E';
    return mOk;
  }
  if (Take('Z')) {  // a local name: the function, then the entity inside it
    if (!Encoding()) return false;
    if (!Take('E')) return Fail();
    Put("::");
    if (Take('s')) {
      Put("string literal");
    } else if (!Name(templated)) {
      return false;
    }
    if (Take('_')) {  // discriminator
      std::uint64_t n = 0;
      if (Take('_')) {
        if (!Number(&n) || !Take('_')) return Fail();
      } else if (!Number(&n)) {
        return Fail();
      }
    }
    return mOk;
  }
  const std::size_t start = mUsed;
  if (Peek('S')) {
    bool standard = false;
    if (!Substitution(&standard)) return false;
    if (standard) {
      if (!UnqualifiedName(nullptr)) return false;
      if (Peek('I')) Remember(start);
    } else if (!Peek('I')) {
      return Fail();  // a back-reference alone names no function
    }
  } else {
    if (!UnqualifiedName(nullptr)) return false;
    if (Peek('I')) Remember(start);
  }
  if (Peek('I')) {
    if (!TemplateArgs()) return false;
    *templated = true;
  }
  return mOk;
}

// --- types and template arguments ---

struct cBuiltin {
  char code;
  const char* text;
};
const cBuiltin kBuiltins[] = {
    {'v', "void"},          {'w', "wchar_t"},      {'b', "bool"},          {'c', "char"},
    {'a', "signed char"},   {'h', "unsigned char"}, {'s', "short"},        {'t', "unsigned short"},
    {'i', "int"},           {'j', "unsigned int"}, {'l', "long"},          {'m', "unsigned long"},
    {'x', "long long"},     {'y', "unsigned long long"}, {'n', "__int128"}, {'o', "unsigned __int128"},
    {'f', "float"},         {'d', "double"},       {'e', "long double"},   {'g', "__float128"},
    {'z', "..."},
};

bool cDemangler::Type() {
  cDepth depth(mDepth);
  if (mDepth > kMaxDepth) return Fail();
  for (const cBuiltin& b : kBuiltins) {
    if (*mIn == b.code) {
      ++mIn;
      Put(b.text);
      return mOk;
    }
  }
  const std::size_t start = mUsed;
  switch (*mIn) {
    case 'D': {
      const char c = mIn[1];
      const char* text = c == 'n' ? "decltype(nullptr)" : c == 'i' ? "char32_t" : c == 's' ? "char16_t"
                       : c == 'u' ? "char8_t" : c == 'a' ? "auto" : c == 'c' ? "decltype(auto)" : nullptr;
      if (text) {
        mIn += 2;
        Put(text);
        return mOk;
      }
      if (c == 'p') {  // pack expansion
        mIn += 2;
        if (!Type()) return false;
        Put("...");
        Remember(start);
        return mOk;
      }
      return Fail();
    }
    case 'P':
    case 'R':
    case 'O': {
      const char c = *mIn++;
      if (!Type()) return false;
      Put(c == 'P' ? "*" : c == 'R' ? "&" : "&&");
      Remember(start);
      return mOk;
    }
    case 'r':
    case 'V':
    case 'K': {
      const char c = *mIn++;
      if (!Type()) return false;
      Put(c == 'K' ? " const" : c == 'V' ? " volatile" : " restrict");
      Remember(start);
      return mOk;
    }
    case 'S': {
      // A back-reference or an abbreviation is no new candidate; with arguments it is.
      bool standard = false;
      if (!Substitution(&standard)) return false;
      if (standard) {
        if (!UnqualifiedName(nullptr)) return false;
        Remember(start);
      }
      if (Peek('I')) {
        if (!TemplateArgs()) return false;
        Remember(start);
      }
      return mOk;
    }
    case 'N':
    case 'Z':
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
      bool templated = false;
      if (!Name(&templated)) return false;
      Remember(start);
      return mOk;
    }
    default:
      // Template parameters, function, array and member pointer types: not read.
      return Fail();
  }
}

// Parameter types separated by commas until `end` (taken); "v" alone is no parameter.
bool cDemangler::BareTypesUntil(char end) {
  if (mIn[0] == 'v' && mIn[1] == end) {
    mIn += 2;
    return mOk;
  }
  bool first = true;
  while (!Take(end)) {
    if (!*mIn) return Fail();
    if (!first) Put(", ");
    if (!Type()) return false;
    first = false;
  }
  return mOk;
}

bool cDemangler::TemplateArg() {
  if (Take('L')) {  // a literal: type and value, or a symbol
    if (Peek('_') && mIn[1] == 'Z') return Fail();
    if (mIn[0] == 'b' && (mIn[1] == '0' || mIn[1] == '1') && mIn[2] == 'E') {
      Put(mIn[1] == '1' ? "true" : "false");
      mIn += 3;
      return mOk;
    }
    const std::size_t typeStart = mUsed;
    PutChar('(');
    if (!Type()) return false;
    PutChar(')');
    const bool plainInt = mOut[typeStart + 1] == 'i' && mUsed - typeStart == 5;  // "(int)"
    if (plainInt) mUsed = typeStart;
    if (Take('n')) PutChar('-');
    while (*mIn && *mIn != 'E') PutChar(*mIn++);
    if (!Take('E')) return Fail();
    return mOk;
  }
  if (Take('J')) {  // a pack
    return BareTypesUntil('E');
  }
  if (Peek('X')) return Fail();  // expressions are not read
  return Type();
}

bool cDemangler::TemplateArgs() {
  cDepth depth(mDepth);
  if (mDepth > kMaxDepth || !Take('I')) return Fail();
  PutChar('<');
  bool first = true;
  while (!Take('E')) {
    if (!*mIn || !mOk) return Fail();
    if (!first) Put(", ");
    if (!TemplateArg()) return false;
    first = false;
  }
  // The old spelling keeps ">>" apart, as tools print it.
  if (mUsed > 0 && mOut[mUsed - 1] == '>') PutChar(' ');
  PutChar('>');
  return mOk;
}

bool cDemangler::Encoding() {
  cDepth depth(mDepth);
  if (mDepth > kMaxDepth) return Fail();
  bool templated = false;
  if (!Name(&templated)) return false;
  // Inside a local name the parameters come before the 'E'; they are read past, not shown.
  if (mDepth > 1) {
    const std::size_t keep = mUsed;
    if (templated && !Peek('E') && !Type()) return false;  // the return type
    if (!Peek('E') && !BareTypesUntil('E')) return false;
    --mIn;  // leave the 'E' to the local name
    mUsed = keep;
  }
  return mOk;
}

bool cDemangler::Run() {
  if (mSize == 0) return false;
  mOut[0] = '\0';
  if (mIn[0] != '_' || mIn[1] != 'Z') return false;
  mIn += 2;
  if (mIn[0] == 'T' && (mIn[1] == 'h' || mIn[1] == 'v')) {  // thunks: an offset, then the function
    const bool isVirtual = mIn[1] == 'v';
    mIn += 2;
    for (int part = 0; part < (isVirtual ? 2 : 1); ++part) {
      Take('n');
      std::uint64_t offset = 0;
      if (!Number(&offset) || !Take('_')) return false;
    }
    Put(isVirtual ? "virtual thunk to " : "non-virtual thunk to ");
  }
  if (!Encoding()) return false;
  // What the compiler appended to a clone of the function (".cold", ".isra.0").
  while (*mIn && *mIn != '.') ++mIn;
  if (*mIn == '.') {
    Put(" [clone ");
    Put(mIn);
    PutChar(']');
  }
  if (!mOk) return false;
  mOut[mUsed] = '\0';
  return true;
}

}  // namespace

// --- the entry ---

bool CrashDemangle(const char* mangled, char* out, std::size_t size) {
  if (!mangled || !out || size == 0) return false;
  cDemangler demangler(mangled, out, size);
  if (demangler.Run()) return true;
  out[0] = '\0';
  return false;
}
