// The baseline of the cold-start benchmark: an empty Qt Widgets window of the calculator's
// size, shown and painted once, then the end. Built with the same flags as gascalc. With
// --with-text it shows one line of text, so that it also pays the font start-up (font
// configuration, font files, shaping) that any window with text pays.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace {

class QuitAfterFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("empty"));
  window.move(20, 105);
  window.setFixedSize(603, 722);
  if (argc > 1 && QByteArray(argv[1]) == "--with-text") {
    auto* text = new QLabel(QString::fromUtf8("Расчет погрешностей узла учета газа"), &window);
    text->move(10, 10);
  }
  QuitAfterFirstPaint watch;
  window.installEventFilter(&watch);
  window.show();
  return QApplication::exec();
}
