#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <array>
#include <new>
#include <utility>

#include "engines/qt/qt_surface.h"

namespace zephyra::engines {
namespace {

// The command line the application is made with: Qt keeps references to the
// count and the strings for its whole life.
struct GuiArguments {
  std::array<char, 8> name{"zephyra"};
  std::array<char, 10> platform_option{"-platform"};
  std::array<char, 10> offscreen{"offscreen"};
  std::array<char*, 4> argv{};
  int argc = 0;

  GuiArguments() {
    argv[argc++] = name.data();
    // A platform the user names (an X display, Wayland) is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      argv[argc++] = platform_option.data();
      argv[argc++] = offscreen.data();
    }
    argv[argc] = nullptr;
  }
};

QtMessageHandler previous_handler = nullptr;

void DropNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if ((type == QtCriticalMsg || type == QtFatalMsg) && previous_handler != nullptr) {
    previous_handler(type, context, message);
  }
}

// An object made in place and never destroyed: it lives until the process
// ends. The application is kept so because Qt tears down its own global
// objects at exit before a static application's destructor would run, and
// that destructor then reaches into them and crashes.
template <typename T>
class NeverDestroyed {
 public:
  template <typename... Args>
  explicit NeverDestroyed(Args&&... args) {
    new (&value_) T(std::forward<Args>(args)...);
  }
  ~NeverDestroyed() {}
  NeverDestroyed(const NeverDestroyed&) = delete;
  NeverDestroyed& operator=(const NeverDestroyed&) = delete;

 private:
  union {
    T value_;
  };
};

}  // namespace

QtNotesDropped::QtNotesDropped() { previous_handler = qInstallMessageHandler(DropNotes); }

QtNotesDropped::~QtNotesDropped() { qInstallMessageHandler(previous_handler); }

void EnsureGuiApplication() {
  static GuiArguments arguments;
  static const bool ready = [] {
    if (QCoreApplication::instance() == nullptr) {
      const QtNotesDropped quiet;
      static NeverDestroyed<QGuiApplication> application(arguments.argc, arguments.argv.data());
    }
    return true;
  }();
  (void)ready;
}

}  // namespace zephyra::engines
