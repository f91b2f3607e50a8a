// Hardware cursors from cursor file bytes through "temp.ani" in the application-data root.
#include <gtest/gtest.h>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cHardwareCursor.h"
#include "basic/source/win32/cWin32Data.h"
#include "platform/window/cursor.h"
#include "support/CursorWriter.h"
#include "support/TempFolder.h"

namespace {

// Points the application-data root at a folder of its own, so temp.ani is written and looked for
// there and not in the previous root.
class HardwareCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mPreviousAppData = GetAppDataPath();
    SetAppDataPath(mData.Path() + "/");
  }
  void TearDown() override {
    // The services go while the root still names the test's folder; mData is a member, so the
    // folder itself outlives TearDown.
    DestroyServices();
    SetAppDataPath(mPreviousAppData);
  }
  static void Fill(cMemoryStream& stream, const std::string& bytes) {
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  TempFolder mData;
  std::string mPreviousAppData;
};

TEST_F(HardwareCursorTest, CursorBytesLoadThroughATemporaryFileThatIsDeleted) {
  using namespace cursor_writer;
  const std::string cur = CursorFile({{DibImage(Arrow(), 32), 32, 32, 1, 1}});
  // A longer file left from before is cut to the new bytes.
  WriteFileText(mData.File("temp.ani"), std::string(cur.size() * 3, 'x'));
  cMemoryStream stream;
  Fill(stream, cur);
  platform::CursorHandle cursor = cWin32Data::Instance()->LoadCursorFromMemory(stream);
  ASSERT_NE(cursor, nullptr);
  const platform::CursorImage* image = platform::GetCursorImage(cursor);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->frames[0].argb, Arrow().argb);
  EXPECT_FALSE(FileExists(mData.File("temp.ani")));
  // The handle from LoadCursorFromMemory is the caller's to destroy.
  platform::DestroyCursor(cursor);

  cMemoryStream garbage;
  Fill(garbage, "not a cursor at all");
  // Bytes that don't parse give null, so there is no handle to destroy, and no temporary file may
  // stay behind on this path either.
  EXPECT_EQ(cWin32Data::Instance()->LoadCursorFromMemory(garbage), nullptr);
  EXPECT_FALSE(FileExists(mData.File("temp.ani")));
}

TEST_F(HardwareCursorTest, ApplyShowsItAndDestroyLeavesNoDanglingCursor) {
  using namespace cursor_writer;
  cWin32Data* window = cWin32Data::Instance();
  cMemoryStream stream;
  Fill(stream, CursorFile({{DibImage(Ring(0xFF00FF00u), 8), 32, 32, 16, 16}}));
  cHardwareCursor cursor;
  cursor.Load(stream);
  ASSERT_NE(cursor.GetHandle(), nullptr);
  cursor.Apply();
  EXPECT_EQ(window->GetCurrentCursor(), cursor.GetHandle());
  // Destroy clears the window's current cursor as well as the object's own handle, so the window
  // can't keep pointing at a destroyed one.
  cursor.Destroy();
  EXPECT_EQ(cursor.GetHandle(), nullptr);
  EXPECT_EQ(window->GetCurrentCursor(), nullptr);
  // Bytes that are no cursor: a cursor without image, which shows none.
  cMemoryStream bad;
  Fill(bad, "RIFF");
  // The same object can be loaded again after Destroy; a failed load leaves its handle null, and
  // Apply accepts that.
  cursor.Load(bad);
  EXPECT_EQ(cursor.GetHandle(), nullptr);
  cursor.Apply();
  EXPECT_EQ(window->GetCurrentCursor(), nullptr);
}

}  // namespace
