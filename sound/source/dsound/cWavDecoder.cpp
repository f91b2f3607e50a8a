#include "sound/source/dsound/cWavDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "basic/source/win32/cLog.h"

static const char kLogSource[] = "..\\..\\sound\\source\\dsound\\cWavDecoder.cpp";

namespace {

// One chunk header as the walk meets it.
struct cRiffChunk {
  char id[4] = {};
  std::uint32_t size = 0;
  char form[4] = {};             // meaningful for "RIFF"
  std::int32_t dataStart = 0;    // window position of the chunk's content
  std::uint32_t zero = 0;
};

bool ReadChunkHeader(cSoundFile& file, cRiffChunk& chunk) {
  std::uint8_t header[8];
  if (file.Read(header, 8) != 8) return false;
  std::memcpy(chunk.id, header, 4);
  chunk.size = header[4] | (header[5] << 8) | (header[6] << 16) | (std::uint32_t(header[7]) << 24);
  chunk.dataStart = file.GetPosition();
  return true;
}

// Walks the chunks from the file's position up to the end of the window; on success
// the file stands at the found chunk's content.
bool FindChunk(cSoundFile& file, const char* id, cRiffChunk& chunk) {
  while (file.GetPosition() < file.GetSize()) {
    if (!ReadChunkHeader(file, chunk)) return false;
    if (std::memcmp(chunk.id, id, 4) == 0) return true;
    // RIFF pads odd chunks to an even size.
    std::int64_t skip = static_cast<std::int64_t>(chunk.size) + (chunk.size & 1);
    file.Seek(chunk.dataStart + skip, 0);
  }
  return false;
}

// A chunk id or form as a message shows it: bytes that are not printable as \xNN.
std::string Printable(const char (&id)[4]) {
  std::string text;
  for (char c : id) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Dword(const std::uint8_t* p) { return Word(p) | (std::uint32_t(Word(p + 2)) << 16); }

}  // namespace

bool cWavDecoder::ReadHeader(cSoundFile& file, cSoundFormat& format, std::int32_t* dataStart,
                             std::uint32_t* dataLength, std::string* refusal, std::string* note) {
  auto refuse = [refusal](const std::string& why) {
    if (refusal) *refusal = why;
    return false;
  };
  cRiffChunk riff;
  if (!ReadChunkHeader(file, riff) || std::memcmp(riff.id, "RIFF", 4) != 0) return false;
  if (file.Read(riff.form, 4) != 4) return refuse("it is a RIFF file cut off before its form");
  if (std::memcmp(riff.form, "WAVE", 4) != 0)
    return refuse("it is a RIFF file of the form \"" + Printable(riff.form) + "\", not \"WAVE\"");
  std::int32_t children = file.GetPosition();

  cRiffChunk fmt;
  if (!FindChunk(file, "fmt ", fmt)) return refuse("it has no \"fmt \" chunk");
  if (fmt.size < 16) return refuse("its \"fmt \" chunk is " + std::to_string(fmt.size) + " bytes, less than 16");
  std::uint8_t raw[16];
  if (file.Read(raw, 16) != 16) return refuse("its \"fmt \" chunk is cut off by the end of the file");
  format.formatTag = Word(raw);
  format.channels = Word(raw + 2);
  format.samplesPerSec = Dword(raw + 4);
  format.avgBytesPerSec = Dword(raw + 8);
  format.blockAlign = Word(raw + 12);
  format.bitsPerSample = Word(raw + 14);
  format.extension.clear();
  if (format.formatTag != 1) {
    std::uint8_t length[2];
    if (file.Read(length, 2) != 2) return refuse("its \"fmt \" chunk is cut off by the end of the file");
    format.extension.assign(Word(length), 0);
    if (!format.extension.empty()) file.Read(format.extension.data(), static_cast<std::uint32_t>(format.extension.size()));
  }
  format.size = static_cast<std::uint16_t>(18 + format.extension.size());

  file.Seek(children, 0);
  cRiffChunk data;
  if (!FindChunk(file, "data", data)) return refuse("it has no \"data\" chunk");
  *dataStart = data.dataStart;
  // A data chunk that claims more than the file holds ends where the file ends, so a
  // one-shot read still reaches the end.
  const auto held = static_cast<std::uint32_t>(file.GetSize() - data.dataStart);
  *dataLength = std::min<std::uint32_t>(data.size, held);
  // A part frame at the end is no sample: the data end at the last whole frame, so a
  // one-shot read reaches the end and a loop stays on frame boundaries.
  if (format.blockAlign > 0) *dataLength -= *dataLength % format.blockAlign;
  if (note) {
    if (data.size == 0)
      *note = "is not played: its data chunk is empty";
    else if (held == 0)
      *note = "is not played: its data chunk claims " + std::to_string(data.size) + " bytes, the file ends before them";
    else if (*dataLength == 0)
      *note = "is not played: its data chunk holds " + std::to_string(std::min(data.size, held)) +
              " bytes, less than one frame of " + std::to_string(format.blockAlign);
    else if (data.size > held)
      *note = "is cut short: its data chunk claims " + std::to_string(data.size) + " bytes, the file holds " +
              std::to_string(held) + "; those play";
  }
  return true;
}

cSoundDecoder* cWavDecoder::Create(cSoundFile& file, std::string* refusal) {
  std::int32_t start = file.GetPosition();
  cSoundFormat format;
  std::int32_t dataStart = 0;
  std::uint32_t dataLength = 0;
  // A file without PCM data cannot play; it is refused here rather than at every read.
  if (!ReadHeader(file, format, &dataStart, &dataLength, refusal, nullptr)) return nullptr;
  file.Seek(start, 0);
  auto* decoder = new cWavDecoder(file);
  cSoundFile& own = decoder->mFile;
  ReadHeader(own, decoder->mFormat, &decoder->mDataStart, &decoder->mDataLength, nullptr, &decoder->mNote);
  own.CutSize(static_cast<std::int32_t>(decoder->mDataStart + decoder->mDataLength));
  return decoder;
}

float cWavDecoder::GetDuration() {
  float perSecond = static_cast<float>(mFormat.blockAlign) * static_cast<float>(mFormat.samplesPerSec);
  return perSecond > 0 ? static_cast<float>(mDataLength) / perSecond : 0.0f;
}

std::uint32_t cWavDecoder::Read(cSoundCursor& cursor, void* destination, std::uint32_t bytes) {
  auto* out = static_cast<std::uint8_t*>(destination);
  std::int32_t dataEnd = mFile.GetSize();
  mFile.Seek(static_cast<std::int64_t>(mDataStart) + static_cast<std::int64_t>(std::min<std::uint64_t>(cursor.position, mDataLength)), 0);
  std::uint32_t written = 0;
  bool fromStart = false;  // nothing read since the last rewind
  bool broken = false;
  while (written < bytes) {
    std::uint32_t got = mFile.Read(out + written, bytes - written);
    written += got;
    if (got > 0) fromStart = false;
    if (written == bytes) break;
    if (mFile.GetPosition() < dataEnd || (cursor.loop && fromStart)) {
      // The stream gives less than its window promised, or the data are empty: the
      // voice ends here instead of asking again for ever.
      broken = true;
      break;
    }
    if (!cursor.loop) break;
    Rewind(cursor);
    mFile.Seek(mDataStart, 0);
    fromStart = true;
  }
  cursor.position = static_cast<std::uint64_t>(mFile.GetPosition() - mDataStart);
  cursor.end = (!cursor.loop && mFile.GetPosition() >= dataEnd) || broken;
  if (broken) LOG(kLogError, "cWavDecoder::Read: no sound data left in the stream, the voice ends\n");
  return written;
}
