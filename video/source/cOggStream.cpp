#include "video/source/cOggStream.h"

#include <cstring>

#include "basic/source/win32/cLog.h"

static const char kLogSource[] = "..\\..\\video\\source\\cOggStream.cpp";

cOggStream::cOggStream(cSoundFile* file, cCriticalSection* lock) : mFile(file), mLock(lock) {
  ogg_sync_init(&mSync);
  std::memset(&mPage, 0, sizeof mPage);
  std::memset(&mStream, 0, sizeof mStream);
}

cOggStream::~cOggStream() {
  if (mHasStream) ogg_stream_clear(&mStream);
  ogg_sync_clear(&mSync);
}

bool cOggStream::ReadChunk() {
  if (mEndOfFile) return false;
  char* buffer = ogg_sync_buffer(&mSync, kChunkSize);
  std::uint32_t got = 0;
  if (buffer && mFile) {
    cLockGuard guard(mLock);
    mFile->Seek(mFilePosition, 0);
    got = mFile->Read(buffer, kChunkSize);
    mFilePosition = mFile->GetPosition();
  }
  if (got > 0) ogg_sync_wrote(&mSync, static_cast<long>(got));
  mEndOfFile = got == 0;
  return !mEndOfFile;
}

void cOggStream::TakePages() {
  int result;
  while ((result = ogg_sync_pageout(&mSync, &mPage)) != 0) {
    if (result < 0) {
      // Bytes that are no page: libogg skips them and finds the next page.
      LOG(kLogLocated, "Ogg stream: damaged data skipped\n");
      continue;
    }
    if (mHasStream) ogg_stream_pagein(&mStream, &mPage);
  }
}

int cOggStream::NextPacket(ogg_packet* packet) {
  if (!mHasStream) return 0;
  if (!mValid) return -1;  // ended already, and said so once
  int result = ogg_stream_packetout(&mStream, packet);
  if (result < 0 && mHeaderCount >= 3) {
    // A damaged or lost page: libogg reports the hole once and goes on with the packets
    // of the next good page, so the stream does too.
    LOG(kLogLocated, "Ogg stream: packets missing, skipped to the next page\n");
    result = ogg_stream_packetout(&mStream, packet);
  }
  if (result < 0) {
    LOG(kLogLocated, "Ogg stream: packets missing, the stream ends\n");
    mValid = false;
    return -1;
  }
  return result;
}

void cOggStream::FindStream() {
  mValid = true;
  // The beginning-of-stream pages come first; the first other page ends the search.
  bool searching = true;
  while (searching) {
    int result = ogg_sync_pageout(&mSync, &mPage);
    if (result == 0) {
      if (!ReadChunk()) {
        mValid = false;
        return;
      }
      continue;
    }
    if (result < 0) continue;
    if (!ogg_page_bos(&mPage)) {
      searching = false;
      if (!mHasStream) {
        mValid = false;
        return;
      }
      ogg_stream_pagein(&mStream, &mPage);
      break;
    }
    if (mHasStream) continue;  // another codec's stream
    ogg_stream_state candidate;
    ogg_stream_init(&candidate, ogg_page_serialno(&mPage));
    ogg_stream_pagein(&candidate, &mPage);
    ogg_packet packet;
    if (ogg_stream_packetout(&candidate, &packet) == 1 && AcceptFirstHeader(packet)) {
      mStream = candidate;
      mHasStream = true;
      mHeaderCount = 1;
    } else {
      ogg_stream_clear(&candidate);
    }
  }
  while (mValid && mHeaderCount < 3) {
    ogg_packet packet;
    int got = NextPacket(&packet);
    if (got < 0) return;
    if (got > 0) {
      int taken = ReadHeader(packet);
      if (taken < 0) {
        mValid = false;
        return;
      }
      if (taken > 0) {
        ++mHeaderCount;
        continue;
      }
    }
    // Waiting for data: the next page, or a chunk when libogg has none.
    int page = ogg_sync_pageout(&mSync, &mPage);
    if (page > 0) {
      ogg_stream_pagein(&mStream, &mPage);
    } else if (page == 0 && !ReadChunk()) {
      mValid = false;
    }
  }
}
