// The Vorbis side of one movie reader: finds the sound stream and delivers it as 16-bit
// stereo at 44100 Hz, with timing marks that tie converted bytes to media time so the
// picture can follow what the device has played.
// ReadAudio runs on the sound device's streaming thread; the marks and the played count
// are also read by the main thread, so they are locked or atomic.
#pragma once

#include <vorbis/codec.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "video/source/cAudioConverter.h"
#include "video/source/cOggStream.h"

class cVorbisStream : public cOggStream {
 public:
  struct cTimingMark {
    std::uint32_t offset;  // converted bytes delivered when the block ends
    double time;           // the block's media time in seconds
  };

  cVorbisStream(cSoundFile* file, cCriticalSection* lock);
  ~cVorbisStream() override;

  // Delivers up to bytes of converted sound; played is the device's count of played bytes.
  std::uint32_t ReadAudio(void* destination, std::uint32_t bytes, std::int32_t played);
  // The clock correction: the ratio of the newest played mark's time to the display time
  // (1 while no mark has been played), dropping the played marks.
  double CorrectDisplay(double display);

  bool HasMoreSound() const { return mMoreSound; }
  void StopSound() { mMoreSound = false; }
  long GetRate() const { return mInfo.rate; }
  int GetChannels() const { return mInfo.channels; }

 protected:
  bool AcceptFirstHeader(ogg_packet& packet) override;
  int ReadHeader(ogg_packet& packet) override;

 private:
  vorbis_info mInfo;
  vorbis_comment mComment;
  vorbis_dsp_state mDsp;
  vorbis_block mBlock;
  bool mSynthesis = false;
  cAudioConverter mConverter;
  std::vector<std::uint8_t> mPending;  // converted, not yet delivered
  std::size_t mPendingStart = 0;
  std::mutex mMarksLock;
  std::deque<cTimingMark> mMarks;
  double mRatio = 1.0;
  std::atomic<std::int32_t> mPlayed{0};
  std::uint32_t mTotal = 0;
  std::atomic<bool> mMoreSound{false};
  std::vector<std::int16_t> mSamples;  // scratch for one block
  std::vector<std::int16_t> mConverted;
};
