/*
 * Pulls Ogg packets through the Vorbis decoder on demand, turns each block into 16-bit samples in
 * the output format and hands the bytes out in the amounts asked for. What is left of a block
 * waits in mPending for the next ReadAudio. That method also queues a timing mark per block once
 * the position is known, and CorrectDisplay uses the marks up, under the same lock, as the played
 * count reaches them.
 */
#include "video/source/cVorbisStream.h"

#include <cmath>
#include <cstring>

#include "basic/source/win32/cLog.h"
#include "sound/source/dsound/cDirectSound8.h"

static const char kLogSource[] = "..\\..\\video\\source\\cVorbisStream.cpp";

cVorbisStream::cVorbisStream(cSoundFile* file, cCriticalSection* lock) : cOggStream(file, lock) {
  // AcceptFirstHeader clears both structs before refilling them, so they must be initialised
  // before FindStream runs.
  vorbis_info_init(&mInfo);
  vorbis_comment_init(&mComment);
  FindStream();
  // Vorbis needs its three headers (identification, comment, setup) before synthesis can start.
  if (!mValid || mHeaderCount < 3) {
    mValid = false;
    return;
  }
  if (!mConverter.Init(mInfo.channels, mInfo.rate)) {
    LOG(kLogLocated, "Vorbis stream: %d channels at %ld Hz refused\n", mInfo.channels, mInfo.rate);
    mValid = false;
    return;
  }
  if (vorbis_synthesis_init(&mDsp, &mInfo) != 0) {
    mValid = false;
    return;
  }
  vorbis_block_init(&mDsp, &mBlock);
  mSynthesis = true;
  // Without a sound device there is nobody to play it.
  mMoreSound = cDirectSound8::Get() != nullptr;
}

cVorbisStream::~cVorbisStream() {
  // The block and decoder state exist only if construction got that far; they go before mInfo,
  // which the decoder state points to.
  if (mSynthesis) {
    vorbis_block_clear(&mBlock);
    vorbis_dsp_clear(&mDsp);
  }
  vorbis_comment_clear(&mComment);
  vorbis_info_clear(&mInfo);
}

bool cVorbisStream::AcceptFirstHeader(ogg_packet& packet) {
  vorbis_info_clear(&mInfo);
  vorbis_comment_clear(&mComment);
  vorbis_info_init(&mInfo);
  vorbis_comment_init(&mComment);
  return vorbis_synthesis_headerin(&mInfo, &mComment, &packet) == 0;
}

int cVorbisStream::ReadHeader(ogg_packet& packet) {
  return vorbis_synthesis_headerin(&mInfo, &mComment, &packet) == 0 ? 1 : 0;
}

std::uint32_t cVorbisStream::ReadAudio(void* destination, std::uint32_t bytes, std::int32_t played) {
  mPlayed = played;
  if (!mSynthesis) return 0;
  auto* out = static_cast<std::uint8_t*>(destination);
  std::uint32_t delivered = 0;
  while (delivered < bytes) {
    std::size_t pending = mPending.size() - mPendingStart;
    if (pending > 0) {
      std::size_t take = std::min<std::size_t>(pending, bytes - delivered);
      std::memcpy(out + delivered, mPending.data() + mPendingStart, take);
      delivered += static_cast<std::uint32_t>(take);
      mPendingStart += take;
      if (mPendingStart == mPending.size()) {
        mPending.clear();
        mPendingStart = 0;
      }
      continue;
    }
    float** pcm = nullptr;
    int frames = vorbis_synthesis_pcmout(&mDsp, &pcm);
    if (frames > 0) {
      int channels = mInfo.channels;
      mSamples.resize(static_cast<std::size_t>(frames) * channels);
      for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
          float sample = pcm[c][i];
          // NaN never reaches the integer conversion.
          float scaled = std::isnan(sample) ? 0.0f : std::trunc(sample * 32767.0f);
          // Loud samples are clipped, not wrapped: 1.2 scales to 39320 and becomes 32767, while
          // 0.5 gives 16383.
          scaled = scaled < -32768.0f ? -32768.0f : scaled > 32767.0f ? 32767.0f : scaled;
          mSamples[static_cast<std::size_t>(i) * channels + c] = static_cast<std::int16_t>(scaled);
        }
      }
      mConverted.clear();
      mConverter.Convert(mSamples.data(), static_cast<std::size_t>(frames), mConverted);
      // Marks these frames as used; without it the next pcmout would return them again.
      vorbis_synthesis_read(&mDsp, frames);
      auto converted = static_cast<std::uint32_t>(mConverted.size() * sizeof(std::int16_t));
      const auto* bytesOut = reinterpret_cast<const std::uint8_t*>(mConverted.data());
      mPending.insert(mPending.end(), bytesOut, bytesOut + converted);
      mTotal += converted;
      // The position counts frames at the movie's own rate, not the output rate: 96000 at 48000 Hz
      // is 2 seconds.
      if (mDsp.granulepos > 0) {
        std::lock_guard<std::mutex> guard(mMarksLock);
        mMarks.push_back({mTotal, static_cast<double>(mDsp.granulepos) / mInfo.rate});
      }
      continue;
    }
    ogg_packet packet;
    int got = NextPacket(&packet);
    if (got > 0) {
      if (vorbis_synthesis(&mBlock, &packet) == 0) vorbis_synthesis_blockin(&mDsp, &mBlock);
      continue;  // a packet that does not synthesise is skipped
    }
    // Waiting for data.
    if (got < 0 || mEndOfFile) {
      mMoreSound = false;
      break;
    }
    // At the end of the file the last pages may still hold packets; the next pass ends it.
    ReadChunk();
    TakePages();
  }
  return delivered;
}

double cVorbisStream::CorrectDisplay(double display) {
  std::lock_guard<std::mutex> guard(mMarksLock);
  std::int32_t played = mPlayed;
  // The last mark reached sets the ratio: time 2.0 at display 1.6 gives 1.25, so the result is
  // 2.0, and a later 1.7 gives 2.125 if no new mark is reached. A display near zero leaves the
  // marks queued and avoids the division.
  while (display >= 0.0001 && !mMarks.empty() && static_cast<std::int64_t>(mMarks.front().offset) <= played) {
    mRatio = mMarks.front().time / display;
    mMarks.pop_front();
  }
  return mRatio * display;
}
