// The markup that is no element: comments, processing instructions, CDATA sections and
// the DOCTYPE.
#include "basic/source/xml/cXmlLoader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "basic/source/xml/XmlScan.h"

using xml::kCdataPlain;
using xml::kMarkupPlain;
using xml::RunEnd;
using xml::RunEndBefore;
using xml::SameLetters;

namespace {

// Where the first character stands that a public identifier cannot hold, npos when none:
// it takes letters, digits, the space, line ends and the marks below, so a tab, '"', '>'
// or a byte above 0x7F is refused although the literal's quotes would skip it.
std::size_t FindNonPublicIdCharacter(std::string_view id) {
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    // strchr also finds the terminator of its list, so without the test for 0 a NUL byte would
    // pass as a mark.
    const bool held = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '\r' || c == '\n' || (c != 0 && std::strchr("-'()+,./:=?;!*#@$_%", c));
    if (!held) return i;
  }
  return id.npos;
}

}  // namespace

// Starts after the four characters of <!--, so the dashes of the opening cannot count as the end.
// Plain runs are skipped at once; other characters go through CharacterAt, which reports what XML
// cannot hold.
bool cXmlLoader::ReadComment(std::size_t tag) {
  mPos = tag + 4;
  for (;;) {
    mPos = RunEndBefore(mData, mPos, mSize, kMarkupPlain, '-');
    if (AtEnd()) {
      Error(tag, "the text ends inside the comment that starts here");
      return false;
    }
    if (mData[mPos] != '-') {
      const std::size_t length = CharacterAt(mPos);
      if (length == 0) return false;
      mPos += length;
    } else if (Peek(1) != '-') {
      ++mPos;
    } else if (Peek(2) == '>') {
      // A comment ends at its first "--", which must be its "-->".
      mPos += 3;
      return true;
    } else {
      // Reached by a--b and also by a third hyphen before the end, as in a--->.
      Error(mPos, "\"--\" stands inside the comment that starts on line %d: found %s", LineAt(tag), Found(mPos).c_str());
      return false;
    }
  }
}

// Checks the target, then skips the contents up to ?> without keeping them; mPos ends just after
// it.
bool cXmlLoader::ReadProcessingInstruction(std::size_t tag) {
  mPos = tag + 2;
  const std::size_t at = mPos;
  while (!AtEnd() && !IsSpace(mData[mPos]) && mData[mPos] != '?') ++mPos;
  const std::string_view target(mData + at, mPos - at);
  if (AtEnd()) {
    Error(tag, "the text ends inside the processing instruction that starts here");
    return false;
  }
  if (target.empty()) {
    Error(tag, "a processing instruction has no target: found %s", Found(tag).c_str());
    return false;
  }
  // The exact name is tested before the one that ignores case, so a misplaced declaration gets its
  // own message and only spellings such as XML or Xml are called reserved.
  if (target == "xml") {
    Error(tag, "an XML declaration stands only at the very start of the text");
    return false;
  }
  if (SameLetters(target, "xml")) {
    Error(tag, "the target %s of a processing instruction is reserved", Printable(target).c_str());
    return false;
  }
  if (!IsXmlName(target)) {
    Error(at, "the target of a processing instruction is no XML name: found %s", Found(at).c_str());
    return false;
  }
  // The target stopped at a blank or a question mark; <?a?> is complete, but <?a?b?> lacks the
  // blank.
  if (mData[mPos] == '?' && Peek(1) != '>') {
    Error(mPos, "a blank is expected after the target %s of a processing instruction but found %s",
          Printable(target).c_str(), Found(mPos).c_str());
    return false;
  }
  for (;;) {
    mPos = RunEndBefore(mData, mPos, mSize, kMarkupPlain, '?');
    if (AtEnd()) {
      Error(tag, "the text ends inside the processing instruction that starts here");
      return false;
    }
    if (mData[mPos] != '?') {
      const std::size_t length = CharacterAt(mPos);
      if (length == 0) return false;
      mPos += length;
    } else if (Peek(1) == '>') {
      mPos += 2;
      return true;
    } else {
      ++mPos;
    }
  }
}

