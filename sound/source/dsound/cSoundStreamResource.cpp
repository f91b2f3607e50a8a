/*
 * Enters each stream resource in a second registry, besides the sound registry that the base
 * class's constructor uses.
 */
#include "sound/source/dsound/cSoundStreamResource.h"

cResourceRegistry& SoundStreamRegistry() {
  static cResourceRegistry registry;
  return registry;
}

cSoundStreamResource::cSoundStreamResource(const cNameId* name, cDataSource* source) : cSoundResource(name, source) {
  SoundStreamRegistry().Register(this);
}

cSoundStreamResource::~cSoundStreamResource() { SoundStreamRegistry().Unregister(mName); }
