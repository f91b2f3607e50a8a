/*
 * Checks the stream classes and the functions built on them: the byte encoding of strings, names
 * and numbers, the position, size and capacity rules of memory streams, and the opening, copying,
 * loading and saving of files. Memory tests usually go through Fill, which writes the content and
 * rewinds, and Bytes, which looks at the storage directly. The plain and checked memory streams
 * differ on a short read: the first reports it by its result, the second throws a const char*.
 * File tests work in a fresh TempFolder, and those that need a failure inject it through
 * process-wide hooks that must be lifted again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "basic/source/cCheckedMemoryStream.h"
#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "platform/sys/files.h"
#include "support/FileFaults.h"
#include "support/TempFolder.h"
#include "support/CaseName.h"

namespace {

// Reads the storage itself, so the stream's position neither matters nor moves. After
// SetCapacity(0) the buffer is null while the size may stay above zero, so this must not be called
// in that state.
std::string Bytes(cMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.Size());
}

// Meant for a fresh stream, as it writes at the current position and does not clear what is there.
void Fill(cMemoryStream& stream, const std::string& bytes) {
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  stream.Seek(0, cStream::kBegin);
}

// A file stream that remembers the size of every read asked of it.
class RecordingFileStream : public cFileStream {
 public:
  using cFileStream::cFileStream;
  std::uint32_t Read(void* destination, std::uint32_t count) override {
    // Notes the size asked for, not the size delivered, so a test sees how a copy divides its
    // work.
    reads.push_back(count);
    return cFileStream::Read(destination, count);
  }
  std::vector<std::uint32_t> reads;
};

// A source that claims more bytes than it ever delivers, like a file cut short while read.
class ShortSource : public cStream {
 public:
  bool IsEof() override { return mPosition >= kDelivered; }
  std::uint64_t GetSize() override { return kClaimed; }
  void SetSize(std::uint64_t) override {}
  std::uint32_t Read(void* destination, std::uint32_t count) override {
    // Caps the total at ten bytes: a first request for 1000000 gets 10 and the next gets 0.
    std::uint32_t got = std::min<std::uint32_t>(count, kDelivered - mPosition);
    std::memset(destination, 'x', got);
    mPosition += got;
    return got;
  }
  std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
  std::uint64_t Seek(std::int64_t offset, int origin) override {
    if (origin == kBegin) mPosition = static_cast<std::uint32_t>(offset);
    return mPosition;
  }
  static constexpr std::uint32_t kClaimed = 1000000, kDelivered = 10;
  std::uint32_t mPosition = 0;
};

std::vector<std::string> TempNames(const TempFolder& folder) {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no fixed order, so they are sorted to make comparisons
  // stable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// --- Encodings ---------------------------------------------------------------

TEST(StreamEncoding, WritesTheGoldenBytes) {
  cMemoryStream stream;
  WriteString(stream, "abc");
  WriteString(stream, "");
  WriteName(stream, cNameId("button"));
  WriteStringVector(stream, {"", "xy"});
  WriteWideString(stream, u"h\u00e9");
  WriteWideStringVector(stream, {u"a"});
  WriteValue(stream, std::uint32_t{0x01020304});
  WriteValue(stream, 1.0f);
  WriteValue(stream, std::int16_t{-2});
  // Comparing with a stored file catches a change of format that a round trip would miss, because
  // a writer and reader changed together would still agree.
  EXPECT_EQ(Bytes(stream), ReadFileText(VELMORA_FIXTURES "/stream_encodings.bin"));
}

TEST(StreamEncoding, ReadsTheGoldenBytesBack) {
  cFileStream file(VELMORA_FIXTURES "/stream_encodings.bin", cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  ASSERT_TRUE(file.IsOpen());
  // The file is copied into memory because the last check needs IsEof, which a file stream does
  // not report.
  cMemoryStream stream(file);
  // Starts with text in it, so the check below proves that reading an empty string clears the
  // target.
  std::string text, empty = "not empty";
  cNameId name;
  std::vector<std::string> strings;
  std::u16string wide;
  std::vector<std::u16string> wides;
  std::uint32_t number = 0;
  float real = 0;
  std::int16_t small = 0;
  EXPECT_TRUE(ReadString(stream, text));
  EXPECT_TRUE(ReadString(stream, empty));
  EXPECT_TRUE(ReadName(stream, name));
  EXPECT_TRUE(ReadStringVector(stream, strings));
  EXPECT_TRUE(ReadWideString(stream, wide));
  EXPECT_TRUE(ReadWideStringVector(stream, wides));
  // && evaluates from left to right, so the three values are read in the order they were written.
  EXPECT_TRUE(ReadValue(stream, number) && ReadValue(stream, real) && ReadValue(stream, small));
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(empty, "");
  EXPECT_EQ(name, cNameId("button"));
  EXPECT_EQ(strings, (std::vector<std::string>{"", "xy"}));
  EXPECT_EQ(wide, u"h\u00e9");
  EXPECT_EQ(wides, (std::vector<std::u16string>{u"a"}));
  EXPECT_EQ(number, 0x01020304u);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(small, -2);
  EXPECT_TRUE(stream.IsEof());
}

// Every length-prefixed read, with a count that does not fit in what is left.
struct CountCase {
  const char* name;
  std::function<bool(cStream&)> read;
  std::function<bool()> targetEmpty;
};

class OversizedCount : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  // The targets start with content, so finding them empty shows that the refused read cleared
  // them.
  std::string text = "old";
  std::u16string wide = u"old";
  std::vector<std::string> strings{"old"};
  std::vector<std::u16string> wides{u"old"};
  std::vector<CountCase> Cases() {
    return {
        {"string", [this](cStream& s) { return ReadString(s, text); }, [this] { return text.empty(); }},
        {"wide string", [this](cStream& s) { return ReadWideString(s, wide); }, [this] { return wide.empty(); }},
        {"vector", [this](cStream& s) { return ReadStringVector(s, strings); }, [this] { return strings.empty(); }},
        {"wide vector", [this](cStream& s) { return ReadWideStringVector(s, wides); },
         [this] { return wides.empty(); }},
    };
  }
  // The count, then six bytes: too few for the count whatever the element size.
  std::string Data() {
    // The count goes in as its four bytes in memory, making ten bytes of data in total. With a
    // count of 7 the read falls one byte short.
    std::uint32_t count = GetParam();
    return std::string(reinterpret_cast<const char*>(&count), 4) + "abcdef";
  }
};

TEST_P(OversizedCount, PlainStreamRefusesAndLeavesTargetEmpty) {
  for (const CountCase& c : Cases()) {
    cMemoryStream stream;
    Fill(stream, Data());
    EXPECT_FALSE(c.read(stream)) << c.name;
    EXPECT_TRUE(c.targetEmpty()) << c.name;
  }
}

TEST_P(OversizedCount, CheckedStreamThrows) {
  for (const CountCase& c : Cases()) {
    cCheckedMemoryStream stream;
    Fill(stream, Data());
    // What the target holds after the throw is not checked, unlike in the plain stream test;
    // callers get no promise about it here.
    EXPECT_THROW(c.read(stream), const char*) << c.name;
    EXPECT_TRUE(stream.IsEof()) << c.name;
  }
}

TEST_P(OversizedCount, ShortFileIsRefused) {
  TempFolder folder;
  WriteFileText(folder.File("short.bin"), Data());
  for (const CountCase& c : Cases()) {
    cFileStream file(folder.File("short.bin"), cFile::kOpenExisting, cFile::kRead, cFile::kRead);
    // The refusal has to come from the size or from a short read, since a file stream's IsEof
    // stays false even at the end.
    EXPECT_FALSE(c.read(file)) << c.name;
    EXPECT_TRUE(c.targetEmpty()) << c.name;
  }
}

// 7 is one more byte than a string could take; the others would need gigabytes.
INSTANTIATE_TEST_SUITE_P(Counts, OversizedCount, ::testing::Values(7u, 0x7FFFFFFFu, 0xFFFFFFFFu),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names; the first case becomes count_7.
                           return "count_" + std::to_string(info.param);
                         });

TEST(StreamEncoding, StringThatFitsExactlyIsRead) {
  cCheckedMemoryStream stream;
  // The length 10 is given because the text contains zero bytes; without it the string would end
  // after the first byte.
  Fill(stream, std::string("\x06\0\0\0abcdef", 10));
  std::string text;
  EXPECT_TRUE(ReadString(stream, text));
  EXPECT_EQ(text, "abcdef");
}

TEST(StreamEncoding, TruncatedCountFailsOnPlainStreamAndThrowsOnChecked) {
  cMemoryStream plain;
  // Just two of the count's four bytes, so the read fails before any length is known, and the
  // target must still be cleared.
  Fill(plain, std::string("\x03\0", 2));
  std::string text = "old";
  EXPECT_FALSE(ReadString(plain, text));
  EXPECT_EQ(text, "");
  cCheckedMemoryStream checked;
  Fill(checked, std::string("\x03\0", 2));
  EXPECT_THROW(ReadString(checked, text), const char*);
}

// --- Memory streams ------------------------------------------------------------

TEST(MemoryStream, SeekClampsAndIgnoresUnknownOrigin) {
  // All cases start at position 6 of 10. Going 10 past the end would be 20 and is held to 10, 5
  // before the start is held to 0, and -2 from the current position gives 4. Origin 7 is unknown
  // and leaves the position at 6.
  struct {
    std::int64_t offset;
    int origin;
    std::uint64_t expected;
  } cases[] = {{-5, cStream::kBegin, 0}, {10, cStream::kEnd, 10}, {3, 7, 6},
               {-2, cStream::kCurrent, 4}, {20, cStream::kCurrent, 10}, {-3, cStream::kEnd, 7}};
  for (const auto& c : cases) {
    cMemoryStream stream;
    Fill(stream, "0123456789");
    stream.Seek(6, cStream::kBegin);
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.offset << " " << c.origin;
  }
}

TEST(MemoryStream, ShrinkingPullsPositionBackAndKeepsCapacity) {
  cMemoryStream stream;
  Fill(stream, "0123456789");
  stream.Seek(8, cStream::kBegin);
  stream.SetSize(4);
  EXPECT_EQ(stream.GetSize(), 4u);
  // The old position 8 would lie past the new size of 4, so it is moved to the end. The storage
  // keeps its 10 bytes for later writes.
  EXPECT_EQ(stream.GetPosition(), 4u);
  EXPECT_EQ(stream.GetCapacity(), 10u);
}

TEST(MemoryStream, WriteOverwritesAndAppendsWithoutInserting) {
  cMemoryStream stream;
  Fill(stream, "abcd");
  stream.Seek(2, cStream::kBegin);
  // Two bytes replace c and d and the third is appended, so the size becomes 5 and the four-byte
  // storage has to grow.
  EXPECT_EQ(stream.Write("XYZ", 3), 3u);
  EXPECT_EQ(Bytes(stream), "abXYZ");
  EXPECT_EQ(stream.GetCapacity(), 8u);  // doubled

  cMemoryStream front;
  Fill(front, "abcd");
  front.Write("XYZ", 3);
  EXPECT_EQ(Bytes(front), "XYZd");
}

TEST(MemoryStream, AMegabyteWrittenByteByByteGrowsTheStorageLogarithmically) {
  cMemoryStream stream;
  std::uint32_t capacity = 0;
  int grown = 0;
  for (std::uint32_t i = 0; i < (1u << 20); ++i) {
    const unsigned char byte = static_cast<unsigned char>(i);
    ASSERT_EQ(stream.Write(&byte, 1), 1u);
    if (stream.GetCapacity() != capacity) ++grown;
    capacity = stream.GetCapacity();
  }
  // Doubling from 1 byte reaches 2^20 after 20 steps, and the first allocation makes 21. Growing
  // by a fixed amount would copy far more often.
  EXPECT_LE(grown, 21) << "each growth copies the whole record";
  EXPECT_EQ(stream.GetSize(), 1u << 20);
  EXPECT_EQ(stream.GetBuffer()[12345], static_cast<unsigned char>(12345));
  // Copies grow the same way.
  cMemoryStream copy;
  for (int i = 0; i < 64; ++i) {
    // A counted copy starts at the source's position, which the writes above left at the end, so
    // without this there would be nothing to copy.
    stream.Seek(0, cStream::kBegin);
    copy.CopyFrom(stream, 4096);
  }
  EXPECT_EQ(copy.GetSize(), 64u * 4096u);
  EXPECT_LE(copy.GetCapacity(), 2u * 64u * 4096u);
}

TEST(MemoryStream, ReleasedStorageIsAllocatedAfreshToTheExactSize) {
  cMemoryStream stream;
  Fill(stream, "0123456789");
  stream.SetCapacity(0);
  // Releasing the storage does not change the size: the stream still reports 10 bytes with no
  // buffer behind them.
  EXPECT_EQ(stream.GetBuffer(), nullptr);
  EXPECT_EQ(stream.GetSize(), 10u);
  stream.SetSize(0);
  EXPECT_EQ(stream.Write("hello", 5), 5u);
  // The first allocation takes exactly what is asked; doubling applies once there is storage to
  // double.
  EXPECT_EQ(stream.GetCapacity(), 5u);
  EXPECT_EQ(Bytes(stream), "hello");
}

TEST(MemoryStream, CopyIntoReleasedStorageAllocatesRoomFirst) {
  cMemoryStream stream;
  Fill(stream, "0123456789");
  stream.SetCapacity(0);
  cMemoryStream source;
  Fill(source, "abc");
  stream.Seek(0, cStream::kBegin);
  // Three bytes fit within the size of 10, which still stands, but there is no storage. The copy
  // must therefore judge its room by the capacity, or it would write through a null buffer.
  stream.CopyFrom(source, cStream::kAll);
  ASSERT_GE(stream.GetCapacity(), 3u);
  char buffer[4] = {};
  stream.Seek(0, cStream::kBegin);
  EXPECT_EQ(stream.Read(buffer, 3), 3u);
  EXPECT_STREQ(buffer, "abc");
}

TEST(MemoryStream, ReadStopsAtTheEnd) {
  cMemoryStream stream;
  Fill(stream, "abc");
  char buffer[8] = {};
  stream.Seek(1, cStream::kBegin);
  EXPECT_EQ(stream.Read(buffer, 8), 2u);
  EXPECT_TRUE(stream.IsEof());
  EXPECT_EQ(stream.Read(buffer, 8), 0u);
}

TEST(CheckedMemoryStream, ShortReadThrowsAfterCopyingWhatWasThere) {
  cCheckedMemoryStream stream;
  Fill(stream, "012345678");
  stream.Seek(4, cStream::kBegin);
  char buffer[8] = {};
  // Five bytes are left from position 4, so those are copied and the position reaches the end
  // before the throw.
  EXPECT_THROW(stream.Read(buffer, 8), const char*);
  EXPECT_EQ(std::string(buffer), "45678");
  EXPECT_TRUE(stream.IsEof());
  // Asking for nothing at the end is not a short read, so it must not throw.
  EXPECT_NO_THROW(stream.Read(buffer, 0));
}

TEST(MemoryStream, ChecksumSumsFromThePosition) {
  cMemoryStream stream;
  EXPECT_EQ(StreamChecksum(stream), 0u);
  Fill(stream, "\xFF\xFF");
  // Bytes count as unsigned, 255 + 255 = 510; as signed values they would add up to -2.
  EXPECT_EQ(StreamChecksum(stream), 510u);
  stream.Seek(1, cStream::kBegin);
  EXPECT_EQ(StreamChecksum(stream), 255u);
  // Summing leaves the position where it was, so a caller can go on to read the same bytes.
  EXPECT_EQ(stream.GetPosition(), 1u);
}

TEST(MemoryStream, CopyAllTakesTheWholeSourceFromItsStart) {
  cMemoryStream source;
  Fill(source, "0123456789");
  // Moved off the start to show that kAll ignores the position; a copy from here would give just
  // 6789.
  source.Seek(6, cStream::kBegin);
  cMemoryStream target;
  target.CopyFrom(source, cStream::kAll);
  EXPECT_EQ(Bytes(target), "0123456789");
  EXPECT_EQ(target.GetPosition(), 10u);
}

TEST(MemoryStream, CopyCountIsLimitedToWhatIsLeft) {
  cMemoryStream source;
  Fill(source, "0123456789");
  source.Seek(6, cStream::kBegin);
  cMemoryStream target;
  target.CopyFrom(source, 10);
  EXPECT_EQ(Bytes(target), "6789");
  target.CopyFrom(source, 0);
  source.Seek(2, cStream::kBegin);
  // Zero copies nothing, whether the source is at its end, as in the call before, or has eight
  // bytes left. It must not be taken to mean the whole source.
  target.CopyFrom(source, 0);
  EXPECT_EQ(source.GetPosition(), 2u);
  EXPECT_EQ(target.GetSize(), 4u);
}

TEST(MemoryStream, CopyGrowsOnlyByTheBytesRead) {
  ShortSource source;
  cMemoryStream target;
  Fill(target, "ab");
  target.Seek(1, cStream::kBegin);
  target.CopyFrom(source, cStream::kAll);
  // The copy starts at position 1 and replaces b, so the size is 1 + 10 = 11. The million bytes
  // the source claims must not show up as size.
  EXPECT_EQ(target.GetSize(), 11u);
  EXPECT_EQ(target.GetPosition(), 11u);
  EXPECT_EQ(Bytes(target), "a" + std::string(10, 'x'));
}

TEST(MemoryStream, LoadFromKeepsOnlyWhatTheSourceDelivered) {
  ShortSource source;
  cMemoryStream copy(source);
  EXPECT_EQ(copy.GetSize(), ShortSource::kDelivered);
  // Loading rewinds the stream ready for reading, whereas CopyFrom leaves it after the last byte
  // copied.
  EXPECT_EQ(copy.GetPosition(), 0u);
}

// --- Files -----------------------------------------------------------------------

TEST(FileStream, CopiesInChunksOfOneMebibyte) {
  TempFolder folder;
  std::string data(3000000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  WriteFileText(folder.File("big.bin"), data);
  RecordingFileStream source(folder.File("big.bin"), cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  {
    // The inner block closes the target before its content is read back.
    cFileStream target(folder.File("copy.bin"), cFile::kCreateAlways, cFile::kRead | cFile::kWrite, cFile::kRead);
    target.CopyFrom(source, cStream::kAll);
  }
  // Two full chunks make 2097152 bytes and leave 902848 of the 3000000. No further read follows,
  // so the copy stops by its count and not by waiting for an empty read.
  EXPECT_EQ(source.reads, (std::vector<std::uint32_t>{1048576, 1048576, 902848}));
  EXPECT_EQ(ReadFileText(folder.File("copy.bin")), data);
}

// File streams copy through the base CopyFrom, which keeps the same count rules as the
// memory stream's own version.
TEST(FileStream, CopyCountMeansAllFromTheStartOrAtMostWhatIsLeft) {
  // The source stands at 6 each time. kAll goes back to the start and copies ten bytes, a count of
  // 10 gets the four that are left, and 0 leaves the position at 6.
  struct {
    std::uint64_t count;
    const char* copied;
    std::uint64_t sourceAfter;
  } cases[] = {{cStream::kAll, "0123456789", 10}, {10, "6789", 10}, {0, "", 6}};
  for (const auto& c : cases) {
    TempFolder folder;
    cMemoryStream source;
    Fill(source, "0123456789");
    source.Seek(6, cStream::kBegin);
    {
      cFileStream target(folder.File("t.bin"), cFile::kCreateAlways, cFile::kRead | cFile::kWrite, cFile::kRead);
      target.CopyFrom(source, c.count);
    }
    EXPECT_EQ(ReadFileText(folder.File("t.bin")), c.copied) << c.count;
    EXPECT_EQ(source.GetPosition(), c.sourceAfter) << c.count;
  }
}

// Unlike a memory stream, a file takes every origin but 0 and 1 as the end.
TEST(FileStream, SeekTakesAnyOtherOriginAsTheEnd) {
  TempFolder folder;
  WriteFileText(folder.File("f.bin"), "0123456789");
  cFileStream file(folder.File("f.bin"), cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  EXPECT_EQ(file.Seek(3, cStream::kBegin), 3u);
  EXPECT_EQ(file.Seek(2, cStream::kCurrent), 5u);
  EXPECT_EQ(file.Seek(-2, cStream::kEnd), 8u);
  EXPECT_EQ(file.Seek(-4, 7), 6u);
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 1u);
  // Origin 7 gave 10 - 4 = 6; reading the byte there confirms that the file itself moved, not just
  // the number returned.
  EXPECT_EQ(byte, '6');
}

TEST(FileStream, IsNeverAtEof) {
  TempFolder folder;
  WriteFileText(folder.File("a.txt"), "abc");
  cFileStream file(folder.File("a.txt"), cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  char buffer[8];
  EXPECT_EQ(file.Read(buffer, 8), 3u);
  EXPECT_FALSE(file.IsEof());
  // The end of a file shows in the count alone, 3 of 8 and then 0, so a loop waiting for IsEof
  // would not finish.
  EXPECT_EQ(file.Read(buffer, 8), 0u);
}

TEST(File, OpenModesCreateTruncateAndRefuseAsTheirNamesSay) {
  // Modes differ in two ways: whether a missing file is created and whether existing content
  // survives. kCreateAlways empties the file, kCreateNew refuses an existing one and leaves it as
  // it was, and the unknown mode 9 opens an existing file with its content kept.
  struct {
    int mode;
    bool exists;
    bool opens;
    const char* contentAfter;  // null: no file
  } cases[] = {
      {cFile::kCreateAlways, true, true, ""},     {cFile::kCreateAlways, false, true, ""},
      {cFile::kCreateNew, true, false, "old"},    {cFile::kCreateNew, false, true, ""},
      {cFile::kOpenAlways, true, true, "old"},    {cFile::kOpenAlways, false, true, ""},
      {cFile::kOpenExisting, true, true, "old"},  {cFile::kOpenExisting, false, false, nullptr},
      {9, true, true, "old"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string path = folder.File("f.txt");
    if (c.exists) WriteFileText(path, "old");
    {
      // Scoped so that the file is closed before its content is checked.
      cFile file;
      EXPECT_EQ(file.Open(path, c.mode, cFile::kRead | cFile::kWrite, cFile::kRead), c.opens)
          << c.mode << " " << c.exists;
    }
    if (c.contentAfter)
      EXPECT_EQ(ReadFileText(path), c.contentAfter) << c.mode << " " << c.exists;
    else
      EXPECT_FALSE(FileExists(path));
  }
}

TEST(File, AFolderDoesNotOpen) {
  TempFolder folder;
  // On POSIX systems a folder can be opened for reading like a file, so a successful system call
  // alone does not prove that this is a file.
  cFileStream stream(folder.Path(), cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  EXPECT_FALSE(stream.IsOpen());
  char buffer[4];
  EXPECT_EQ(stream.Read(buffer, 4), 0u);
  EXPECT_EQ(stream.GetSize(), 0u);
}

TEST(File, SetSizeMovesThePositionToTheNewEnd) {
  TempFolder folder;
  WriteFileText(folder.File("f.bin"), "0123456789");
  cFileStream file(folder.File("f.bin"), cFile::kOpenExisting, cFile::kRead | cFile::kWrite, cFile::kRead);
  file.SetSize(4);
  EXPECT_EQ(file.GetSize(), 4u);
  // The position was 0 and moves forward to 4, so the next write appends and gives the five bytes
  // 0123x.
  EXPECT_EQ(file.GetPosition(), 4u);
  file.Write("x", 1);
  file.Seek(0, cStream::kBegin);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 5u);
  EXPECT_EQ(std::string(buffer), "0123x");
}

TEST(FileFunctions, LoadFileLockedReadsTheWholeFileIntoACheckedStream) {
  TempFolder folder;
  WriteFileText(folder.File("slot.bin"), "profile");
  cCriticalSection lock;
  cCheckedMemoryStream stream;
  EXPECT_TRUE(LoadFileLocked(folder.File("slot.bin"), &lock, stream));
  EXPECT_EQ(Bytes(stream), "profile");
  EXPECT_EQ(stream.GetPosition(), 0u);
  // The lock is optional: null loads without one.
  EXPECT_FALSE(LoadFileLocked(folder.File("missing.bin"), nullptr, stream));
}

// A file that is only read is opened for reading only, and one that exists but cannot be
// read is never taken for a missing one.
TEST(FileFunctions, LoadFileCheckedTellsMissingFromUnreadable) {
  using platform::FileOperation;
  TempFolder folder;
  WriteFileText(folder.File("slot.bin"), "profile");
  // The first row makes opening for writing fail and still expects the content, which holds as
  // long as loading asks for read access alone. The last two rows keep a failing file apart from a
  // missing one, so a caller does not start afresh over data that exists.
  const struct {
    const char* what;
    const char* name;
    FileOperation fault;
    platform::FileError error;
    cFileLoad expected;
  } cases[] = {
      {"writing refused (a read-only file)", "slot.bin", FileOperation::kOpenWrite, platform::FileError::kNoAccess,
       cFileLoad::kLoaded},
      {"no file", "missing.bin", FileOperation::kOpenRead, platform::FileError::kIo, cFileLoad::kMissing},
      {"no permission to read", "slot.bin", FileOperation::kOpenRead, platform::FileError::kNoAccess,
       cFileLoad::kUnreadable},
      {"an I/O error while reading", "slot.bin", FileOperation::kRead, platform::FileError::kIo,
       cFileLoad::kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fault applies while this object lives, so it is renewed for each case and ends with it.
    FileFaultScope faults(c.fault, folder.Path(), 0, c.error);
    cMemoryStream stream;
    EXPECT_EQ(LoadFileChecked(folder.File(c.name), nullptr, stream), c.expected);
    if (c.expected == cFileLoad::kLoaded) {
      EXPECT_EQ(Bytes(stream), "profile");
    }
  }
}

TEST(FileFunctions, SaveFileLockedReplacesTheFileAndLeavesNoTemporary) {
  TempFolder folder;
  WriteFileText(folder.File("slot.bin"), "a much longer old content");
  cMemoryStream stream;
  Fill(stream, "new");
  stream.Seek(2, cStream::kBegin);  // the whole stream is saved whatever its position
  cCriticalSection lock;
  EXPECT_TRUE(SaveFileLocked(folder.File("slot.bin"), &lock, stream));
  EXPECT_EQ(ReadFileText(folder.File("slot.bin")), "new");
  // A leftover temporary file would appear as a second name in the folder.
  EXPECT_EQ(TempNames(folder), std::vector<std::string>{"slot.bin"});
}

TEST(FileFunctions, SaveKeepsTheFilePermissions) {
  TempFolder folder;
  namespace fs = std::filesystem;
  WriteFileText(folder.File("private.bin"), "old");
  fs::permissions(folder.File("private.bin"), fs::perms::owner_read | fs::perms::owner_write);
  cMemoryStream stream;
  Fill(stream, "new");
  EXPECT_TRUE(SaveFileLocked(folder.File("private.bin"), nullptr, stream));
  // Replacing a file with a newly written one would normally give it default permissions, so the
  // old ones have to be carried over.
  EXPECT_EQ(fs::status(folder.File("private.bin")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FileFunctions, SaveIntoMissingFolderFailsAndWritesNothing) {
  TempFolder folder;
  cMemoryStream stream;
  Fill(stream, "data");
  // Saving does not create the folder, and the listing below shows that no temporary was left in
  // the parent either.
  EXPECT_FALSE(SaveFileLocked(folder.File("missing/slot.bin"), nullptr, stream));
  EXPECT_TRUE(TempNames(folder).empty());
}

TEST(FileFunctions, InterruptedSaveLeavesTheOldFileIntact) {
  TempFolder folder;
  WriteFileText(folder.File("slot.bin"), "old profile");
  cMemoryStream stream;
  Fill(stream, std::string(5000, 'n'));
  // Stops the 5000-byte save after 100 bytes, as a full disk might. The old file survives because
  // the new content does not go straight into it.
  platform::SetWriteLimitForTesting(100);
  bool saved = SaveFileLocked(folder.File("slot.bin"), nullptr, stream);
  // Lifted before the checks, since the limit is not tied to this test and would cut later writes
  // short.
  platform::SetWriteLimitForTesting(-1);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFileText(folder.File("slot.bin")), "old profile");
  EXPECT_EQ(TempNames(folder), std::vector<std::string>{"slot.bin"});
}
