/*
 * Builds one reader's Vorbis and Theora streams and drops either one whose headers fail, so
 * callers must test each for null.
 */
#include "video/source/cOggFile.h"

cOggFile::cOggFile(cSoundFile* file, cCriticalSection* lock) {
  mVorbis = std::make_unique<cVorbisStream>(file, lock);
  if (mVorbis->GetHeaderCount() <= 0 || !mVorbis->IsValid()) mVorbis.reset();
  mTheora = std::make_unique<cTheoraStream>(file, lock);
  if (mTheora->GetHeaderCount() <= 0 || !mTheora->IsValid()) mTheora.reset();
}

std::uint32_t cOggFile::ReadAudio(void* destination, std::uint32_t bytes, std::int32_t played) {
  return mVorbis ? mVorbis->ReadAudio(destination, bytes, played) : 0;
}

void cOggFile::SyncClock() {
  display = clock;
  // Without video, display stays equal to clock, even when there is sound.
  if (!mTheora) return;
  if (mVorbis) display = mVorbis->CorrectDisplay(display);
}
