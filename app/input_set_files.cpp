#include "app/input_set_files.h"

#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>

#include "app/atomic_file.h"
#include "app/main_window.h"
#include "inputs/input_file.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "sheets/schema_root.h"

namespace gascalc::app {
namespace {

// A message lists this many problems of a file, then how many more there are.
constexpr std::size_t kMaxProblemsListed = 30;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The one local input set file a drag brings, or "".
QString DroppedInputSet(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return QString();
  const QUrl& url = data->urls().front();
  if (!url.isLocalFile()) return QString();
  const QString path = url.toLocalFile();
  return QFileInfo(path).suffix().compare(QString::fromLatin1(kInputSetSuffix),
                                          Qt::CaseInsensitive) == 0
             ? path
             : QString();
}

}  // namespace

InputSetFiles::InputSetFiles(MainWindow& window) : QObject(&window), window_(window) {
  window.setAcceptDrops(true);
  window.installEventFilter(this);
}

bool InputSetFiles::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  if (event->type() == QEvent::DragEnter) {
    auto* enter = static_cast<QDragEnterEvent*>(event);
    if (DroppedInputSet(enter->mimeData()).isEmpty()) {
      enter->ignore();
    } else {
      enter->acceptProposedAction();
    }
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DroppedInputSet(drop->mimeData());
    if (path.isEmpty()) {
      drop->ignore();
      return true;
    }
    drop->acceptProposedAction();
    // After the drop has finished: a message box inside the drop would hold the source's drag.
    QMetaObject::invokeMethod(
        this, [this, path] { LoadInputSet(path); }, Qt::QueuedConnection);
    return true;
  }
  return false;
}

void InputSetFiles::Load() {
  const FileChooser& chooser = window_.dialogs().inputSetFile;
  const QString path = chooser.open ? chooser.open(&window_) : QString();
  if (!path.isEmpty()) LoadInputSet(path);
}

void InputSetFiles::Save() {
  const FileChooser& chooser = window_.dialogs().inputSetFile;
  const QString path = chooser.save ? chooser.save(&window_, path_) : QString();
  if (!path.isEmpty()) SaveInputSet(path);
}

bool InputSetFiles::LoadInputSet(const QString& path) {
  const QString title = QStringLiteral("Загрузить");
  const QString refused =
      QStringLiteral("Файл «%1» не загружен, ни одно поле не изменено:\n").arg(path);
  const InputRead read = ReadInputFile(QFile::encodeName(path).toStdString());
  if (!read.ok) {
    ShowMessage(title, refused + QString::fromStdString(read.problem));
    return false;
  }
  auto fresh = std::make_unique<SchemaRoot>();
  if (window_.root().running()) fresh->Start();
  ParsedInputSet set = ParseAndCheckInputSet(read.text, *fresh);
  if (set.problems.empty() && set.entries.empty()) {
    // Nothing but blanks and comments: not a saved input set (a cut copy, a wrong file).
    ShowMessage(title, refused + QStringLiteral("в файле нет ни одного значения"));
    return false;
  }
  if (!set.problems.empty()) {
    const std::string name = QFileInfo(path).fileName().toStdString();
    QString text = refused;
    std::size_t shown = 0;
    for (const InputProblem& problem : set.problems) {
      if (++shown > kMaxProblemsListed) {
        text += QStringLiteral("\n… и еще %1").arg(set.problems.size() - kMaxProblemsListed);
        break;
      }
      text += QStringLiteral("\n") + QString::fromStdString(FormatProblem(name, problem));
    }
    ShowMessage(title, text);
    return false;
  }
  // The fresh root is shown first, so that its widgets follow the typing as they would.
  window_.ReplaceRoot(std::move(fresh));
  SchemaRoot& root = window_.root();
  ApplyInputSet(set.entries, root);
  SetPath(path);
  root.Calculate();
  return true;
}

bool InputSetFiles::SaveInputSet(const QString& path) {
  const QString title = QStringLiteral("Сохранить");
  SchemaRoot& root = window_.root();
  const WrittenInputSet written = WriteInputSet(
      root,
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString());
  if (!written.incompleteKeys.empty()) {
    QString text =
        QStringLiteral("Исходные данные не сохранены: поля ниже не содержат полного числа.");
    for (const std::string& key : written.incompleteKeys) {
      const FieldKey* field = FindFieldKey(key);
      if (field == nullptr) continue;
      text += QStringLiteral("\n«%1» на странице «%2»: «%3»")
                  .arg(Utf8(field->caption), Utf8(PageCaption(field->page)),
                       QString::fromStdString(Printable(field->field(root).text())));
    }
    ShowMessage(title, text);
    return false;
  }
  const QByteArray bytes = QByteArray::fromStdString(written.text);
  const QString reason = WriteFileAtomically(
      path, [&bytes](QSaveFile& file) { return file.write(bytes) == bytes.size(); });
  if (!reason.isEmpty()) {
    ShowMessage(title, QStringLiteral("Файл «%1» не сохранен:\n%2").arg(path, reason));
    return false;
  }
  SetPath(path);
  return true;
}

void InputSetFiles::SetPath(const QString& path) {
  // As desktop programs do: the file's name before the program's caption.
  path_ = path;
  window_.setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" — ") +
                         QString::fromUtf8(kMainWindowCaption));
}

void InputSetFiles::ShowMessage(const QString& title, const QString& text) {
  if (const auto& sink = window_.dialogs().fileMessage) {
    sink(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, &window_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace gascalc::app
