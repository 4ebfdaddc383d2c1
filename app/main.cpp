// Program entry (placeholder window until the main window lands).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8("Расчет погрешностей узла учета газа. Версия 0.31"));
  window.show();
  return app.exec();
}
