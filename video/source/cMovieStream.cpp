/*
 * Serves one loaded movie to several readers, giving audio to the sound side and pictures to the
 * video side. The constructor opens a temporary demuxer to learn the picture size and whether
 * there is sound. Rewind then gives a cursor its own demuxer, which holds that reader's streams
 * and clock; before that, the per-cursor calls do nothing or return zero or false. The file and
 * its lock are shared by all demuxers, so the stream must outlive them.
 */
#include "video/source/cMovieStream.h"

#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "video/source/cOggFile.h"

cMovieStream::cMovieStream(const cSoundFile& file) : mFile(file) {
  mFormat.formatTag = 1;
  mFormat.channels = 2;
  mFormat.samplesPerSec = 44100;
  // 44100 frames of 4 bytes, two 16-bit samples each, make 176400 bytes a second.
  mFormat.avgBytesPerSec = 176400;
  mFormat.blockAlign = 4;
  mFormat.bitsPerSample = 16;
  mFormat.size = 18;
  cOggFile probe(&mFile, &mLock);
  mHasSound = probe.GetVorbis() != nullptr;
  if (probe.GetTheora()) {
    mFrameWidth = probe.GetTheora()->GetPictureWidth();
    mFrameHeight = probe.GetTheora()->GetPictureHeight();
  }
}

cMovieStream::~cMovieStream() = default;

std::uint32_t cMovieStream::GetSize() {
  // A small file would otherwise get a buffer too short to stream through.
  std::uint32_t threeSeconds = mFormat.avgBytesPerSec * 3;
  // Three seconds are 529200 bytes, so a 100000-byte file yields 529200 and a 2000000-byte file
  // its own size.
  std::uint32_t size = mFile.GetSize() > 0 ? static_cast<std::uint32_t>(mFile.GetSize()) : 0;
  return size > threeSeconds ? size : threeSeconds;
}

// Null both for a cursor without state and for one whose state is of another kind.
cOggFile* cMovieStream::GetOggFile(cSoundCursor& cursor) { return dynamic_cast<cOggFile*>(cursor.state); }

void cMovieStream::Rewind(cSoundCursor& cursor) {
  cSoundDecoder::Rewind(cursor);
  // Pointers from an earlier GetOggFile dangle after this; the new demuxer reads the headers again
  // and starts its clock at zero.
  delete cursor.state;
  cursor.state = new cOggFile(&mFile, &mLock);
}

std::uint32_t cMovieStream::Read(cSoundCursor& cursor, void* destination, std::uint32_t bytes) {
  cOggFile* ogg = GetOggFile(cursor);
  if (!ogg) return 0;
  std::uint32_t got = bytes > 0 ? ogg->ReadAudio(destination, bytes, cursor.played) : 0;
  cVorbisStream* vorbis = ogg->GetVorbis();
  // Set even when zero bytes are asked for; a movie without Vorbis counts as ended at once.
  cursor.end = !vorbis || vorbis->IsEndOfFile();
  return got;
}

bool cMovieStream::HasMore(cSoundCursor& cursor) {
  cOggFile* ogg = GetOggFile(cursor);
  if (!ogg) return false;
  return (ogg->GetVorbis() && ogg->GetVorbis()->HasMoreSound()) ||
         (ogg->GetTheora() && ogg->GetTheora()->HasMoreVideo());
}

float cMovieStream::GetTime(cSoundCursor& cursor) {
  cOggFile* ogg = GetOggFile(cursor);
  return ogg ? static_cast<float>(ogg->display) : 0.0f;
}

bool cMovieStream::CopyFrame(cSoundCursor& cursor, cDirectGraphicsTexture* texture, bool yuv) {
  cOggFile* ogg = GetOggFile(cursor);
  if (!ogg || !ogg->GetTheora()) return false;
  // The picture follows display, not clock, so an advanced clock shows no effect until SyncClock
  // has run.
  ogg->GetTheora()->DecodeUpTo(ogg->display);
  return ogg->GetTheora()->CopyFrame(texture, yuv);
}

bool cMovieStream::CopyFrameBGRA(cSoundCursor& cursor, cDirectGraphicsTexture* texture) {
  return CopyFrame(cursor, texture, false);
}

bool cMovieStream::CopyFrameYUV(cSoundCursor& cursor, cDirectGraphicsTexture* texture) {
  return CopyFrame(cursor, texture, true);
}

void cMovieStream::ResetClock(cSoundCursor& cursor) {
  if (cOggFile* ogg = GetOggFile(cursor)) ogg->clock = 0;
}

void cMovieStream::StopStreams(cSoundCursor& cursor) {
  cOggFile* ogg = GetOggFile(cursor);
  if (!ogg) return;
  if (ogg->GetVorbis()) ogg->GetVorbis()->StopSound();
  if (ogg->GetTheora()) ogg->GetTheora()->StopVideo();
}

void cMovieStream::StopSound(cSoundCursor& cursor) {
  cOggFile* ogg = GetOggFile(cursor);
  if (ogg && ogg->GetVorbis()) ogg->GetVorbis()->StopSound();
}

void cMovieStream::Advance(cSoundCursor& cursor, float) {
  // The time step passed in is ignored; the clock moves by the global frame time.
  if (cOggFile* ogg = GetOggFile(cursor)) ogg->clock += cWin32Data::Instance()->GetFrameTime();
}

cDirectGraphicsTexture* cMovieStream::CreateTexture() {
  // A zero side means the probe found no video.
  if (mFrameWidth == 0 || mFrameHeight == 0 || mFrameWidth > kMaxTextureSide || mFrameHeight > kMaxTextureSide)
    return nullptr;
  auto* texture = new cDirectGraphicsTexture;
  if (!texture->Create(mFrameWidth, mFrameHeight, 2, platform::D3DPOOL_MANAGED, false)) {
    delete texture;
    return nullptr;
  }
  return texture;
}
