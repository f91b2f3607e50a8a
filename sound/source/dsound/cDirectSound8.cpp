/*
 * Opens the sound output, makes buffers and voices for it, and keeps the voices fed from a
 * streaming thread. Each turn of that thread updates the music and effect voices under mLock, then
 * waits under mWaitLock. SetActive pauses or resumes the output and wakes the thread, and
 * ReportOutput turns changes of the device into log lines. If no output could be created, mOutput
 * stays null, and the methods that use it test for that first.
 */
#include "sound/source/dsound/cDirectSound8.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "sound/source/dsound/cDirectSoundVoice.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sound/source/dsound/cSoundResource.h"
#include "sound/source/dsound/cSoundVoice.h"

static const char kLogSource[] = "..\\..\\sound\\source\\dsound\\cDirectSound8.cpp";

cDirectSound8::cDirectSound8(cSnd* owner) : mOwner(owner) {
  sDevice = this;
  mOutput = platform::SoundOutput::Create();
  if (!mOutput) {
    SetLogLocation(kLogError, kLogSource, 36);
    LogMessage("cDirectSound::Intialize failed\n");
    return;
  }
  cWin32Data* window = cWin32Data::Instance();
  // A child window is replaced by its top-level window, since DirectSound ties the cooperative
  // level to a top-level window.
  platform::WindowHandle target = window->IsChildWindow() ? window->GetTopWindow() : window->GetWindow();
  if (!mOutput->SetCooperativeLevel(target, platform::kCooperativePriority)) {
    SetLogLocation(kLogError, kLogSource, 41);
    LogMessage("cDirectSound:: Failed set corporative level");
    return;
  }
  platform::BufferDesc desc;
  desc.flags = platform::kBufferPrimary | platform::kBufferCtrlVolume;
  mPrimary = mOutput->CreateSoundBuffer(desc);
  if (mPrimary) mPrimary->Play(platform::kPlayLooping);
}

cDirectSound8::~cDirectSound8() {
  // The stream thread uses this object's locks and the owner's voices, so it is stopped before
  // anything is released.
  Stop();
  if (mPrimary) mPrimary->Release();
  mPrimary = nullptr;
  if (mOutput) mOutput->Release();
  mOutput = nullptr;
  // Cleared only if it still points here, so a device made later stays registered.
  if (sDevice == this) sDevice = nullptr;
}

namespace {

platform::WaveFormat ToWaveFormat(const cSoundFormat& source) {
  platform::WaveFormat format;
  format.formatTag = source.formatTag;
  format.channels = source.channels;
  format.samplesPerSec = source.samplesPerSec;
  format.avgBytesPerSec = source.avgBytesPerSec;
  format.blockAlign = source.blockAlign;
  format.bitsPerSample = source.bitsPerSample;
  format.size = source.size;
  // The extensible record's extension: valid bits, channel mask, sub-format GUID.
  if (source.formatTag == platform::kWaveFormatExtensible && source.extension.size() >= 22) {
    // The 22 bytes are 2 of valid bits, 4 of channel mask and 16 of GUID, numbers low byte first:
    // 0x18 0x00 gives 24 valid bits.
    const std::uint8_t* e = source.extension.data();
    format.validBitsPerSample = static_cast<std::uint16_t>(e[0] | (e[1] << 8));
    // The top byte is made unsigned before the shift, because a value of 0x80 or more would not
    // fit a signed int.
    format.channelMask = e[2] | (e[3] << 8) | (e[4] << 16) | (std::uint32_t(e[5]) << 24);
    std::memcpy(format.subFormat, e + 6, sizeof format.subFormat);
  }
  return format;
}

}  // namespace

