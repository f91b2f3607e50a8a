#include "video/source/cYuvTables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
std::int32_t Entry(int coefficient, int offset, int i) {
  // An arithmetic shift: negative products round down.
  return (coefficient * i - offset) >> 8;
}
}  // namespace

const cYuvTables& BuildYuvTables() {
  static const cYuvTables* tables = [] {
    auto* t = new cYuvTables;
    for (int i = 0; i < 256; ++i) {
      t->y[i] = Entry(298, 4768, i);
      t->vRed[i] = Entry(409, 52352, i);
      t->uGreen[i] = Entry(100, 12800, i);
      t->vGreen[i] = Entry(208, 26624, i);
      t->uBlue[i] = Entry(516, 66048, i);
    }
    for (int v = -32768; v < 32768; ++v)
      t->clamp[v + 32768] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    return t;
  }();
  return *tables;
}

namespace {

void ConvertScalar(const cYuvTables& t, const std::uint8_t* ys, const std::uint8_t* us, const std::uint8_t* vs,
                   std::uint32_t first, int xShift, std::uint32_t begin, std::uint32_t end, std::uint8_t* out) {
  for (std::uint32_t i = begin; i < end; ++i) {
    const std::uint32_t c = (first + i) >> xShift;
    const std::int32_t luminance = t.y[ys[i]];
    const unsigned u = us[c], v = vs[c];
    std::uint8_t* texel = out + 4 * static_cast<std::size_t>(i);
    texel[0] = t.Clamp(luminance + t.uBlue[u]);
    texel[1] = t.Clamp(luminance - t.uGreen[u] - t.vGreen[v]);
    texel[2] = t.Clamp(luminance + t.vRed[v]);
    texel[3] = 255;
  }
}

#if defined(__SSE2__)
// d x 128 for a sample's distance d from its offset (d in -128..255, so it stays in 16 bits).
inline __m128i Scaled(__m128i samples, short offset) {
  return _mm_slli_epi16(_mm_sub_epi16(samples, _mm_set1_epi16(offset)), 7);
}

// (k x d) >> 8 from d x 128: the high half of (d x 128) x 2k is (256 k d) >> 16, the same
// arithmetic shift of the whole product, in one multiply.
inline __m128i Term(__m128i scaled, short k) { return _mm_mulhi_epi16(scaled, _mm_set1_epi16(static_cast<short>(2 * k))); }

// Each table entry is (k (i - c)) >> 8, its offset being k c.
inline __m128i Luminance(__m128i y) { return Term(Scaled(y, 16), 298); }

// The chroma terms of eight samples: added to blue, taken from green, added to red.
inline void ChromaTerms(__m128i u, __m128i v, __m128i* blue, __m128i* green, __m128i* red) {
  const __m128i du = Scaled(u, 128), dv = Scaled(v, 128);
  *blue = Term(du, 516);
  *green = _mm_add_epi16(Term(du, 100), Term(dv, 208));
  *red = Term(dv, 409);
}

// Sixteen texels from their luminance and chroma terms (16-bit lanes, eight a half); the
// clamp is the saturating pack.
void StoreBgra(__m128i lumLo, __m128i lumHi, __m128i blueLo, __m128i blueHi, __m128i greenLo, __m128i greenHi,
               __m128i redLo, __m128i redHi, std::uint8_t* out) {
  const __m128i b = _mm_packus_epi16(_mm_add_epi16(lumLo, blueLo), _mm_add_epi16(lumHi, blueHi));
  const __m128i g = _mm_packus_epi16(_mm_sub_epi16(lumLo, greenLo), _mm_sub_epi16(lumHi, greenHi));
  const __m128i r = _mm_packus_epi16(_mm_add_epi16(lumLo, redLo), _mm_add_epi16(lumHi, redHi));
  const __m128i alpha = _mm_set1_epi8(static_cast<char>(0xFF));
  const __m128i bg0 = _mm_unpacklo_epi8(b, g), bg1 = _mm_unpackhi_epi8(b, g);
  const __m128i ra0 = _mm_unpacklo_epi8(r, alpha), ra1 = _mm_unpackhi_epi8(r, alpha);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(bg0, ra0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(bg0, ra0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_unpacklo_epi16(bg1, ra1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 48), _mm_unpackhi_epi16(bg1, ra1));
}
#endif

}  // namespace

void ConvertRowToBgra(const std::uint8_t* ys, const std::uint8_t* us, const std::uint8_t* vs, std::uint32_t first,
                      int xShift, std::uint32_t count, std::uint8_t* out) {
  const cYuvTables& tables = BuildYuvTables();
  std::uint32_t done = 0;
#if defined(__SSE2__)
  // Whole chroma pairs only: an odd first column starts the row on the tables.
  if (xShift == 0 || (first & 1) == 0) {
    const __m128i zero = _mm_setzero_si128();
    for (; done + 16 <= count; done += 16) {
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ys + done));
      const __m128i lumLo = Luminance(_mm_unpacklo_epi8(y, zero)), lumHi = Luminance(_mm_unpackhi_epi8(y, zero));
      __m128i blueLo, blueHi, greenLo, greenHi, redLo, redHi;
      if (xShift == 0) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(us + first + done));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vs + first + done));
        ChromaTerms(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(v, zero), &blueLo, &greenLo, &redLo);
        ChromaTerms(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(v, zero), &blueHi, &greenHi, &redHi);
      } else {
        // Eight chroma samples, each worked out once and given to two texels.
        const std::uint32_t c = (first + done) >> 1;
        const __m128i u = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(us + c));
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(vs + c));
        __m128i blue, green, red;
        ChromaTerms(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(v, zero), &blue, &green, &red);
        blueLo = _mm_unpacklo_epi16(blue, blue), blueHi = _mm_unpackhi_epi16(blue, blue);
        greenLo = _mm_unpacklo_epi16(green, green), greenHi = _mm_unpackhi_epi16(green, green);
        redLo = _mm_unpacklo_epi16(red, red), redHi = _mm_unpackhi_epi16(red, red);
      }
      StoreBgra(lumLo, lumHi, blueLo, blueHi, greenLo, greenHi, redLo, redHi, out + 4 * done);
    }
  }
#endif
  ConvertScalar(tables, ys, us, vs, first, xShift, done, count, out);
}
