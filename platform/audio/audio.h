// Sound output in the shape of DirectSound 8, for the sound device.
// Offers: the output object (on SDL2's audio, pull-only for tests, or absent), the
// cooperative level, a primary buffer (its volume scales everything), secondary buffers
// of 8-, 16-, 24- or 32-bit PCM or 32-bit float, plain or in the extensible record, mono
// or stereo, at any rate (the wider samples are converted to 16 bits as they are
// unlocked, by SDL's converter): lock in one or two regions, play
// once or looping, stop that keeps the cursor, the play cursor (it advances with the
// frames actually mixed), status, caps, volume in hundredths of a decibel. Every
// playing buffer is mixed in software into the output under the mixer's own lock.
// The output opens its device, pauses (device closed) and resumes (opened again, retried
// while it cannot be) on a thread of its own, reopens a device that SDL reports lost, and
// says whether it can be heard and why not. Its release waits for a sound server only
// a short while: one that does not answer is left to the process's exit.
// Not here: 3D sound, frequency and pan control, position notifications, capture,
// compressed formats, 64-bit float, more than two channels, duplicated buffers.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/window/window.h"

namespace platform {

// The WAVEFORMATEX record, and of the WAVEFORMATEXTENSIBLE record's extension the part
// that says what the samples are.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;  // the container's; the extensible record may use fewer
  std::uint16_t size = 0;
  // Only for kWaveFormatExtensible.
  std::uint16_t validBitsPerSample = 0;
  std::uint32_t channelMask = 0;
  std::uint8_t subFormat[16] = {};
};

constexpr std::uint16_t kWaveFormatPcm = 1;
constexpr std::uint16_t kWaveFormatIeeeFloat = 3;
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

// The format tag that an extensible record's sub-format GUID stands for (the GUIDs of
// the plain tags are the tag followed by one fixed tail), or 0 for any other GUID. For a
// record that is not extensible, its own tag.
std::uint16_t EffectiveFormatTag(const WaveFormat& format);

// Whether secondary buffers can be made in the format: PCM of 8, 16, 24 or 32 bits or
// 32-bit float, one or two channels, a block alignment of whole samples, 100 to 200000 Hz.
bool CanMix(const WaveFormat& format);
// What CanMix finds wrong first, so that a message can name it.
enum class MixFault { None, Encoding, Channels, BlockAlign, Rate };
MixFault FindMixFault(const WaveFormat& format);

// Buffer description flags (DSBCAPS_*).
constexpr std::uint32_t kBufferPrimary = 0x00000001;
constexpr std::uint32_t kBufferCtrlVolume = 0x00000080;
constexpr std::uint32_t kBufferGetCurrentPosition2 = 0x00010000;

// Play flag (DSBPLAY_LOOPING) and status bits (DSBSTATUS_*).
constexpr std::uint32_t kPlayLooping = 0x1;
constexpr std::uint32_t kStatusPlaying = 0x1;
constexpr std::uint32_t kStatusLooping = 0x4;

// Volume in hundredths of a decibel: 0 is full, -10000 silent.
constexpr std::int32_t kVolumeMax = 0;
constexpr std::int32_t kVolumeMin = -10000;

// Cooperative level (DSSCL_PRIORITY).
constexpr std::uint32_t kCooperativePriority = 2;

// The mixer's output: interleaved stereo signed 16-bit at this rate.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

struct BufferDesc {
  std::uint32_t size = 36;
  std::uint32_t flags = 0;
  std::uint32_t bufferBytes = 0;     // secondary buffers; rounded down to whole frames
  const WaveFormat* format = nullptr;  // secondary buffers
};

// Test switch for the next Create: a real output, an output that only the pull
// interface drains (no audio device is opened), or no output at all.
enum class AudioMode { Device, PullOnly, NoDevice };
void SetAudioMode(AudioMode mode);
AudioMode GetAudioMode();

// Test switches for the audio device: while refused, every open of it asks SDL for a
// device that does not exist, so that SDL refuses it with its own reason; the retry
// interval is how long a resumed output waits after a failed open before it tries again.
void SetDeviceOpenRefused(bool refused);
void SetDeviceRetryInterval(std::chrono::milliseconds interval);
constexpr std::chrono::milliseconds kDeviceRetryInterval{3000};
// Test switches for a sound server that goes away: while stalled, every open, close and
// shutdown of SDL's audio waits, as on a server that was stopped; a lost device makes the
// open device read as lost at its next look, as SDL reports one whose server went away.
void SetSoundServerStalled(bool stalled);
int CallsHeldByStalledServer();
void InjectAudioDeviceLoss();
// Test switch: every block the audio callback hands to SDL is shown to the tap too, on
// SDL's audio thread (frames x 2 samples). Null for none.
using MixTap = void (*)(const std::int16_t* samples, int frames);
void SetMixTap(MixTap tap);

