#include "app/program.h"
#include "app/memory_tuning.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

#include "app/font_mapping.h"
#include "app/input_set_files.h"
#include "app/main_window.h"
#include "app/screen_fit.h"
#include "sheets/schema_root.h"

namespace gascalc::app {
namespace {

constexpr std::string_view kMakerInfoSwitch = "/ih";
constexpr std::string_view kExitAfterPaintOption = "--exit-after-paint";
constexpr std::string_view kGrabOption = "--grab=";

void ShowMakerInfo() {
  QMessageBox box(QMessageBox::Information, QString::fromUtf8(kMakerInfoCaption),
                  QString::fromUtf8(kMakerInfoText), QMessageBox::Ok, nullptr);
  box.exec();
}

// Ends the loop after the window's first paint has reached the screen (or is saved).
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& window, QString grabPath)
      : window_(&window), grabPath_(std::move(grabPath)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Queued: the paint in progress finishes and is flushed before the loop ends.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (!grabPath_.isEmpty() && window_) window_->grab().save(grabPath_);
            QCoreApplication::quit();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  QString grabPath_;
  bool seen_ = false;
};

}  // namespace

bool InstallToolkitTranslations() {
  auto* translator = new QTranslator(qApp);
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void SetUpToolkit() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  LimitStylePictureCache();
  InstallToolkitTranslations();
  AddProgramFonts();
  // Every window of the program, boxes included, starts from the controls' font; so no other
  // face is ever loaded just to lay out a widget before its own font is set.
  QApplication::setFont(WidgetFont(Font{}));
  QToolTip::setFont(WidgetFont(Font{"Tahoma", 8, false}));
}

StartOptions ParseStartArguments(const std::vector<std::string>& arguments) {
  StartOptions options;
  if (!arguments.empty() && arguments.front() == kMakerInfoSwitch) {
    options.mode = StartMode::MakerInfo;
    return options;
  }
  for (const std::string& argument : arguments) {
    if (argument == kExitAfterPaintOption) {
      options.exitAfterPaint = true;
    } else if (argument.starts_with(kGrabOption)) {
      options.grabPath = QString::fromStdString(argument.substr(kGrabOption.size()));
      options.exitAfterPaint = true;
    } else if (!argument.empty() && argument.front() != '-' && options.inputSetPath.isEmpty()) {
      options.inputSetPath = QString::fromStdString(argument);
    }
  }
  return options;
}

int RunProgram(int argc, char** argv) {
  ReturnLargeBlocksToTheSystem();
#ifdef _WIN32
  // Windows draws the program's face with FreeType, as Linux does, so that the window's text
  // looks there as it was laid out and checked here. The system's own engine, under Wine,
  // spaced the glyphs wider and drew the bold of the small captions and of the menu as
  // regular. QT_QPA_PLATFORM or -platform still choose.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
  }
#endif
  QApplication application(argc, argv);
  // The toolkit has taken its own options (-platform and the like) out of the arguments.
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments().mid(1)) {
    arguments.push_back(argument.toStdString());
  }
  const StartOptions options = ParseStartArguments(arguments);
  if (options.mode == StartMode::MakerInfo) {
    ShowMakerInfo();
    return 0;
  }
  SetUpToolkit();

  // Built in this order and destroyed in the reverse one: the root outlives its window.
  SchemaRoot root;
  MainWindow window(root);
  std::unique_ptr<FirstPaintWatch> paintWatch;
  if (options.exitAfterPaint) {
    paintWatch = std::make_unique<FirstPaintWatch>(window, options.grabPath);
  }
  // A picture of the first paint (--grab) shows the window as designed.
  if (!options.exitAfterPaint) RestoreWindowSize(window);
  window.show();
  root.Start();
  // Once the loop runs, so that a question or a message about a bad file stands over the shown
  // window: unsaved inputs left by a run that did not end cleanly are offered first.
  QMetaObject::invokeMethod(
      &window,
      [&window, path = options.inputSetPath] {
        if (!window.files().OfferRecovery() && !path.isEmpty()) {
          window.files().LoadInputSet(path);
        }
      },
      Qt::QueuedConnection);
  const int exitCode = QApplication::exec();
  if (!options.exitAfterPaint) RememberWindowSize(window);
  // Closing by the user already did this; ending by other means must too.
  root.Close();
  return exitCode;
}

}  // namespace gascalc::app
