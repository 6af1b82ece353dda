/*
 * Builds the start clip as a complete AVI file. Each frame is drawn in RGB32 with QPainter, mapped
 * to one shared 256-entry colour table and stored as bottom-up 8-bit rows. StartClip puts the
 * table, the frames and the stream format into an AviStreamData for EncodeAvi. The same table must
 * serve both the stream's colours and every frame's conversion, or the indexes would point at the
 * wrong colours.
 */
#include "tools/phones/start_clip.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QVector>
#include <algorithm>

#include "images/avi_writer.h"

namespace zephyra::phones {
namespace {

// A colour cube of six steps per channel and a ramp of greys: every frame
// uses the same table, so the clip needs no palette changes.
QVector<QRgb> ClipColours() {
  QVector<QRgb> colours;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) colours.push_back(qRgb(r * 51, g * 51, b * 51));
  // The cube gives 216 entries; the 40 greys that fill up to 256 run from 3 to 237 in steps of 6.
  for (int i = 0; colours.size() < 256; ++i) colours.push_back(qRgb(i * 6 + 3, i * 6 + 3, i * 6 + 3));
  return colours;
}

// Frame `n`: radio waves leave a small phone, then the name appears.
QImage DrawFrame(int n) {
  QImage frame(kClipWidth, kClipHeight, QImage::Format_RGB32);
  frame.fill(QColor(0, 0, 51));
  QPainter p(&frame);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF phone(40, 62);
  p.setPen(QPen(QColor(204, 204, 204), 2));
  p.setBrush(QColor(51, 102, 153));
  p.drawRoundedRect(QRectF(phone.x() - 9, phone.y() - 18, 18, 36), 4, 4);
  p.setBrush(QColor(153, 255, 204));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(phone.x() - 6, phone.y() - 13, 12, 9));
  p.setBrush(Qt::NoBrush);
  for (int wave = 0; wave < 4; ++wave) {
    // The four waves start four frames apart, each growing 5 pixels per frame and restarting at
    // radius 14 every 16 frames; wave 1 first appears at frame 4.
    const int age = n - wave * 4;
    if (age < 0) continue;
    const qreal radius = 14 + (age % 16) * 5;
    p.setPen(QPen(QColor(102, 204, 255), 2));
    // Angles are in sixteenths of a degree: each wave is a 50-degree arc from 20 degrees, to the
    // upper right of a point 22 pixels above the phone's centre.
    p.drawArc(QRectF(phone.x() - radius, phone.y() - 22 - radius, 2 * radius, 2 * radius), 20 * 16, 50 * 16);
  }
  // The title stays invisible through frame 8 and then fades in over 16 frames: frame 12 gives
  // level 64, and frame 24 reaches full brightness.
  const int shown = std::clamp((n - 8) * 16, 0, 255);
  QFont font("DejaVu Sans");
  font.setPixelSize(18);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(shown, shown, std::min(255, shown + 51)));
  p.drawText(QRectF(54, 44, 104, 36), Qt::AlignCenter, QStringLiteral("Zephyra"));
  p.end();
  return frame;
}

// The frame's pixels as bottom-up rows of colour indexes, each row padded
// to four bytes.
std::vector<std::uint8_t> FrameRows(const QImage& frame, const QVector<QRgb>& colours) {
  // Threshold dithering maps each pixel to a table entry without spreading error to its
  // neighbours.
  const QImage indexed = frame.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
  const std::size_t row_bytes = images::DibRowBytes(kClipWidth, 8);
  std::vector<std::uint8_t> rows(row_bytes * kClipHeight, 0);
  for (int y = 0; y < kClipHeight; ++y) {
    // DIB rows are stored bottom-up, so output row 0 is the image's last line; padding bytes stay
    // zero.
    const uchar* line = indexed.constScanLine(kClipHeight - 1 - y);
    std::copy(line, line + kClipWidth, rows.begin() + static_cast<std::ptrdiff_t>(row_bytes * y));
  }
  return rows;
}

}  // namespace

std::vector<std::uint8_t> StartClip() {
  const QVector<QRgb> colours = ClipColours();
  images::AviStreamData stream;
  stream.format.width = kClipWidth;
  stream.format.height = kClipHeight;
  stream.format.bit_count = 8;
  stream.format.compression = images::kCompressionNone;
  stream.format.size_image = static_cast<std::uint32_t>(images::DibRowBytes(kClipWidth, 8) * kClipHeight);
  for (QRgb c : colours) {
    // Entries are written as blue, green, red and a zero reserved byte, the order a DIB colour
    // table uses.
    stream.colors.push_back({static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                             static_cast<std::uint8_t>(qRed(c)), 0});
  }
  stream.frame_interval_us = kClipFrameIntervalUs;
  for (int n = 0; n < kClipFrames; ++n) stream.frames.push_back(FrameRows(DrawFrame(n), colours));
  return images::EncodeAvi(stream);
}

}  // namespace zephyra::phones
