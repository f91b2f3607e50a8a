/*
 * Resets a reader's cursor only; the decoder moves at the next Read.
 */
#include "sound/source/dsound/cSoundDecoder.h"

void cSoundDecoder::Rewind(cSoundCursor& cursor) {
  cursor.position = 0;
  cursor.time = 0;
  cursor.played = 0;
  cursor.end = false;
}
