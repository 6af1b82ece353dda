/*
 * Writes a one-video-stream RIFF AVI into one byte buffer: the header list with the main header,
 * stream header and frame format, then the "movi" list of frame chunks, then an "idx1" index.
 * RiffOut appends little-endian values and leaves each chunk's size as a placeholder until End
 * patches it, so every Begin or BeginList needs a matching End, with inner chunks ended before
 * their enclosing list. The frame offsets gathered while the "movi" list is written feed the
 * index, which EncodeAvi writes afterwards.
 */
#include "images/avi_writer.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zephyra::images {
namespace {

// The main header flag saying an "idx1" index follows; the writer always writes one.
constexpr std::uint32_t kHasIndex = 0x10;
// The index entry flag marking each frame as a key frame.
constexpr std::uint32_t kKeyFrame = 0x10;

class RiffOut {
 public:
  void FourCc(std::string_view code) { bytes_.insert(bytes_.end(), code.begin(), code.end()); }
  void U16(unsigned v) {
    bytes_.push_back(static_cast<std::uint8_t>(v));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Bytes(const std::vector<std::uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

  // Starts a chunk (or a list or the RIFF form, with its type); returns the
  // place of its size, which End fills in.
  std::size_t Begin(std::string_view id) {
    FourCc(id);
    const std::size_t at = bytes_.size();
    U32(0);
    return at;
  }
  std::size_t BeginList(std::string_view id, std::string_view type) {
    const std::size_t at = Begin(id);
    FourCc(type);
    return at;
  }
  // The size counts the bytes after the four-byte size field, without the pad byte. An odd size
  // gets one zero byte so the next chunk starts on an even offset. Because an inner chunk's End
  // runs before its list's End, that pad byte is counted in the list's size.
  void End(std::size_t size_at) {
    const auto size = static_cast<std::uint32_t>(bytes_.size() - size_at - 4);
    for (int i = 0; i < 4; ++i) bytes_[size_at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    if (size % 2 != 0) bytes_.push_back(0);
  }
  std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

std::uint32_t LargestFrame(const AviStreamData& stream) {
  std::size_t largest = 0;
  for (const auto& frame : stream.frames) largest = std::max(largest, frame.size());
  return static_cast<std::uint32_t>(largest);
}

void MainHeader(RiffOut& out, const AviStreamData& stream) {
  const std::size_t at = out.Begin("avih");
  const auto frames = static_cast<std::uint32_t>(stream.frames.size());
  out.U32(stream.frame_interval_us);
  // Bytes per second: the largest frame times whole frames per second. For example, an interval of
  // 100000 us gives 10 frames per second, and with a largest frame of 500 bytes the value is 5000.
  out.U32(stream.frame_interval_us == 0 ? 0 : LargestFrame(stream) * (1000000 / stream.frame_interval_us));
  out.U32(0);
  out.U32(kHasIndex);
  out.U32(frames);
  out.U32(0);
  // One stream.
  out.U32(1);
  out.U32(LargestFrame(stream));
  out.U32(static_cast<std::uint32_t>(stream.format.width));
  out.U32(static_cast<std::uint32_t>(stream.format.height));
  for (int i = 0; i < 4; ++i) out.U32(0);
  out.End(at);
}

void StreamHeader(RiffOut& out, const AviStreamData& stream) {
  const std::size_t at = out.Begin("strh");
  out.FourCc("vids");
  // Then the flags, the priority and language words, and the initial frames, all zero.
  out.U32(0);  // no codec named: the format says it
  out.U32(0);
  out.U16(0);
  out.U16(0);
  out.U32(0);
  out.U32(stream.frame_interval_us);  // scale / rate = seconds per frame
  out.U32(1000000);
  out.U32(0);
  out.U32(static_cast<std::uint32_t>(stream.frames.size()));
  out.U32(LargestFrame(stream));
  // A quality of all ones, followed by a sample size of 0 and a frame rectangle running from 0,0
  // to the width and height.
  out.U32(0xFFFFFFFF);
  out.U32(0);
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<unsigned>(stream.format.width));
  out.U16(static_cast<unsigned>(stream.format.height));
  out.End(at);
}

void StreamFormat(RiffOut& out, const AviStreamData& stream) {
  const std::size_t at = out.Begin("strf");
  const BitmapInfoHeader& h = stream.format;
  out.U32(kInfoHeaderSize);
  out.U32(static_cast<std::uint32_t>(h.width));
  out.U32(static_cast<std::uint32_t>(h.height));
  out.U16(1);
  out.U16(h.bit_count);
  out.U32(h.compression);
  out.U32(h.size_image);
  out.U32(0);
  out.U32(0);
  out.U32(static_cast<std::uint32_t>(stream.colors.size()));
  out.U32(0);
  for (const RgbQuad& c : stream.colors) {
    // Each entry is written as the bytes blue, green, red, 0.
    out.U16(static_cast<unsigned>(c.blue | c.green << 8));
    out.U16(c.red);
  }
  out.End(at);
}

}  // namespace

std::vector<std::uint8_t> EncodeAvi(const AviStreamData& stream) {
  RiffOut out;
  const std::size_t riff = out.BeginList("RIFF", "AVI ");
  const std::size_t header_list = out.BeginList("LIST", "hdrl");
  MainHeader(out, stream);
  const std::size_t stream_list = out.BeginList("LIST", "strl");
  StreamHeader(out, stream);
  StreamFormat(out, stream);
  out.End(stream_list);
  out.End(header_list);

  // The prefix "00" is the number of the only stream; "db" marks plain rows and "dc" compressed
  // ones.
  const std::string_view frame_id = stream.format.compression == kCompressionNone ? "00db" : "00dc";
  const std::size_t movi = out.BeginList("LIST", "movi");
  const std::size_t movi_type_at = movi + 4;
  std::vector<std::uint32_t> offsets;
  for (const auto& frame : stream.frames) {
    // Index offsets count from the "movi" type code, so the first frame, which follows the type
    // right away, gets offset 4.
    offsets.push_back(static_cast<std::uint32_t>(out.size() - movi_type_at));
    const std::size_t chunk = out.Begin(frame_id);
    out.Bytes(frame);
    out.End(chunk);
  }
  out.End(movi);

  const std::size_t index = out.Begin("idx1");
  for (std::size_t i = 0; i < stream.frames.size(); ++i) {
    out.FourCc(frame_id);
    out.U32(kKeyFrame);
    out.U32(offsets[i]);
    out.U32(static_cast<std::uint32_t>(stream.frames[i].size()));
  }
  out.End(index);
  out.End(riff);
  return out.Take();
}

}  // namespace zephyra::images
