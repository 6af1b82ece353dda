// The start animation shown before the skin: a clip of frames, waiting on
// its first frame until it is played once from the first to the last.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zephyra::device {

struct AnimationClip {
  std::vector<QImage> frames;
  int interval_ms = 100;  // time between two frames
};

// Opens a clip file; none when the file cannot be opened or its frames
// cannot be shown.
using AnimationLoader = std::function<std::optional<AnimationClip>(const std::string& path)>;

class StartAnimation : public QWidget {
 public:
  explicit StartAnimation(QWidget* parent = nullptr);

  // Takes the clip and shows its first frame; false for a clip without frames.
  bool Open(AnimationClip clip);
  // Plays the frames once; false when there is nothing to play.
  bool Play();
  // Stops playing and drops the clip.
  void Close();
  QSize FrameSize() const;
  bool playing() const { return frame_timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void NextFrame();

  AnimationClip clip_;
  std::size_t frame_ = 0;
  QTimer frame_timer_;
};

}  // namespace zephyra::device
