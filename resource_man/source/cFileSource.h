// The data source of one file of a resource folder. Needs no lock: ReadAll opens a
// handle of its own each time.
#pragma once

#include <memory>
#include <string>

#include "resource_man/source/cDataSource.h"

class cFileStream;

class cFileSource : public cDataSource {
 public:
  explicit cFileSource(std::string path);
  ~cFileSource() override;

  // Opens the file on the first call and keeps the stream (also when the open failed);
  // later calls return it where the last user left it.
  cStream* OpenStream() override;
  bool ReadAll(cMemoryStream& stream) override;
  void Close() override;
  bool CanRead() override;
  bool LastReadFailed() const override { return mReadFailed; }

  const std::string& GetPath() const { return mPath; }

 private:
  std::string mPath;
  std::unique_ptr<cFileStream> mStream;
  bool mReadFailed = false;
};
