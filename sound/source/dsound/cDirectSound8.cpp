#include "sound/source/dsound/cDirectSound8.h"

#include <algorithm>
#include <cstring>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "sound/source/dsound/cDirectSoundVoice.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sound/source/dsound/cSoundVoice.h"

// The log names this file as the engine always has.
static const char kLogSource[] = "..\\..\\sound\\source\\dsound\\cDirectSound.cpp";

cDirectSound8::cDirectSound8(cSnd* owner) : mOwner(owner) {
  sDevice = this;
  mOutput = platform::SoundOutput::Create();
  if (!mOutput) {
    SetLogLocation(kLogError, kLogSource, 36);
    LogMessage("cDirectSound::Intialize failed\n");
    return;
  }
  cWin32Data* window = cWin32Data::Instance();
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
  Stop();
  if (mPrimary) mPrimary->Release();
  mPrimary = nullptr;
  if (mOutput) mOutput->Release();
  mOutput = nullptr;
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
    const std::uint8_t* e = source.extension.data();
    format.validBitsPerSample = static_cast<std::uint16_t>(e[0] | (e[1] << 8));
    format.channelMask = e[2] | (e[3] << 8) | (e[4] << 16) | (std::uint32_t(e[5]) << 24);
    std::memcpy(format.subFormat, e + 6, sizeof format.subFormat);
  }
  return format;
}

}  // namespace

platform::SoundBuffer* cDirectSound8::CreateBuffer(cSoundDecoder* decoder) {
  if (!mOutput || !decoder) return nullptr;
  platform::WaveFormat format = ToWaveFormat(decoder->GetFormat());
  std::uint64_t threeSeconds = static_cast<std::uint64_t>(format.samplesPerSec) * format.blockAlign * 3;
  platform::BufferDesc desc;
  desc.flags = platform::kBufferGetCurrentPosition2 | platform::kBufferCtrlVolume;
  desc.bufferBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(decoder->GetSize(), threeSeconds));
  desc.format = &format;
  return mOutput->CreateSoundBuffer(desc);
}

cSoundVoice* cDirectSound8::CreateVoice(cSoundGroup* group, cSoundResource* resource) {
  auto* voice = new cDirectSoundVoice(group, resource);
  if (!voice->HasBuffer()) {
    delete voice;
    return nullptr;
  }
  return voice;
}

void cDirectSound8::StreamPass() {
  if (!mOwner->IsActive()) return;
  cLockGuard guard(&mLock);
  for (cSoundVoice* voice : mOwner->GetMusic().GetVoices()) voice->UpdateStream();
  for (cSoundVoice* voice : mOwner->GetEffects().GetVoices()) voice->UpdateStream();
}

bool cDirectSound8::StreamThreadBody() {
  StreamPass();
  // 200 ms in slices, so that a stop request does not wait for the whole sleep.
  for (int slice = 0; slice < 20 && !IsStopRequested(); ++slice) SleepMs(10);
  return true;
}