platform::SoundBuffer* cDirectSound8::CreateBuffer(cSoundDecoder* decoder) {
  if (!mOutput || !decoder) return nullptr;
  platform::WaveFormat format = ToWaveFormat(decoder->GetFormat());
  // Widened to 64 bits before multiplying so that large header values do not wrap. 44100 Hz with a
  // block align of 4 gives 529200 bytes.
  std::uint64_t threeSeconds = static_cast<std::uint64_t>(format.samplesPerSec) * format.blockAlign * 3;
  platform::BufferDesc desc;
  desc.flags = platform::kBufferGetCurrentPosition2 | platform::kBufferCtrlVolume;
  // A sound shorter than three seconds gets a buffer of just its own size; a longer one has to be
  // streamed through it.
  desc.bufferBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(decoder->GetSize(), threeSeconds));
  // The description only points at the local format, which must outlive the create call.
  desc.format = &format;
  return mOutput->CreateSoundBuffer(desc);
}

namespace {

// The format as a content author would look it up: its tag's name, the sub-format of an
// extensible record, the sample size, channels and rate.
std::string DescribeFormat(const platform::WaveFormat& f) {
  auto tagName = [](std::uint16_t tag) -> std::string {
    switch (tag) {
      case platform::kWaveFormatPcm: return "PCM";
      case 2: return "Microsoft ADPCM";
      case platform::kWaveFormatIeeeFloat: return "IEEE float";
      case 6: return "A-law";
      case 7: return "mu-law";
      case 0x11: return "IMA ADPCM";
      case 0x55: return "MPEG layer 3";
      default: {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", tag);
        return std::string("format tag ") + text;
      }
    }
  };
  std::string text;
  if (f.formatTag == platform::kWaveFormatExtensible) {
    std::uint16_t tag = platform::EffectiveFormatTag(f);
    if (tag != 0) {
      text = "extensible " + tagName(tag);
    } else {
      const std::uint8_t* g = f.subFormat;
      char guid[48];
      // The first three GUID groups are stored low byte first, so their bytes are printed in
      // reverse: 01 00 00 00 reads 00000001. The last eight keep their order.
      std::snprintf(guid, sizeof guid, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                    g[3], g[2], g[1], g[0], g[5], g[4], g[7], g[6], g[8], g[9], g[10], g[11], g[12], g[13], g[14],
                    g[15]);
      text = std::string("extensible, sub-format {") + guid + "}";
    }
  } else {
    text = tagName(f.formatTag);
  }
  char rest[160];
  if (f.formatTag == platform::kWaveFormatExtensible && f.validBitsPerSample != 0 &&
      f.validBitsPerSample != f.bitsPerSample)
    std::snprintf(rest, sizeof rest, ", %u bits (%u valid), %u channel%s, %u Hz", f.bitsPerSample, f.validBitsPerSample,
                  f.channels, f.channels == 1 ? "" : "s", f.samplesPerSec);
  else
    std::snprintf(rest, sizeof rest, ", %u bits, %u channel%s, %u Hz", f.bitsPerSample, f.channels,
                  f.channels == 1 ? "" : "s", f.samplesPerSec);
  text += rest;
  // The other faults show in what is named; this one would not.
  if (platform::FindMixFault(f) == platform::MixFault::BlockAlign) {
    // Two channels of 16 bits expect a block align of 4.
    std::snprintf(rest, sizeof rest, "; block align %u, expected %u", f.blockAlign, f.channels * f.bitsPerSample / 8u);
    text += rest;
  }
  return text;
}

}  // namespace

cSoundVoice* cDirectSound8::CreateVoice(cSoundGroup* group, cSoundResource* resource) {
  auto* voice = new cDirectSoundVoice(group, resource);
  // A voice without a buffer is deleted and the caller gets null. The format is examined only when
  // an output and a decoder exist, so a missing device is not blamed on the sound.
  if (!voice->HasBuffer()) {
    if (mOutput && resource && resource->GetDecoder()) ReportRefusedFormat(*resource);
    delete voice;
    return nullptr;
  }
  return voice;
}

