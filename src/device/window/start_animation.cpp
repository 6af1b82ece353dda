/*
 * Shows a clip's frames in a widget sized to its first frame. Open replaces any clip and shows
 * frame 0. Play restarts from frame 0 and lets a repeating timer step one frame per interval; at
 * the last frame the timer stops and that frame stays shown. Close stops the timer and empties the
 * clip.
 */
#include "device/window/start_animation.h"

#include <QPainter>
#include <algorithm>

namespace zephyra::device {

StartAnimation::StartAnimation(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(&frame_timer_, &QTimer::timeout, this, [this] { NextFrame(); });
}

bool StartAnimation::Open(AnimationClip clip) {
  Close();
  // Close has already run, so a rejected clip leaves the widget with no clip.
  if (clip.frames.empty() || clip.frames.front().isNull()) return false;
  clip_ = std::move(clip);
  resize(FrameSize());
  update();
  return true;
}

bool StartAnimation::Play() {
  if (clip_.frames.empty()) return false;
  frame_ = 0;
  // An interval of 0 or below becomes 1 ms.
  frame_timer_.start(std::max(clip_.interval_ms, 1));
  update();
  return true;
}

void StartAnimation::Close() {
  frame_timer_.stop();
  clip_ = {};
  frame_ = 0;
}

QSize StartAnimation::FrameSize() const { return clip_.frames.empty() ? QSize() : clip_.frames.front().size(); }

void StartAnimation::NextFrame() {
  if (frame_ + 1 >= clip_.frames.size()) {
    frame_timer_.stop();  // the last frame stays
    return;
  }
  ++frame_;
  update();
}

void StartAnimation::paintEvent(QPaintEvent*) {
  if (clip_.frames.empty()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, clip_.frames[frame_]);
}

}  // namespace zephyra::device
