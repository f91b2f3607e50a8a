// The base of the two codec streams of a movie. Each demuxes the whole file on its own
// (its own sync state and file position) and keeps only the pages of its logical stream.
// Reads go through the movie's shared file under the movie's lock, 8192 bytes at a time.
#pragma once

#include <ogg/ogg.h>

#include <cstdint>

#include "basic/source/win32/cLockGuard.h"
#include "sound/source/dsound/cSoundFile.h"

class cOggStream {
 public:
  static constexpr std::uint32_t kChunkSize = 8192;

  cOggStream(cSoundFile* file, cCriticalSection* lock);
  virtual ~cOggStream();
  cOggStream(const cOggStream&) = delete;
  cOggStream& operator=(const cOggStream&) = delete;

  int GetHeaderCount() const { return mHeaderCount; }
  bool IsValid() const { return mValid; }
  bool IsEndOfFile() const { return mEndOfFile; }

 protected:
  // Whether the packet is this codec's first header (the codec keeps what it learns).
  virtual bool AcceptFirstHeader(ogg_packet& packet) = 0;
  // -1 error, 0 the packet was not taken (wait for more data), 1 taken.
  virtual int ReadHeader(ogg_packet& packet) = 0;

  // Finds the stream and reads its three headers; called by the codec's constructor.
  void FindStream();
  // Reads one chunk into the sync state; false at the end of the file.
  bool ReadChunk();
  // Hands every complete page to the stream.
  void TakePages();
  // 1 packet, 0 none yet, -1 a gap among the headers (the stream is then invalid); a gap
  // after them is skipped.
  int NextPacket(ogg_packet* packet);

  bool mValid = false;
  int mHeaderCount = 0;
  bool mEndOfFile = false;
  bool mHasStream = false;
  ogg_sync_state mSync;
  ogg_page mPage;
  ogg_stream_state mStream;

 private:
  cSoundFile* mFile;  // the movie's, shared by its demuxers
  cCriticalSection* mLock;
  std::int64_t mFilePosition = 0;
};
