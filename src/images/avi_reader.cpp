#include "images/avi_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/byte_order.h"
#include "base/file_io.h"
#include "images/run_length.h"

namespace zephyra::images {
namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kMainHeaderSize = 40;    // the part of "avih" read here
constexpr std::size_t kStreamHeaderSize = 32;  // the part of "strh" read here

// One chunk: its four-character code and where its data lies in the file.
struct Chunk {
  std::string_view id;
  std::size_t at = 0;       // the chunk header
  std::size_t data_at = 0;
  std::size_t size = 0;
  std::size_t End() const { return data_at + size; }
  // The type of a "RIFF" or "LIST" chunk: the first four bytes of its data.
  bool IsList(std::string_view type, std::span<const std::uint8_t> file) const {
    return (id == "LIST" || id == "RIFF") && size >= 4 && FourCc(file, data_at) == type;
  }
  static std::string_view FourCc(std::span<const std::uint8_t> file, std::size_t at) {
    return std::string_view(reinterpret_cast<const char*>(file.data() + at), 4);
  }
};

// A part of the file that holds chunks one after the other.
struct ChunkRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The chunk at `at`, which must lie inside `range` with all its data.
Result<Chunk> ReadChunk(std::span<const std::uint8_t> file, std::size_t at, const ChunkRange& range) {
  if (range.end - at < kChunkHeaderSize) return ErrorAtByte(at, "chunk header cut short");
  Chunk chunk{Chunk::FourCc(file, at), at, at + kChunkHeaderSize, ReadLe32(file, at + 4)};
  if (chunk.size > range.end - chunk.data_at) {
    return ErrorAtByte(at, "chunk \"" + std::string(chunk.id) + "\" of " + std::to_string(chunk.size) +
                               " bytes runs past the end of its list");
  }
  return chunk;
}

// Where the chunk after `chunk` starts: behind its data, padded to an even
// offset, and never beyond the range.
std::size_t NextChunkAt(const Chunk& chunk, const ChunkRange& range) {
  return std::min(range.end, chunk.End() + chunk.size % 2);
}

// The chunks of a list, after its type.
ChunkRange ListContent(const Chunk& list) { return {list.data_at + 4, list.End()}; }

// The first chunk of the range with the id (or, with a type, the first list
// of that type); none when the range has none. Fails when a chunk before it
// is broken.
Result<std::optional<Chunk>> FindChunk(std::span<const std::uint8_t> file, const ChunkRange& range,
                                       std::string_view id, std::string_view list_type = {}) {
  for (std::size_t at = range.begin; at < range.end;) {
    const Result<Chunk> chunk = ReadChunk(file, at, range);
    if (!chunk) return chunk.error();
    if (list_type.empty() ? chunk->id == id : chunk->IsList(list_type, file)) return std::optional<Chunk>(*chunk);
    at = NextChunkAt(*chunk, range);
  }
  return std::optional<Chunk>();
}

// A chunk the clip cannot do without.
Result<Chunk> RequireChunk(std::span<const std::uint8_t> file, const ChunkRange& range, std::string_view id,
                           std::string_view list_type, std::string_view what) {
  const Result<std::optional<Chunk>> found = FindChunk(file, range, id, list_type);
  if (!found) return found.error();
  if (!*found) return ErrorAtByte(range.begin, std::string(what) + " is missing");
  return **found;
}

// The "RIFF" form of type "AVI " at the start of the file.
Result<Chunk> ReadRiffForm(std::span<const std::uint8_t> file) {
  const Result<Chunk> riff = ReadChunk(file, 0, {0, file.size()});
  if (!riff) return riff.error();
  if (!riff->IsList("AVI ", file)) return ErrorAtByte(0, "no RIFF AVI signature");
  return riff;
}

// What the video stream's headers say.
struct StreamInfo {
  int number = 0;                      // its place among the streams: frames are "<nn>db" or "<nn>dc"
  std::uint32_t frame_interval_us = 0;
  Chunk format;                        // its "strf" chunk
};

// The frame interval of the main header, else scale / rate of the stream header.
Result<std::uint32_t> FrameInterval(std::span<const std::uint8_t> file, const Chunk& main, const Chunk& stream) {
  const std::uint32_t main_interval = ReadLe32(file, main.data_at);
  if (main_interval != 0) return main_interval;
  const std::uint64_t scale = ReadLe32(file, stream.data_at + 20);
  const std::uint64_t rate = ReadLe32(file, stream.data_at + 24);
  const std::uint64_t interval = rate == 0 ? 0 : scale * 1000000 / rate;
  if (interval == 0 || interval > 0xFFFFFFFFu) return ErrorAtByte(stream.data_at + 20, "no usable frame rate");
  return static_cast<std::uint32_t>(interval);
}

// The main header and the first stream list whose stream header says "vids".
Result<StreamInfo> ReadStreamHeaders(std::span<const std::uint8_t> file, const ChunkRange& riff) {
  const Result<Chunk> header_list = RequireChunk(file, riff, "LIST", "hdrl", "header list \"hdrl\"");
  if (!header_list) return header_list.error();
  const ChunkRange headers = ListContent(*header_list);
  const Result<Chunk> main = RequireChunk(file, headers, "avih", {}, "main header \"avih\"");
  if (!main) return main.error();
  if (main->size < kMainHeaderSize) return ErrorAtByte(main->at, "main header \"avih\" cut short");

  int number = 0;
  for (std::size_t at = headers.begin; at < headers.end;) {
    const Result<Chunk> chunk = ReadChunk(file, at, headers);
    if (!chunk) return chunk.error();
    at = NextChunkAt(*chunk, headers);
    if (!chunk->IsList("strl", file)) continue;
    const ChunkRange list = ListContent(*chunk);
    const Result<Chunk> stream = RequireChunk(file, list, "strh", {}, "stream header \"strh\"");
    if (!stream) return stream.error();
    if (stream->size < kStreamHeaderSize) return ErrorAtByte(stream->at, "stream header \"strh\" cut short");
    if (Chunk::FourCc(file, stream->data_at) == "vids") {
      const Result<Chunk> format = RequireChunk(file, list, "strf", {}, "stream format \"strf\"");
      if (!format) return format.error();
      const Result<std::uint32_t> interval = FrameInterval(file, *main, *stream);
      if (!interval) return interval.error();
      return StreamInfo{number, *interval, *format};
    }
    ++number;
  }
  return ErrorAtByte(headers.begin, "no video stream");
}

// The frame format: 8 or 24 bits uncompressed or 8 bits run-length coded,
// rows bottom-up, at most kMaxPicturePixels; the colour table of 8-bit frames
// (the colours-used count, or 256) must be in the chunk.
Result<PackedBitmap> ReadFrameFormat(std::span<const std::uint8_t> file, const Chunk& format) {
  if (format.size < kInfoHeaderSize) return ErrorAtByte(format.at, "stream format \"strf\" cut short");
  const std::span<const std::uint8_t> info = file.subspan(format.data_at, format.size);
  PackedBitmap dib;
  BitmapInfoHeader& h = dib.header;
  const std::uint32_t header_size = ReadLe32(info, 0);
  h.width = static_cast<std::int32_t>(ReadLe32(info, 4));
  h.height = static_cast<std::int32_t>(ReadLe32(info, 8));
  h.bit_count = ReadLe16(info, 14);
  h.compression = ReadLe32(info, 16);
  h.colors_used = ReadLe32(info, 32);
  const std::size_t at = format.data_at;
  if (header_size < kInfoHeaderSize || header_size > format.size) {
    return ErrorAtByte(at, "frame header size " + std::to_string(header_size) + " does not fit its chunk");
  }
  const bool plain = h.compression == kCompressionNone && (h.bit_count == 8 || h.bit_count == 24);
  const bool rle8 = h.compression == kCompressionRle8 && h.bit_count == 8;
  if (!plain && !rle8) {
    return ErrorAtByte(at + 14, "frames of " + std::to_string(h.bit_count) + " bits with compression " +
                                    std::to_string(h.compression) + " are not supported");
  }
  if (h.width <= 0 || h.height <= 0) {
    return ErrorAtByte(at + 4, "frame size " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                                   " is not positive (rows must run bottom-up)");
  }
  if (std::uint64_t{static_cast<std::uint32_t>(h.width)} * static_cast<std::uint32_t>(h.height) > kMaxPicturePixels) {
    return ErrorAtByte(at + 4, "frame of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                                   " pixels is larger than " + std::to_string(kMaxPicturePixels) + " pixels");
  }
  if (h.bit_count == 8) {
    const std::uint64_t entries = h.colors_used == 0 ? 256 : h.colors_used;
    if (entries > 256) {
      return ErrorAtByte(at + 32, std::to_string(entries) + " colours, more than 256 for 8-bit frames");
    }
    if (entries * 4 > format.size - header_size) {
      return ErrorAtByte(at + 32, "colour table of " + std::to_string(entries) + " entries cut short");
    }
    for (std::size_t i = 0; i < entries; ++i) {
      const std::size_t e = header_size + i * 4;
      dib.colors.push_back({info[e], info[e + 1], info[e + 2], 0});
    }
    h.colors_used = static_cast<std::uint32_t>(entries);
  }
  h.size = kInfoHeaderSize;
  h.compression = kCompressionNone;  // the packed frames hold plain rows
  h.size_image = static_cast<std::uint32_t>(dib.RowBytes() * static_cast<std::size_t>(h.height));
  return dib;
}

// Whether a chunk id names a frame of the video stream: its two-digit
// number and "db" (plain) or "dc" (compressed).
bool IsFrameChunk(std::string_view id, int stream) {
  const std::string number = std::to_string(100 + stream).substr(1);
  return id.substr(0, 2) == number && (id.substr(2) == "db" || id.substr(2) == "dc");
}

// Calls `visit` for each frame chunk of the video stream in the range, also
// for those inside "rec " lists (one level deep), in file order.
template <typename Visit>
Status ForEachFrameChunk(std::span<const std::uint8_t> file, const ChunkRange& range, int stream, bool in_record,
                         Visit&& visit) {
  for (std::size_t at = range.begin; at < range.end;) {
    const Result<Chunk> chunk = ReadChunk(file, at, range);
    if (!chunk) return chunk.error();
    at = NextChunkAt(*chunk, range);
    if (!in_record && chunk->IsList("rec ", file)) {
      if (Status inner = ForEachFrameChunk(file, ListContent(*chunk), stream, true, visit); !inner) return inner;
    } else if (IsFrameChunk(chunk->id, stream)) {
      if (Status frame = visit(*chunk); !frame) return frame;
    }
  }
  return {};
}

// The number of frames and their pixels must stay within the caps; checked
// before any frame is made.
Status CheckClipCaps(std::size_t frames, const PackedBitmap& format, std::size_t at) {
  if (frames == 0) return ErrorAtByte(at, "no video frames");
  if (frames > kMaxClipFrames) {
    return ErrorAtByte(at, std::to_string(frames) + " frames, more than " + std::to_string(kMaxClipFrames));
  }
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(format.header.width) * static_cast<std::uint64_t>(format.header.height);
  if (frames * pixels > kMaxClipPixels) {
    return ErrorAtByte(at, std::to_string(frames) + " frames of " + std::to_string(pixels) +
                               " pixels, more than " + std::to_string(kMaxClipPixels) + " pixels together");
  }
  return {};
}

// Makes the frames one by one: each starts from the one before, which a
// run-length frame changes only where its codes reach.
class FrameDecoder {
 public:
  FrameDecoder(std::span<const std::uint8_t> file, PackedBitmap format, bool run_length, AviClip& clip)
      : file_(file), frame_(std::move(format)), run_length_(run_length), clip_(clip) {
    frame_.pixels.assign(frame_.header.size_image, 0);
  }

  Status DecodeFrame(const Chunk& chunk) {
    const std::span<const std::uint8_t> data = file_.subspan(chunk.data_at, chunk.size);
    if (data.empty()) return RepeatFrame(chunk);
    if (run_length_) {
      DecodeRunLength(data, frame_);
    } else if (Status plain = CopyPlainFrame(chunk, data); !plain) {
      return plain;
    }
    clip_.frames.push_back(MakeDeviceBitmap(frame_));
    return {};
  }

 private:
  Status CopyPlainFrame(const Chunk& chunk, std::span<const std::uint8_t> data) {
    if (data.size() < frame_.pixels.size()) {
      return ErrorAtByte(chunk.data_at, "frame of " + std::to_string(data.size()) + " bytes cut short: " +
                                            std::to_string(frame_.pixels.size()) + " bytes needed");
    }
    std::copy_n(data.begin(), frame_.pixels.size(), frame_.pixels.begin());
    return {};
  }

  // An empty chunk shows the frame before it once more.
  Status RepeatFrame(const Chunk& chunk) {
    if (clip_.frames.empty()) return ErrorAtByte(chunk.at, "the first frame is empty");
    clip_.frames.push_back(clip_.frames.back());
    return {};
  }

  std::span<const std::uint8_t> file_;
  PackedBitmap frame_;
  bool run_length_;
  AviClip& clip_;
};

Status DecodeMovie(std::span<const std::uint8_t> file, const ChunkRange& riff, const StreamInfo& stream,
                   PackedBitmap format, bool run_length, AviClip& clip) {
  const Result<Chunk> movie = RequireChunk(file, riff, "LIST", "movi", "frame list \"movi\"");
  if (!movie) return movie.error();
  const ChunkRange frames = ListContent(*movie);
  std::size_t count = 0;
  const Status counted = ForEachFrameChunk(file, frames, stream.number, false, [&count](const Chunk&) {
    ++count;
    return Status();
  });
  if (!counted) return counted;
  if (Status caps = CheckClipCaps(count, format, movie->at); !caps) return caps;
  clip.frames.reserve(count);
  FrameDecoder decoder(file, std::move(format), run_length, clip);
  return ForEachFrameChunk(file, frames, stream.number, false,
                           [&decoder](const Chunk& chunk) { return decoder.DecodeFrame(chunk); });
}

}  // namespace

Result<AviClip> DecodeAvi(std::span<const std::uint8_t> bytes) {
  const Result<Chunk> riff = ReadRiffForm(bytes);
  if (!riff) return riff.error();
  const ChunkRange content = ListContent(*riff);
  const Result<StreamInfo> stream = ReadStreamHeaders(bytes, content);
  if (!stream) return stream.error();
  Result<PackedBitmap> format = ReadFrameFormat(bytes, stream->format);
  if (!format) return format.error();
  const bool run_length = ReadLe32(bytes, stream->format.data_at + 16) == kCompressionRle8;

  AviClip clip;
  clip.width = format->header.width;
  clip.height = format->header.height;
  clip.frame_interval_us = stream->frame_interval_us;
  if (Status movie = DecodeMovie(bytes, content, *stream, std::move(*format), run_length, clip); !movie) {
    return movie.error();
  }
  return clip;
}

Result<AviClip> ReadAviFile(std::string_view path) {
  const Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return bytes.error();
  return DecodeAvi(*bytes);
}

}  // namespace zephyra::images
