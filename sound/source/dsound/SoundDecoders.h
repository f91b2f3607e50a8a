// Registers the sound file extensions with the resource manager and the decoder
// factories with the sound service (Ogg first: the content decides, not the name).
#pragma once

class cSnd;

void RegisterSoundDecoders(cSnd* sound);