// How long Release waits for SDL's audio to close before it leaves it to the process's exit.
constexpr std::chrono::milliseconds kReleaseBound{1000};
// Whether a released output's device thread still runs in SDL (a server that does not
// answer): SDL's audio must then be left to the process's exit, never shut down.
bool IsAudioLeftToExit();

// Whether the output can be heard, as it is rather than as asked.
enum class OutputState {
  Playing,  // the device is open and the mixer runs (pull-only: not paused)
  Paused,   // paused by the caller
  Opening,  // resumed; the device is being opened
  Missing,  // resumed; the last open failed and is tried again a few seconds later
};

class SoundBuffer;

// The DirectSound object. Made and released on one thread; buffers may be used from any.
class SoundOutput {
 public:
  // Null when the switch says there is none (or no thread can be made). The device opens
  // on the output's thread: Opening at first, then Playing, or Missing and tried again
  // every retry interval.
  static SoundOutput* Create();
  // Closes the audio device, waiting at most kReleaseBound for SDL. Buffers still alive
  // stay valid until they are released, as they hold the output.
  void Release();

  // Any window is accepted, also none: the output is not tied to one here.
  bool SetCooperativeLevel(WindowHandle window, std::uint32_t level);
  // Null for a format that cannot be mixed (see CanMix) or a size below one frame.
  SoundBuffer* CreateSoundBuffer(const BufferDesc& desc);

  // Pull interface: mixes the next frames of every playing buffer into out
  // (frames x 2 samples), advancing their play cursors as the audio callback does.
  // While paused it gives silence and moves no cursor, as the device then takes nothing.
  void Mix(std::int16_t* out, int frames);

  // Paused, the mixer stops at once and the audio device is closed, so that no thread
  // of it runs or wakes; resumed, it is opened again. Every buffer keeps its cursor
  // meanwhile. Opening and closing take tens of milliseconds on a sound server, so the
  // output's own thread does both and this returns at once; a device that cannot be
  // opened is tried again every retry interval while the output stays resumed, and so is
  // one that SDL reports lost. The device thread wakes only to open or close, and while
  // the device is open once a retry interval to look at it. Main thread only.
  void SetPaused(bool paused);
  // Whether the caller paused the output; GetState says whether it can be heard.
  bool IsPaused() const;
  OutputState GetState() const;
  // SDL's reason for the last open that failed, empty while none has; and how many have.
  std::string GetLastOpenError() const;
  std::uint32_t GetFailedOpens() const;
  // How often an open device was lost since the output was made.
  std::uint32_t GetLosses() const;
  // Whether SDL's device is open at this moment: it closes a little after a pause.
  bool IsDeviceOpen() const;

  struct Impl;
  Impl* impl = nullptr;

 private:
  SoundOutput() = default;
  ~SoundOutput() = default;
};

class SoundBuffer {
 public:
  // The region [offset, offset + bytes) of the ring, split at its end. bytes 0 means all.
  bool Lock(std::uint32_t offset, std::uint32_t bytes, void** region1, std::uint32_t* bytes1,
            void** region2, std::uint32_t* bytes2);
  // Takes the bytes written into the regions; samples wider than 16 bits are heard from
  // here on, once converted. One thread at a time per buffer.
  bool Unlock(void* region1, std::uint32_t bytes1, void* region2, std::uint32_t bytes2);
  bool Play(std::uint32_t flags);
  // Keeps the play cursor where it stands.
  bool Stop();
  bool SetCurrentPosition(std::uint32_t offset);
  bool GetCurrentPosition(std::uint32_t* play, std::uint32_t* write);
  std::uint32_t GetStatus();
  // The size as made (GetCaps' buffer bytes).
  std::uint32_t GetBufferBytes() const;
  const WaveFormat& GetFormat() const;
  bool SetVolume(std::int32_t volume);
  std::int32_t GetVolume();
  void Release();

  struct Impl;
  Impl* impl = nullptr;

 private:
  friend class SoundOutput;
  SoundBuffer() = default;
  ~SoundBuffer() = default;
};

// 10^(volume / 2000), 0 at -10000 and below.
float VolumeToGain(std::int32_t volume);

}  // namespace platform
