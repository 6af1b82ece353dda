/*
 * Tests DecodeAvi on clips that EncodeAvi writes, some of them changed byte by byte after
 * encoding. PlainClip and WithFrames build the stream data. Find locates a chunk's four-character
 * code in the encoded bytes, and Put32 or a single-byte write then changes a header field at an
 * offset from it. The valid clips check the decoded size, interval and pixels through At(x, y),
 * which returns colours as 0xRRGGBB. The table of broken clips expects each one to be refused with
 * a reason that contains the listed text.
 */
#include "images/avi_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "images/avi_writer.h"

namespace zephyra::images {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A clip of `frames` frames of 8 bits, 5 x 3 pixels, with four colours;
// frame n has every pixel at index n % 4.
AviStreamData PlainClip(int frames) {
  // Rows of 5 one-byte pixels are padded to 8 bytes, so each frame holds 8 * 3 = 24 bytes. Colour
  // entries are stored blue, green, red, zero: entry 1 {0, 0, 255, 0} reads back as 0xFF0000.
  AviStreamData clip;
  clip.format.width = 5;
  clip.format.height = 3;
  clip.format.bit_count = 8;
  clip.colors = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  // An interval of 125000 microseconds means 8 frames a second.
  clip.frame_interval_us = 125000;
  for (int n = 0; n < frames; ++n) {
    Bytes rows(8 * 3, static_cast<std::uint8_t>(n % 4));
    clip.frames.push_back(rows);
  }
  return clip;
}

// Returns the offset of the first occurrence of `code`. When `code` is absent, the EXPECT names it
// and the offset equals the file size.
std::size_t Find(const Bytes& file, std::string_view code) {
  const auto it = std::search(file.begin(), file.end(), code.begin(), code.end());
  EXPECT_NE(it, file.end()) << code;
  return static_cast<std::size_t>(it - file.begin());
}

// Writes the value least significant byte first, as the file's 32-bit fields are stored.
void Put32(Bytes& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets inside the frame header of "strf".
std::size_t FormatField(const Bytes& file, std::size_t field) { return Find(file, "strf") + 8 + field; }

TEST(AviReaderTest, ReadsPlainFramesWithTheirColoursAndInterval) {
  const Result<AviClip> clip = DecodeAvi(EncodeAvi(PlainClip(3)));
  ASSERT_TRUE(clip) << clip.reason();
  EXPECT_EQ(clip->width, 5);
  EXPECT_EQ(clip->height, 3);
  EXPECT_EQ(clip->frame_interval_us, 125000u);
  ASSERT_EQ(clip->frames.size(), 3u);
  EXPECT_EQ(clip->frames[0].At(4, 2), 0x000000u);
  EXPECT_EQ(clip->frames[1].At(0, 0), 0xFF0000u);
  EXPECT_EQ(clip->frames[2].At(2, 1), 0x00FF00u);
}

TEST(AviReaderTest, ReadsTwentyFourBitFramesBottomUp) {
  AviStreamData data;
  data.format.width = 2;
  data.format.height = 2;
  data.format.bit_count = 24;
  // Bottom row: blue, green; top row: red, white (each row padded to 8 bytes).
  data.frames.push_back({255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0});
  const Result<AviClip> clip = DecodeAvi(EncodeAvi(data));
  ASSERT_TRUE(clip) << clip.reason();
  // With rows stored bottom-up, the first 8 bytes are row y = 1. Their first pixel, bytes 255, 0,
  // 0 in blue, green, red order, reads 0x0000FF.
  EXPECT_EQ(clip->frames[0].At(0, 1), 0x0000FFu);
  EXPECT_EQ(clip->frames[0].At(1, 1), 0x00FF00u);
  EXPECT_EQ(clip->frames[0].At(0, 0), 0xFF0000u);
  EXPECT_EQ(clip->frames[0].At(1, 0), 0xFFFFFFu);
}

// A run-length frame changes only the pixels its codes reach; the rest stays
// as the frame before left it. An empty chunk repeats the frame before.
TEST(AviReaderTest, RunLengthFramesBuildOnTheFrameBefore) {
  AviStreamData data = PlainClip(0);
  data.format.compression = kCompressionRle8;
  // RLE8 pairs: (5, 1) paints five pixels of index 1, (0, 0) ends a row, and the final (0, 1) ends
  // the frame.
  data.frames.push_back({5, 1, 0, 0, 5, 1, 0, 0, 5, 1, 0, 1});  // every pixel colour 1
  // (0, 2, 1, 1) moves one column right and one row up from the bottom row. (2, 3) then paints two
  // pixels of index 3, which is red 255 and reads 0x0000FF.
  data.frames.push_back({0, 2, 1, 1, 2, 3, 0, 1});               // move to (1, 1), two pixels of colour 3
  data.frames.push_back({});
  const Result<AviClip> clip = DecodeAvi(EncodeAvi(data));
  ASSERT_TRUE(clip) << clip.reason();
  ASSERT_EQ(clip->frames.size(), 3u);
  const DeviceBitmap& second = clip->frames[1];
  EXPECT_EQ(second.At(0, 1), 0xFF0000u);  // row 1 from the top is the middle row
  EXPECT_EQ(second.At(1, 1), 0x0000FFu);
  EXPECT_EQ(second.At(2, 1), 0x0000FFu);
  EXPECT_EQ(second.At(3, 1), 0xFF0000u);
  EXPECT_EQ(second.At(4, 0), 0xFF0000u);
  // The empty third chunk must leave the second frame's pixels unchanged.
  EXPECT_EQ(clip->frames[2].pixels, second.pixels);
}

TEST(AviReaderTest, TakesTheFrameIntervalOfTheStreamWhenTheMainHeaderHasNone) {
  Bytes file = EncodeAvi(PlainClip(1));
  // Offset 8 past "avih" is the main header's first field, the frame interval; zeroing it makes
  // the reader use the stream header's scale and rate.
  Put32(file, Find(file, "avih") + 8, 0);
  const std::size_t stream = Find(file, "strh") + 8;
  Put32(file, stream + 20, 1);   // scale
  Put32(file, stream + 24, 15);  // rate: 15 frames a second
  const Result<AviClip> clip = DecodeAvi(file);
  ASSERT_TRUE(clip) << clip.reason();
  // 1000000 * 1 / 15 = 66666.67, which truncates to 66666.
  EXPECT_EQ(clip->frame_interval_us, 66666u);
}

// `make` builds the bytes when the case runs. `reason` only has to appear somewhere inside the
// reader's reason.
struct BrokenClip {
  const char* name;
  std::function<Bytes()> make;
  const char* reason;
};

// Takes the stream data by value and edits only the encoded bytes, so one PlainClip can be broken
// in different ways.
Bytes Patched(AviStreamData data, const std::function<void(Bytes&)>& patch) {
  Bytes file = EncodeAvi(data);
  patch(file);
  return file;
}

// Each frame chunk is {0, 1}, the RLE8 end-of-frame code. That makes every frame two bytes long
// while it still decodes to size * size pixels.
Bytes WithFrames(std::size_t count, std::int32_t size, std::uint32_t compression) {
  AviStreamData data = PlainClip(0);
  data.format.width = size;
  data.format.height = size;
  data.format.compression = compression;
  data.frames.assign(count, Bytes{0, 1});
  return EncodeAvi(data);
}

TEST(AviReaderTest, RefusesBrokenClipsWithTheirReason) {
  // The FormatField offsets 4, 8, 14, 16 and 32 follow the bitmap info header layout: width,
  // height, bit count, compression and colours used. Writing 'x' into a four-character code hides
  // that chunk from the reader.
  const std::vector<BrokenClip> cases = {
      {"empty file", [] { return Bytes(); }, "chunk header cut short (at byte 0)"},
      {"a wave file", [] { return Patched(PlainClip(1), [](Bytes& f) { std::copy_n("WAVE", 4, f.begin() + 8); }); },
       "no RIFF AVI signature"},
      {"cut short", [] { Bytes f = EncodeAvi(PlainClip(2)); f.resize(f.size() - 40); return f; },
       "runs past the end of its list"},
      {"chunk larger than its list",
       [] { return Patched(PlainClip(1), [](Bytes& f) { Put32(f, Find(f, "avih") + 4, 4000); }); },
       "chunk \"avih\" of 4000 bytes runs past the end of its list"},
      {"no header list", [] { return Patched(PlainClip(1), [](Bytes& f) { f[Find(f, "hdrl") + 3] = 'x'; }); },
       "header list \"hdrl\" is missing"},
      {"no main header", [] { return Patched(PlainClip(1), [](Bytes& f) { f[Find(f, "avih")] = 'x'; }); },
       "main header \"avih\" is missing"},
      {"an audio stream only",
       [] { return Patched(PlainClip(1), [](Bytes& f) { std::copy_n("auds", 4, f.begin() + static_cast<long>(Find(f, "vids"))); }); },
       "no video stream"},
      {"no stream format", [] { return Patched(PlainClip(1), [](Bytes& f) { f[Find(f, "strf")] = 'x'; }); },
       "stream format \"strf\" is missing"},
      {"no frame rate",
       [] {
         return Patched(PlainClip(1), [](Bytes& f) {
           // Both the main header's interval and the stream's rate are zeroed, so neither source
           // gives a frame rate.
           Put32(f, Find(f, "avih") + 8, 0);
           Put32(f, Find(f, "strh") + 8 + 24, 0);
         });
       },
       "no usable frame rate"},
      {"16-bit frames", [] { return Patched(PlainClip(1), [](Bytes& f) { f[FormatField(f, 14)] = 16; }); },
       "frames of 16 bits with compression 0 are not supported"},
      {"run-length frames of 24 bits",
       [] {
         return Patched(PlainClip(1), [](Bytes& f) {
           // 24 bits is a supported depth on its own; only its pairing with RLE8 compression is
           // refused.
           f[FormatField(f, 14)] = 24;
           Put32(f, FormatField(f, 16), kCompressionRle8);
         });
       },
       "frames of 24 bits with compression 1 are not supported"},
      {"width 0", [] { return Patched(PlainClip(1), [](Bytes& f) { Put32(f, FormatField(f, 4), 0); }); },
       "frame size 0 x 3 is not positive"},
      {"rows top-down",
       [] { return Patched(PlainClip(1), [](Bytes& f) { Put32(f, FormatField(f, 8), static_cast<std::uint32_t>(-3)); }); },
       "frame size 5 x -3 is not positive"},
      {"a huge frame", [] { return Patched(PlainClip(1), [](Bytes& f) { Put32(f, FormatField(f, 4), 1u << 23); }); },
       "frame of 8388608 x 3 pixels is larger than"},
      {"colour table cut short", [] { return Patched(PlainClip(1), [](Bytes& f) { Put32(f, FormatField(f, 32), 200); }); },
       "colour table of 200 entries cut short"},
      {"more colours than 8 bits hold",
       [] { return Patched(PlainClip(1), [](Bytes& f) { Put32(f, FormatField(f, 32), 300); }); },
       "300 colours, more than 256 for 8-bit frames"},
      {"plain frame cut short",
       [] {
         AviStreamData data = PlainClip(1);
         // Ten bytes against the 24 that a 5 x 3 frame of 8 bits needs.
         data.frames[0].resize(10);
         return EncodeAvi(data);
       },
       "frame of 10 bytes cut short: 24 bytes needed"},
      {"no frames", [] { return EncodeAvi(PlainClip(0)); }, "no video frames"},
      {"no frame list", [] { return Patched(PlainClip(1), [](Bytes& f) { f[Find(f, "movi")] = 'x'; }); },
       "frame list \"movi\" is missing"},
      {"an empty first frame",
       [] {
         AviStreamData data = PlainClip(1);
         // Unlike the empty third chunk above, an empty first frame has no frame before it to
         // repeat.
         data.frames[0].clear();
         return EncodeAvi(data);
       },
       "the first frame is empty"},
      {"too many frames", [] { return WithFrames(kMaxClipFrames + 1, 1, kCompressionRle8); },
       "1001 frames, more than 1000"},
      // Tiny run-length frames that would each make a picture of 4 million pixels.
      {"too many pixels", [] { return WithFrames(5, 2048, kCompressionRle8); },
       "5 frames of 4194304 pixels, more than 16777216 pixels together"},
  };
  // For "too many pixels", the numbers come from 2048 * 2048 = 4194304 pixels a frame, and five
  // frames make 20971520, above 16777216.
  for (const BrokenClip& c : cases) {
    const Result<AviClip> clip = DecodeAvi(c.make());
    // ASSERT stops at the first clip that decodes, so later cases are not run against a broken
    // expectation.
    ASSERT_FALSE(clip) << c.name;
    EXPECT_NE(clip.reason().find(c.reason), std::string::npos) << c.name << ": " << clip.reason();
  }
}

}  // namespace
}  // namespace zephyra::images
