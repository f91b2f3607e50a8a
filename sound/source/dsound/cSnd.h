// The sound service: owns the device, the decoder factories and the two groups
// (effects; music, exclusive). The main thread advances fades through Update; the
// device's streaming thread keeps streamed voices supplied. Every voice pauses while
// the application is inactive.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "basic/source/win32/cService.h"
#include "sound/source/dsound/cSoundGroup.h"

class cSoundDecoder;
class cSoundDevice;
class cSoundFile;

class cSnd : public cSingleton<cSnd> {
 public:
  // A factory that knows the file's kind but cannot read it says why in refusal.
  using cDecoderFactory = cSoundDecoder* (*)(cSoundFile& file, std::string* refusal);

  cSnd();
  ~cSnd() override;
  const char* GetTypeName() const override { return "cSnd"; }
  // The init hook: starts the streaming thread.
  void Init() override { Start(); }
  void Start();

  // dt in seconds; nothing while inactive.
  void Update(float dt);
  // The activation listener.
  void OnActivate(bool active);
  // The first decoder that a factory makes, in registration order; null when none, and
  // then the reason in refusal.
  cSoundDecoder* OpenDecoder(cSoundFile& file, std::string* refusal = nullptr);
  void AddDecoderFactory(cDecoderFactory factory) { mFactories.push_back(factory); }

  cSoundDevice* GetDevice() const { return mDevice; }
  cSoundGroup& GetEffects() { return mEffects; }
  cSoundGroup& GetMusic() { return mMusic; }
  // Read by the streaming thread.
  bool IsActive() const { return mActive; }

 private:
  std::vector<cDecoderFactory> mFactories;
  cSoundDevice* mDevice = nullptr;  // owned
  cSoundGroup mEffects;
  cSoundGroup mMusic;
  std::atomic<bool> mActive{true};
};
