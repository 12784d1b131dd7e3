/*
 * Decides, before Qt starts, whether a window can open here and which platform to ask Qt for. The
 * environment is read into a TDisplayEnvironment, ChooseWindowPlatform walks the candidates, and a
 * probe passed in as a function judges each one, so the choice itself touches neither Qt nor a
 * display server. The real probe looks for Qt's plug-in first and only then tries a connection to
 * the X or Wayland server.
 */
#include "plugin/window_platform.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "platform/library.h"
#include "platform/module.h"

namespace vettra {
namespace {

constexpr std::chrono::milliseconds kProbeTimeout{3000};

// An unset variable and one set to nothing both come back empty, and the choice below treats them
// alike.
std::string Variable(const char* aName) {
  const char* value = std::getenv(aName);
  return value ? value : "";
}

// Qt finds a platform by the keys its plug-ins declare; their metadata is read without
// loading them.
bool QtHasPlatformPlugin(std::string_view aPlatform) {
  QStringList folders;
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
    folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  // Empty parts are skipped, since one would become the folder "/platforms" at the root. With
  // "/a:/b" the search covers /a/platforms, /b/platforms and then the folder in Qt's own plug-in
  // path.
  QStringList roots = qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts);
  roots << QLibraryInfo::path(QLibraryInfo::PluginsPath);
  for (const QString& root : roots) folders << root + "/platforms";
  const QString wanted =
      QString::fromUtf8(aPlatform.data(), static_cast<qsizetype>(aPlatform.size()));
  for (const QString& folder : folders) {
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
      QPluginLoader loader(file.absoluteFilePath());
      // A file that is no Qt plug-in has no metadata: the chain then ends in an empty array and
      // the file is passed over.
      const QJsonArray keys =
          loader.metaData().value("MetaData").toObject().value("Keys").toArray();
      for (const QJsonValue& key : keys)
        if (key.toString().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    }
  }
  return false;
}

bool WaylandServerAnswers(std::string aDisplay) {
  if (aDisplay.empty()) aDisplay = "wayland-0";
  if (aDisplay[0] != '/') {
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    aDisplay = runtime + "/" + aDisplay;
  }
  sockaddr_un address{};
  // The path needs room for its ending zero, which the zeroed address supplies, so a path that
  // fills sun_path exactly is refused too.
  if (aDisplay.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, aDisplay.c_str(), aDisplay.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Connecting is the whole test, no message is exchanged: a socket file left behind by a server
  // that has ended refuses the connection.
  const bool answers =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return answers;
}

// The plug-in check comes first because it needs no server. Platforms other than X and Wayland,
// such as offscreen, need nothing more than their plug-in.
bool ProbePlatform(std::string_view aPlatform, const TDisplayEnvironment& aEnvironment) {
  if (!QtHasPlatformPlugin(aPlatform)) return false;
  if (aPlatform == "xcb") return XServerAnswers(aEnvironment.Display, kProbeTimeout);
  if (aPlatform.starts_with("wayland")) return WaylandServerAnswers(aEnvironment.WaylandDisplay);
  return true;
}

}  // namespace

TDisplayEnvironment TDisplayEnvironment::FromProcess() {
  return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")};
}

TWindowPlatform ChooseWindowPlatform(const TDisplayEnvironment& aEnvironment,
                                     const TPlatformProbe& aProbe) {
  if (!aEnvironment.QpaPlatform.empty()) {
    // Qt tries the platforms of the list in turn ("name:options;..."); one that starts is enough.
    std::string_view list = aEnvironment.QpaPlatform;
    while (!list.empty()) {
      // For "wayland;xcb:a" the first pass probes "wayland" and drops 8 characters, the second
      // cuts the options off and probes "xcb". The last entry has no semicolon, so both the end
      // and the cut are held to the list's size.
      const std::size_t end = std::min(list.find(';'), list.size());
      const std::string_view entry = list.substr(0, end);
      const std::string_view name = entry.substr(0, entry.find(':'));
      if (!name.empty() && aProbe(name, aEnvironment)) return {};
      list.remove_prefix(std::min(end + 1, list.size()));
    }
    return {"", "The window platform that QT_QPA_PLATFORM names (\"" + aEnvironment.QpaPlatform +
                    "\") cannot start."};
  }
  if (!aEnvironment.Display.empty() && aProbe("xcb", aEnvironment)) return {"xcb", ""};
  if (!aEnvironment.WaylandDisplay.empty() && aProbe("wayland", aEnvironment))
    return {"wayland", ""};
  if (!aEnvironment.Display.empty())
    return {"", "The X display \"" + aEnvironment.Display + "\" does not answer."};
  if (!aEnvironment.WaylandDisplay.empty())
    return {"", "The Wayland display \"" + aEnvironment.WaylandDisplay + "\" does not answer."};
  return {"", "There is no display (DISPLAY is not set)."};
}

TWindowPlatform ChooseWindowPlatform() {
  return ChooseWindowPlatform(TDisplayEnvironment::FromProcess(), ProbePlatform);
}

bool XServerAnswers(const std::string& aDisplay, std::chrono::milliseconds aTimeout) {
  if (aDisplay.empty()) return false;
  std::string error;
  // Kept loaded: a probe that outlasts its timeout may still be inside it.
  const auto xcb = platform::DynamicLibrary::Open("libxcb.so.1", error, true);
  if (!xcb) return false;
  using TConnect = void* (*)(const char*, int*);
  using THasError = int (*)(void*);
  using TDisconnect = void (*)(void*);
  const auto connectTo = reinterpret_cast<TConnect>(xcb->Symbol("xcb_connect"));
  const auto hasError = reinterpret_cast<THasError>(xcb->Symbol("xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<TDisconnect>(xcb->Symbol("xcb_disconnect"));
  if (!connectTo || !hasError || !disconnect) return false;

  // A server that accepts the connection and never answers would block the host for good, so
  // the connection is set up on a thread of its own and given up after the timeout.
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> answered = answer->get_future();
  // After a timeout the thread outlives this call, so it captures copies and shares ownership of
  // the promise; a reference to a local would dangle.
  std::thread probe([answer, aDisplay, connectTo, hasError, disconnect] {
    int screen = 0;
    void* connection = connectTo(aDisplay.c_str(), &screen);
    // xcb_connect reports failure through the object it returns, and that object has to be
    // released with xcb_disconnect even then.
    const bool ok = connection != nullptr && hasError(connection) == 0;
    if (connection != nullptr) disconnect(connection);
    answer->set_value(ok);
  });
  if (answered.wait_for(aTimeout) == std::future_status::ready) {
    // The answer is already set, so the join waits only for the thread's last steps.
    probe.join();
    return answered.get();
  }
  // The thread runs this library's code until the server gives up: the library stays loaded.
  static const char marker = 0;
  (void)platform::DynamicLibrary::Open(platform::ModuleFileName(&marker), error, true);
  probe.detach();
  return false;
}

}  // namespace vettra