// Adds the section to mText while mTextOpen holds. Otherwise it only notes whether anything but
// blanks was seen, and that error waits for the end of the section, so a bad character or a
// missing end is reported first.
bool cXmlLoader::ReadCdata(std::size_t tag) {
  if (!mCurrent) {
    Error(tag, "a CDATA section is found outside of any element");
    return false;
  }
  mPos = tag + 9;
  const std::size_t start = mPos;
  // After a child only blanks may stand, as in text there; they are dropped.
  bool blank = true;
  for (;;) {
    const std::size_t run = mPos;
    mPos = RunEnd(mData, mPos, mSize, kCdataPlain);
    if (mTextOpen) {
      mText.append(mData + run, mPos - run);
    } else {
      for (std::size_t i = run; i < mPos && blank; ++i) blank = IsSpace(mData[i]);
    }
    if (AtEnd()) {
      Error(tag, "the text ends inside the CDATA section that starts here");
      return false;
    }
    const char c = mData[mPos];
    // In ]]]> the first bracket fails this test and becomes text, and the next round finds the
    // end.
    if (c == ']' && Peek(1) == ']' && Peek(2) == '>') {
      mPos += 3;
      break;
    }
    std::size_t length = 1;
    if (c == '\r') {
      // CR LF and a lone CR are line feeds, as outside the section.
      if (mTextOpen) mText += '\n';
      mPos += Peek(1) == '\n' ? 2 : 1;
      continue;
    }
    // A bracket is known to be one valid byte, so it skips the check.
    if (c != ']') length = CharacterAt(mPos);
    if (length == 0) return false;
    if (mTextOpen) mText.append(mData + mPos, length);
    blank = false;
    mPos += length;
  }
  if (mTextOpen) {
    // Set for an empty or blank section too, with mTextKept covering all of mText so far.
    mTextStarted = true;
    mTextKept = mText.size();
  } else if (!blank) {
    Error(tag, "a CDATA section after a child element of <%s> is not read: found %s",
          Printable(mOpened.back().name).c_str(), Found(start).c_str());
    return false;
  }
  return true;
}

// Reads the name and an optional external identifier but keeps neither, only the fact that a
// DOCTYPE was seen.
bool cXmlLoader::ReadDoctype(std::size_t tag) {
  if (mRootSeen) {
    Error(tag, "a DOCTYPE after the start of the root element is not read");
    return false;
  }
  if (mDoctypeSeen) {
    Error(tag, "a second DOCTYPE is found; a document has one");
    return false;
  }
  mDoctypeSeen = true;
  mPos = tag + 9;
  auto endedOrDamaged = [&]() {
    if (AtEnd())
      Error(tag, "the text ends inside the DOCTYPE that starts here");
    else if (mData[mPos] == '[')
      Error(mPos, "a DOCTYPE with an internal subset is not read");
    else
      Error(mPos, "the DOCTYPE is damaged: found %s", Found(mPos).c_str());
    return false;
  };
  // A missing blank is judged only after the name is read, so that <!DOCTYPE> is told it names no
  // element.
  const bool blank = SkipBlanks();
  const std::size_t at = mPos;
  const std::string_view name = ReadName();
  if (name.empty() && !AtEnd() && mData[mPos] == '>') {
    Error(tag, "the DOCTYPE names no element");
    return false;
  }
  if (!blank || name.empty()) return endedOrDamaged();
  if (!IsXmlName(name)) {
    Error(at, "the element name \"%s\" of the DOCTYPE is not an XML name", Printable(name).c_str());
    return false;
  }
  // An external identifier: SYSTEM and one literal, or PUBLIC and two; each literal is
  // skipped by its quotes, the public identifier once its characters are checked.
  if (SkipBlanks() && (LooksAt("SYSTEM") || LooksAt("PUBLIC"))) {
    const int literals = LooksAt("PUBLIC") ? 2 : 1;
    mPos += 6;
    for (int i = 0; i < literals; ++i) {
      // Each literal needs a blank before it, so two literals that touch are refused.
      if (!SkipBlanks() || AtEnd() || (mData[mPos] != '"' && mData[mPos] != '\'')) return endedOrDamaged();
      const char quote = mData[mPos++];
      const std::size_t start = mPos;
      for (;;) {
        // Only the quote that opened the literal ends it; the other kind of quote and > are
        // skipped as content.
        mPos = RunEndBefore(mData, mPos, mSize, kMarkupPlain, quote);
        if (AtEnd()) {
          Error(tag, "the text ends inside the DOCTYPE that starts here");
          return false;
        }
        if (mData[mPos] == quote) break;
        const std::size_t length = CharacterAt(mPos);
        if (length == 0) return false;
        mPos += length;
      }
      const std::string_view literal(mData + start, mPos - start);
      // Only the first literal of PUBLIC is a public identifier; a system identifier may hold any
      // character XML does.
      const std::size_t unheld = literals == 2 && i == 0 ? FindNonPublicIdCharacter(literal) : literal.npos;
      if (unheld != literal.npos) {
        unsigned long code = 0;
        // The whole character is shown, not only its first byte: for U+00E9 that is both C3 and
        // A9.
        const std::size_t length = std::max<std::size_t>(Utf8At(literal, unheld, &code), 1);
        Error(start + unheld, "the public identifier of the DOCTYPE holds '%s', which it has no place for",
              Printable(literal.substr(unheld, length)).c_str());
        return false;
      }
      ++mPos;
    }
    SkipBlanks();
  }
  // The [ of an internal subset ends up here, after the name or the identifier, and gets its own
  // message from endedOrDamaged.
  if (AtEnd() || mData[mPos] != '>') return endedOrDamaged();
  ++mPos;
  return true;
}
