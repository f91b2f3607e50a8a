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
// (k x d) >> 8 for d in -128..255 with k = 256 m + r: m d + ((r d) >> 8), which is the
// same arithmetic shift of the whole product but never leaves 16 bits.
inline __m128i Term(__m128i d, int whole, int rest) {
  __m128i part = _mm_srai_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(static_cast<short>(rest))), 8);
  if (whole == 1) return _mm_add_epi16(d, part);
  if (whole == 2) return _mm_add_epi16(_mm_add_epi16(d, d), part);
  return part;
}

// Eight texels: luma, blue and red chroma as 16-bit lanes; the clamp is the saturating pack.
inline void Eight(__m128i y, __m128i u, __m128i v, __m128i* b, __m128i* g, __m128i* r) {
  // Each table entry is (k (i - c)) >> 8, its offset being k c.
  const __m128i luminance = Term(_mm_sub_epi16(y, _mm_set1_epi16(16)), 1, 42);  // 298
  const __m128i du = _mm_sub_epi16(u, _mm_set1_epi16(128)), dv = _mm_sub_epi16(v, _mm_set1_epi16(128));
  *b = _mm_add_epi16(luminance, Term(du, 2, 4));                              // 516
  *g = _mm_sub_epi16(_mm_sub_epi16(luminance, Term(du, 0, 100)), Term(dv, 0, 208));
  *r = _mm_add_epi16(luminance, Term(dv, 1, 153));                            // 409
}

void StoreBgra(__m128i b, __m128i g, __m128i r, std::uint8_t* out) {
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
      __m128i u, v;
      if (xShift == 0) {
        u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(us + first + done));
        v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vs + first + done));
      } else {
        const std::uint32_t c = (first + done) >> 1;
        const __m128i u8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(us + c));
        const __m128i v8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(vs + c));
        u = _mm_unpacklo_epi8(u8, u8);
        v = _mm_unpacklo_epi8(v8, v8);
      }
      __m128i b0, g0, r0, b1, g1, r1;
      Eight(_mm_unpacklo_epi8(y, zero), _mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(v, zero), &b0, &g0, &r0);
      Eight(_mm_unpackhi_epi8(y, zero), _mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(v, zero), &b1, &g1, &r1);
      StoreBgra(_mm_packus_epi16(b0, b1), _mm_packus_epi16(g0, g1), _mm_packus_epi16(r0, r1), out + 4 * done);
    }
  }
#endif
  ConvertScalar(tables, ys, us, vs, first, xShift, done, count, out);
}
