/*
 * Decodes Ogg Vorbis into 16-bit PCM for all voices of a resource. Create probes the file, then
 * opens a decoder on its own copy of the file window, which libvorbisfile reads through the
 * callbacks. Read moves the stream to the caller's cursor, decodes until the destination is full
 * or the sound ends, and stores the new position back. The stream position is shared by all
 * readers, so calls must not overlap.
 */
#include "sound/source/dsound/cOggDecoder.h"

#include <cstdio>
#include <cstring>

#include "basic/source/win32/cLog.h"

static const char kLogSource[] = "..\\..\\sound\\source\\dsound\\cOggDecoder.cpp";

namespace {

// Works like fread and returns whole items, not bytes. Size 0 is turned away before the division,
// and the cap keeps the byte count within 31 bits.
size_t ReadCallback(void* destination, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  auto* file = static_cast<cSoundFile*>(source);
  std::uint64_t want = static_cast<std::uint64_t>(size) * count;
  if (want > 0x7FFFFFFF) want = 0x7FFFFFFF;
  return file->Read(destination, static_cast<std::uint32_t>(want)) / size;
}

// Returns the new position, not 0; libvorbisfile takes only -1 as a failure, and the clamped
// position is never negative.
int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<cSoundFile*>(source);
  int origin = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
  return file->Seek(offset, origin);
}

// ov_clear calls this, but the stream belongs to others and must stay open.
int CloseCallback(void*) { return 0; }

long TellCallback(void* source) { return static_cast<cSoundFile*>(source)->GetPosition(); }

}  // namespace

const ov_callbacks cOggDecoder::kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

cSoundDecoder* cOggDecoder::Create(cSoundFile& file, std::string* refusal) {
  std::int32_t start = file.GetPosition();
  char magic[4] = {};
  const bool ogg = file.Read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
  // The magic only decides whether a refusal is worth a reason; the probe needs the file back at
  // its start.
  file.Seek(start, 0);
  OggVorbis_File probe{};
  if (ov_open_callbacks(&file, &probe, nullptr, 0, kCallbacks) < 0) {
    if (ogg && refusal) *refusal = "it is an Ogg file that holds no Vorbis stream that can be read";
    return nullptr;
  }
  // The decoder copies the window with its position, so this must come before the copy is made.
  file.Seek(start, 0);
  ov_clear(&probe);

  auto* decoder = new cOggDecoder(file);
  // Opened on the decoder's own mFile, since libvorbisfile keeps the pointer for as long as the
  // stream is open.
  if (ov_open_callbacks(&decoder->mFile, &decoder->mVorbis, nullptr, 0, kCallbacks) < 0) {
    delete decoder;
    return nullptr;
  }
  decoder->mOpen = true;
  vorbis_info* info = ov_info(&decoder->mVorbis, -1);
  cSoundFormat& format = decoder->mFormat;
  format.formatTag = 1;
  format.channels = static_cast<std::uint16_t>(info ? info->channels : 0);
  format.samplesPerSec = static_cast<std::uint32_t>(info ? info->rate : 0);
  format.bitsPerSample = 16;
  // Two bytes per sample: stereo at 44100 Hz gives a block of 4 bytes and 176400 bytes per second.
  format.blockAlign = static_cast<std::uint16_t>(format.channels * 2);
  format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
  format.size = 18;
  return decoder;
}

cOggDecoder::~cOggDecoder() {
  if (mOpen) ov_clear(&mVorbis);
}

float cOggDecoder::GetDuration() { return static_cast<float>(ov_time_total(&mVorbis, -1)); }

std::uint32_t cOggDecoder::GetSize() {
  ogg_int64_t frames = ov_pcm_total(&mVorbis, -1);
  // libvorbisfile reports an error as a negative length.
  if (frames < 0) return 0;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(frames) * mFormat.blockAlign);
}

std::uint32_t cOggDecoder::Read(cSoundCursor& cursor, void* destination, std::uint32_t bytes) {
  auto* out = static_cast<char*>(destination);
  // Readers share the decoder; seeking where it already stands would only decode again.
  if (ov_pcm_tell(&mVorbis) != static_cast<ogg_int64_t>(cursor.position))
    ov_pcm_seek(&mVorbis, static_cast<ogg_int64_t>(cursor.position));
  std::uint32_t written = 0;
  bool fromStart = false;  // nothing decoded since the last rewind
  bool broken = false;
  bool streamEnded = false;  // the decoder found the end of the stream
  while (written < bytes) {
    int section = 0;
    std::uint32_t want = bytes - written;
    // ov_read may return less than asked, so the loop goes on until the destination is full. The
    // arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
    long got = ov_read(&mVorbis, out + written, want > 0x10000 ? 0x10000 : static_cast<int>(want), 0, 2, 1, &section);
    if (got > 0) {
      written += static_cast<std::uint32_t>(got);
      fromStart = false;
      continue;
    }
    if (!cursor.loop) {
      streamEnded = got == 0;
      break;
    }
    if (fromStart) {
      // Nothing comes even from the beginning: end the voice rather than ask for ever.
      broken = true;
      break;
    }
    // A looping reader wraps within the same read, so the destination gets no gap at the seam.
    Rewind(cursor);
    ov_pcm_seek(&mVorbis, 0);
    fromStart = true;
  }
  ogg_int64_t position = ov_pcm_tell(&mVorbis);
  // A stream that stops short of the length it gave ends too, or a one-shot voice
  // would wait for ever for samples that never come.
  bool cutShort = streamEnded && position != ov_pcm_total(&mVorbis, -1);
  cursor.position = position > 0 ? static_cast<std::uint64_t>(position) : 0;
  // With a stated length of 1000 frames, a one-shot ends at position 1000, or at 900 if the stream
  // stops there.
  cursor.end = (!cursor.loop && (position == ov_pcm_total(&mVorbis, -1) || cutShort)) || broken;
  cursor.time = static_cast<float>(ov_time_tell(&mVorbis));
  if (broken) LOG(kLogError, "cOggDecoder::Read: no sound data left in the stream, the voice ends\n");
  if (cutShort) LOG(kLogError, "cOggDecoder::Read: the stream ends before its length, the voice ends\n");
  return written;
}
