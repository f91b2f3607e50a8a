// An effect's techniques: for each technique name the shader resource that draws it
// (always empty here, so drawing takes the fixed-function path), and the current one.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "basic/source/win32/cNameId.h"

class cResource;

class cTechniqueTable {
 public:
  // Pairs of {technique name, shader resource name}; the first technique is "default"
  // when present, else the lowest name id.
  explicit cTechniqueTable(const std::vector<std::pair<cNameId, cNameId>>& pairs);
  virtual ~cTechniqueTable();
  cTechniqueTable(const cTechniqueTable&) = delete;
  cTechniqueTable& operator=(const cTechniqueTable&) = delete;

  // False, and no change, for a technique not in the table.
  bool SelectTechnique(cNameId technique);

  cNameId GetCurrentTechnique() const { return mCurrent; }
  int GetCurrentIndex() const { return mCurrentIndex; }
  std::size_t GetEntryCount() const { return mEntries.size(); }
  // The shader of the current technique; null means the fixed-function path.
  cResource* GetCurrentShader() const;

 private:
  std::vector<cResource*> mEntries;  // counted references, null where no shader exists
  std::map<cNameId, int> mTechniques;
  cNameId mCurrent;
  int mCurrentIndex = -1;
};

// The technique drawing code asks its effect for; -1 keeps each table's first technique.
inline cNameId RequestedTechnique() { return cNameId(-1); }
