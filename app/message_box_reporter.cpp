/*
 * Builds the formula reporter that shows each failure in a plain-text modal box over the owner.
 */
#include "app/message_box_reporter.h"

#include <QMessageBox>

namespace gascalc::app {

QString MessageBoxText(const std::string& text) {
  return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

MessageReporter MessageBoxReporter(QWidget* owner) {
  return [owner](const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(caption), MessageBoxText(text),
                    QMessageBox::Ok, owner);
    // Plain text, so markup-like characters in a formula message show as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
}

}  // namespace gascalc::app