void cDirectSound8::ReportRefusedFormat(cSoundResource& resource) {
  platform::WaveFormat format = ToWaveFormat(resource.GetDecoder()->GetFormat());
  // A format that can be mixed means the buffer failed for some other reason, so nothing is logged
  // here.
  if (platform::CanMix(format)) return;
  // Once per sound: an effect is played again at every click.
  if (!mRefused.insert(resource.GetName().GetString()).second) return;
  LOG(kLogError, "Sound %s is not played: its format cannot be mixed (%s).\n", resource.Describe().c_str(),
      DescribeFormat(format).c_str());
}

void cDirectSound8::StreamPass() {
  if (!mOwner->IsActive()) return;
  cLockGuard guard(&mLock);
  for (cSoundVoice* voice : mOwner->GetMusic().GetVoices()) voice->UpdateStream();
  for (cSoundVoice* voice : mOwner->GetEffects().GetVoices()) voice->UpdateStream();
}

bool cDirectSound8::StreamThreadBody() {
  StreamPass();
  std::unique_lock<std::mutex> lock(mWaitLock);
  auto woken = [this] { return IsStopRequested() || mOwner->IsActive(); };
  if (woken()) {
    // Only a stop request cuts this wait short; a wake does not. Voices are therefore updated
    // about every 200 ms, well within a buffer of up to three seconds.
    mWaitChanged.wait_for(lock, std::chrono::milliseconds(200), [this] { return IsStopRequested(); });
  } else {
    // Nothing streams while inactive: every voice is paused.
    mStreamState.waitingForActivation = true;
    while (!woken()) {
      // Copied on every loop, so a watcher can tell that the thread saw a wake and still went back
      // to waiting: after a fifth wake, wakesSeen becomes 5.
      mStreamState.wakesSeen = mStreamState.wakes;
      mWaitChanged.notify_all();
      mWaitChanged.wait(lock);
    }
    mStreamState.waitingForActivation = false;
  }
  ++mStreamState.wakeups;
  mWaitChanged.notify_all();
  return true;
}

void cDirectSound8::WakeStreamThread() {
  // The thread tests its condition and starts waiting under this same lock, so a wake cannot fall
  // between the two. The owner's active state must change before this call, or the thread may
  // sleep on.
  std::lock_guard<std::mutex> lock(mWaitLock);
  ++mStreamState.wakes;
  mWaitChanged.notify_all();
}

void cDirectSound8::SetActive(bool active) {
  if (mOutput) mOutput->SetPaused(!active);
  WakeStreamThread();
}

void cDirectSound8::ReportOutput() {
  if (!mOutput) return;
  const int retry =
      static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(platform::kDeviceRetryInterval).count());
  const std::uint32_t losses = mOutput->GetLosses();
  platform::OutputState state = mOutput->GetState();
  // A loss and reopening between two calls still shows in the count; both the loss and the
  // recovery are then logged in one call.
  if (losses != mLossesSeen) {
    mLossesSeen = losses;
    // The reopen's failures belong to the same loss: named once.
    if (!mOutputMissing)
      LOG(kLogError, "The audio device was lost: no sound until it opens again; it is tried again every %d s.\n", retry);
    mOutputMissing = true;
  }
  // Reached with the flag clear when the device is missing without a newly counted loss, such as
  // one that has not opened yet.
  if (state == platform::OutputState::Missing && !mOutputMissing) {
    mOutputMissing = true;
    LOG(kLogError, "The audio device could not be opened (%s): no sound until it can; it is tried again every %d s.\n",
        mOutput->GetLastOpenError().c_str(), retry);
  } else if (state == platform::OutputState::Playing && mOutputMissing) {
    mOutputMissing = false;
    LOG(kLogPlain, "The audio device is open again: sound plays.\n");
  }
}

cDirectSound8::cStreamState cDirectSound8::WaitForStreamState(const std::function<bool(const cStreamState&)>& done) {
  std::unique_lock<std::mutex> lock(mWaitLock);
  // The test runs with mWaitLock held, so it must not call WakeStreamThread. The wait also ends
  // when the thread is not running, so the returned copy may not satisfy the test.
  mWaitChanged.wait(lock, [&] { return done(mStreamState) || !IsRunning(); });
  return mStreamState;
}
