// zephyra-phone: a simulated phone on the desktop. Opens a phone definition
// (the default phone unless one is named) and a deck or location (the
// phone's start deck unless one is named) and shows the phone; with --shot
// it writes a picture of the whole phone after the --keys, without a window.
#include <QAction>
#include <QApplication>
#include <QString>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/path_service.h"
#include "base/program_folder.h"
#include "base/settings_store.h"
#include "device/definition_loader.h"
#include "device/window/avi_animation.h"
#include "device/window/device_view.h"
#include "device/window/key_message.h"
#include "device/window/key_sounds.h"
#include "device/window/skin_window.h"
#include "engines/qt/qt_surface.h"
#include "common/command_dispatch.h"
#include "phone_options.h"
#include "wml/http/location_fetch.h"
#include "wml/environment/environment_services.h"

namespace zephyra::phone {
namespace {

using cli::kExitFailed;
using cli::kExitOk;
using cli::kExitUsage;

// A deck named on the command line, made absolute so that the decks and
// pictures beside it are found; a location with a scheme stays as it is.
std::string GivenLocation(const std::string& location) {
  if (location.find("://") != std::string::npos) return location;
  return AbsolutePath(location);
}

// The definition's start deck: a location with a scheme as it is, a path
// (Windows-style, as definitions write it) under the program folder unless
// it is absolute.
std::string StartLocation(const std::string& start, const std::string& program_folder) {
  if (start.find("://") != std::string::npos) return start;
  if (start.starts_with('/') || start.starts_with('\\')) return ResolvePath(start);
  return ResolvePath(program_folder + "/" + start);
}

// The edit mode's commands, on the phone's context menu.
void AddEditCommands(device::DeviceView& view) {
  view.setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* edit = new QAction(QStringLiteral("Tasten bearbeiten"), &view);
  edit->setCheckable(true);
  QObject::connect(edit, &QAction::triggered, &view, [&view, edit] { edit->setChecked(view.SetEditMode(!view.edit_mode())); });
  auto* remove = new QAction(QStringLiteral("Taste löschen"), &view);
  QObject::connect(remove, &QAction::triggered, &view, [&view] { view.DeleteSelectedButton(); });
  view.addAction(edit);
  view.addAction(remove);
}

// The application; a picture needs no screen, nor Qt's notes about the
// machine while the application starts.
std::unique_ptr<QApplication> MakeApplication(bool shot, int& argc, char** argv) {
  if (!shot) return std::make_unique<QApplication>(argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const engines::QtNotesDropped quiet;
  return std::make_unique<QApplication>(argc, argv);
}

int Run(const PhoneOptions& options, int& argc, char** argv) {
  const auto application = MakeApplication(options.shot.has_value(), argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Zephyra"));
  const std::string folder = ProgramFolder();

  const std::string phone_file =
      options.phone ? *options.phone
                    : device::DefaultPhoneFile(SettingsStore::ForRoot(SettingsRoot::kCurrentUser), folder);
  device::PhoneDefinition definition;
  std::string start;
  device::DefinitionLoadOptions load;
  load.program_folder = folder;
  load.start_pages = [&start](const std::string& phone, const std::string&) { start = phone; };
  if (const Status loaded = device::LoadDefinition(definition, ResolvePath(phone_file), load); !loaded) {
    std::fprintf(stderr, "zephyra-phone: cannot load the phone %s: %s\n", phone_file.c_str(), loaded.reason().c_str());
    return kExitFailed;
  }

  EnvironmentServices env;
  wml::PhoneContentSource source(env);
  engines::VirtualEntryClock clock;
  device::WaveKeySounds sounds(folder + "/sounds");
  device::DeviceView view(env, source);
  view.SetAnimationLoader(device::LoadAviAnimation);
  if (options.shot) {
    view.SkipAnimation(true);
    view.SetEntryClock(clock);
    if (options.fixed_metrics) view.skin().display().SetMetrics(engines::MetricsMode::kFixed);
  } else {
    view.SetKeySounds(&sounds);
  }
  view.LoadDefinition(definition, folder);
  view.LoadLocation(options.location ? GivenLocation(*options.location) : StartLocation(start, folder));
  engines::RunKeyScript(options.keys, [&view](std::string_view key) { view.skin().SendEvent(key, true); }, clock);

  if (options.shot) {
    const QImage shot = view.Shot();
    if (shot.isNull()) {
      std::fprintf(stderr, "zephyra-phone: the phone %s has no skin to show: %s\n", phone_file.c_str(),
                   view.skin_reason().c_str());
      return kExitFailed;
    }
    if (const Status saved = engines::SavePngFile(shot, *options.shot); !saved) {
      std::fprintf(stderr, "zephyra-phone: cannot write %s: %s\n", options.shot->c_str(), saved.reason().c_str());
      return kExitFailed;
    }
    return kExitOk;
  }

  device::KeyMessageServer keys([&view](long long index) { view.PressKeyByIndex(index); });
  QString why;
  if (!keys.Listen(QString::fromUtf8(device::kKeyMessageName.data(), device::kKeyMessageName.size()), &why))
    std::fprintf(stderr, "zephyra-phone: the key message is not offered: %s\n", why.toLocal8Bit().constData());
  AddEditCommands(view);
  view.setWindowTitle(QString::fromStdString(Cp1252ToUtf8(definition.name.value_or("Zephyra"))));
  const QSize skin = view.skin().SkinSize();
  view.resize(skin.isEmpty() ? QSize(240, 480) : skin + QSize(2 * view.frameWidth(), 2 * view.frameWidth()));
  view.show();
  return application->exec();
}

}  // namespace
}  // namespace zephyra::phone

int main(int argc, char** argv) {
  using namespace zephyra::phone;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto options = ParsePhoneOptions(args);
  if (!options) return kExitUsage;
  if (options->help) {
    std::fputs(kPhoneUsage, stdout);
    return kExitOk;
  }
  return zephyra::cli::RunGuarded("zephyra-phone", [&] { return Run(*options, argc, argv); });
}
