// The abstract sound device that cSnd owns: makes voices and guards them with one lock.
#pragma once

class cSoundGroup;
class cSoundResource;
class cSoundVoice;

class cSoundDevice {
 public:
  virtual bool HasDevice() = 0;
  virtual ~cSoundDevice() = default;
  virtual cSoundVoice* CreateVoice(cSoundGroup* group, cSoundResource* resource) = 0;
  // The device lock: re-entrant.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual void StopStreaming() = 0;
  virtual void StartStreaming() = 0;
  // The application's activation as the service last heard it.
  virtual void SetActive(bool active) = 0;
  // Main thread, every frame while active: logs what became of the output since.
  virtual void ReportOutput() = 0;
};
