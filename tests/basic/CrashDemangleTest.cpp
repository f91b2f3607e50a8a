// Readable names of mangled symbols for the crash report: the forms the program's
// functions take, back-references, and symbols that are refused rather than misread.
#include <gtest/gtest.h>

#include <string>

#include "basic/source/win32/CrashDemangle.h"

namespace {

// One row of the table below: a symbol and the exact text expected for it.
struct cDemangleCase {
  const char* mangled;
  const char* readable;  // null: refused
};

// Each name part is preceded by its length: in the first row 16 covers "cParticleEmitter" and 6
// covers "Update". The "f" after the closing E is the float parameter, which the readable name
// leaves out.
TEST(CrashDemangle, GivesQualifiedNamesWithoutParameters) {
  const cDemangleCase cases[] = {
      {"_ZN16cParticleEmitter6UpdateEf", "cParticleEmitter::Update"},
      {"_ZN12_GLOBAL__N_19WriteNullEPVi", "(anonymous namespace)::WriteNull"},
      {"_ZN4cFooC2ERKS_", "cFoo::cFoo"},
      {"_ZN4cFooD0Ev", "cFoo::~cFoo"},
      {"_ZNK4cFooixEi", "cFoo::operator[]"},
      {"_ZN4cFoonwEm", "cFoo::operator new"},
      {"_ZN4cFoocvbEv", "cFoo::operator bool"},
      {"_ZL6HelperPKc", "Helper"},
      {"_Z3maxIiET_S0_S0_", "max<int>"},
      {"_ZNSt6vectorIiSaIiEE9push_backEOi", "std::vector<int, std::allocator<int> >::push_back"},
      // Back-references to earlier names and types inside the arguments.
      {"_ZNSt3mapIiSsSt4lessIiESaISt4pairIKiSsEEEixERS3_",
       "std::map<int, std::string, std::less<int>, std::allocator<std::pair<int const, std::string> > >::operator[]"},
      {"_ZN5cGridILi4EE4CellEv", "cGrid<4>::Cell"},
      {"_ZN5cGridILin2EE4CellEv", "cGrid<-2>::Cell"},
      {"_Z3getILb1EEvv", "get<true>"},
      {"_ZZN5cGame6UpdateEfENKUlRKiE_clES1_", "cGame::Update::{lambda(int const&)#1}::operator()"},
      {"_ZZN5cGame4InitEvE5table", "cGame::Init::table"},
      {"_ZThn8_N5cBase3RunEv", "non-virtual thunk to cBase::Run"},
      {"_ZN4cFoo3barEv.cold", "cFoo::bar [clone .cold]"},
      // Not mangled, or forms the reader leaves alone.
      {"main", nullptr},
      {"_ZN3fooIXadL_Z3barEEEEvv", nullptr},
      {"_ZN3foo", nullptr},
      {"_ZN3fooS5_E", nullptr},
      {"_ZN99fooE", nullptr},
  };
  for (const cDemangleCase& c : cases) {
    // Larger than any expected name here, so a refusal in this test comes from the symbol and not
    // from lack of room.
    char out[512];
    const bool taken = CrashDemangle(c.mangled, out, sizeof out);
    EXPECT_EQ(taken, c.readable != nullptr) << c.mangled << " -> " << out;
    // A refused row has no text to compare, and a null pointer must not reach the string
    // comparison.
    if (c.readable) {
      EXPECT_EQ(std::string(out), c.readable) << c.mangled;
    }
  }
}

TEST(CrashDemangle, RefusesWhatDoesNotFitOrNestsTooDeep) {
  char small[8];
  // The full name has 24 characters and the buffer holds seven and the terminator. The output must
  // be empty, not a cut name.
  EXPECT_FALSE(CrashDemangle("_ZN16cParticleEmitter6UpdateEf", small, sizeof small));
  EXPECT_STREQ(small, "");
  std::string deep = "_Z1fI";
  // Each round opens another template argument list inside the previous one and closes none. At
  // 5000 levels the reader must give up and return false rather than exhaust the stack.
  for (int i = 0; i < 5000; ++i) deep += "PN1aI";
  char out[1024];
  EXPECT_FALSE(CrashDemangle(deep.c_str(), out, sizeof out));
}

}  // namespace
