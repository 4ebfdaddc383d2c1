#include "app/input_set_files.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>

#include "app/input_watch.h"
#include "app/main_window.h"
#include "app/program_settings.h"
#include "app/shown_root.h"
#include "cli/output_file.h"
#include "inputs/input_file.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "print/utf8.h"
#include "sheets/schema_root.h"

namespace gascalc::app {
namespace {

// A message lists this many problems of a file, then how many more there are.
constexpr std::size_t kMaxProblemsListed = 30;
// The recovery copy is written at most this often while the inputs change.
constexpr int kRecoveryDelayMs = 1000;
const QString kRecentFilesSetting = QStringLiteral("recentFiles");

std::string Now() {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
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

QMessageBox::StandardButton AskToSaveBox(QWidget* owner) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kMainWindowCaption),
                  QStringLiteral("Сохранить изменения?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
  box.setInformativeText(QStringLiteral("Исходные данные изменены после загрузки или сохранения."));
  // In the words of desktop programs (the toolkit's Russian calls Discard "Отклонить").
  box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
  box.setDefaultButton(QMessageBox::Save);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool AskToRecoverBox(QWidget* owner, const LeftRecoveryCopy& copy) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kMainWindowCaption),
                  QStringLiteral("Восстановить несохраненные исходные данные?"),
                  QMessageBox::Yes | QMessageBox::No, owner);
  box.setInformativeText(RecoveryCopyText(copy));
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

QString RecoveryCopyText(const LeftRecoveryCopy& copy) {
  return QStringLiteral(
             "Копия записана %1 в файл\n%2\nпрограммой, которая не была закрыта. "
             "«Нет» удаляет эту копию.")
      .arg(copy.written.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
           QDir::toNativeSeparators(copy.path));
}

InputSetFiles::InputSetFiles(Window window) : QObject(&window.window), served_(std::move(window)) {
  served_.window.setAcceptDrops(true);
  served_.window.installEventFilter(this);
  recoveryTimer_.setSingleShot(true);
  recoveryTimer_.setInterval(kRecoveryDelayMs);
  connect(&recoveryTimer_, &QTimer::timeout, this, [this] { WriteRecovery(); });
}

InputSetFiles::~InputSetFiles() = default;

bool InputSetFiles::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &served_.window) return false;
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
        this, [this, path] { Open(path); }, Qt::QueuedConnection);
    return true;
  }
  return false;
}

bool InputSetFiles::MayLeaveInputs() {
  if (!served_.watch.modified()) return true;
  switch (served_.dialogs.askToSave(&served_.window)) {
    case QMessageBox::Save:
      return Save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

bool InputSetFiles::Open(const QString& path) {
  return MayLeaveInputs() && LoadInputSet(path);
}

bool InputSetFiles::Load() {
  if (!MayLeaveInputs()) return false;
  const FileChooser& chooser = served_.dialogs.inputSetFile;
  const QString path = chooser.open ? chooser.open(&served_.window) : QString();
  return !path.isEmpty() && LoadInputSet(path);
}

bool InputSetFiles::New() {
  if (!MayLeaveInputs()) return false;
  Adopt({});
  path_.clear();
  served_.watch.MarkSaved();  // as at start: the inputs the window started with
  UpdateCaption();
  return true;
}

bool InputSetFiles::Save() {
  return path_.isEmpty() ? SaveAs() : SaveInputSet(path_);
}

bool InputSetFiles::SaveAs() {
  // A field without a complete number is named before the dialog opens.
  const QString incomplete =
      IncompleteFields(QStringLiteral("Исходные данные не сохранены: поля ниже не содержат "
                                      "полного числа."));
  if (!incomplete.isEmpty()) {
    ShowMessage(QStringLiteral("Сохранить"), incomplete);
    return false;
  }
  const FileChooser& chooser = served_.dialogs.inputSetFile;
  const QString path = chooser.save ? chooser.save(&served_.window, path_) : QString();
  return !path.isEmpty() && SaveInputSet(path);
}

QString ReadInputSetFile(const QString& path, bool started, ParsedInputSet& set) {
  const InputRead read = ReadRegularInputFile(QFile::encodeName(path).toStdString());
  if (!read.ok) return QString::fromStdString(read.problemInRussian);
  // Checked against a root as the window's stands (a started one holds its lists' items).
  SchemaRoot check;
  if (started) check.Start();
  set = ParseAndCheckInputSet(read.text, check);
  if (set.problems.empty() && set.entries.empty()) {
    // Nothing but blanks and comments: not a saved input set (a cut copy, a wrong file).
    return QStringLiteral("в файле нет ни одного значения");
  }
  QString text;
  std::size_t shown = 0;
  for (const InputProblem& problem : set.problems) {
    if (++shown > kMaxProblemsListed) {
      text += QStringLiteral("\n… и еще %1").arg(set.problems.size() - kMaxProblemsListed);
      break;
    }
    // After a blank line below the message's first line, one a problem.
    text += QStringLiteral("\n") + QString::fromStdString(FormatProblemInRussian(problem));
  }
  return text;
}

bool InputSetFiles::Read(const QString& path, ParsedInputSet& set) {
  const QString problem = ReadInputSetFile(path, served_.shown.root().running(), set);
  if (problem.isEmpty()) return true;
  ShowMessage(
      QStringLiteral("Загрузить"),
      QStringLiteral("Файл «%1» не загружен, ни одно поле не изменено:\n").arg(path) + problem);
  return false;
}

void InputSetFiles::Adopt(const ParsedInputSet& set) {
  auto fresh = std::make_unique<SchemaRoot>();
  if (served_.shown.root().running()) fresh->Start();
  // The fresh root is shown first, so that its widgets follow the typing as they would.
  served_.replaceRoot(std::move(fresh));
  ApplyInputSet(set.entries, served_.shown.root());
}

bool InputSetFiles::LoadInputSet(const QString& path) {
  ParsedInputSet set;
  if (!Read(path, set)) return false;
  Adopt(set);
  SetPath(path);
  RememberRecent(path);
  served_.shown.root().Calculate();
  return true;
}

void InputSetFiles::LoadInputs(const std::vector<InputEntry>& entries) {
  Adopt({entries, {}});
  path_.clear();
  UpdateCaption();
  served_.shown.root().Calculate();
}

QString InputSetFiles::IncompleteFields(const QString& lead) const {
  SchemaRoot& root = served_.shown.root();
  const WrittenInputSet written = WriteInputSet(root, "");
  if (written.incompleteKeys.empty()) return QString();
  QString text = lead;
  for (const std::string& key : written.incompleteKeys) {
    const FieldKey* field = FindFieldKey(key);
    if (field == nullptr) continue;
    text += QStringLiteral("\n«%1» на странице «%2»: «%3»")
                .arg(Utf8(field->caption), Utf8(PageCaption(field->page)),
                     QString::fromStdString(Printable(field->field(root).text())));
  }
  return text;
}

bool InputSetFiles::SaveInputSet(const QString& path) {
  const QString title = QStringLiteral("Сохранить");
  const WrittenInputSet written = WriteInputSet(served_.shown.root(), Now());
  if (!written.incompleteKeys.empty()) {
    ShowMessage(title, IncompleteFields(QStringLiteral(
                           "Исходные данные не сохранены: поля ниже не содержат полного числа.")));
    return false;
  }
  const QString reason = QString::fromStdString(
      cli::WriteFileAtomically(path.toStdString(), written.text, cli::ReasonLanguage::Russian));
  if (!reason.isEmpty()) {
    ShowMessage(title, QStringLiteral("Файл «%1» не сохранен:\n%2").arg(path, reason));
    return false;
  }
  SetPath(path);
  RememberRecent(path);
  return true;
}

void InputSetFiles::SetPath(const QString& path) {
  path_ = path;
  served_.watch.MarkSaved();
  UpdateCaption();
}

void InputSetFiles::UpdateCaption() {
  // As desktop programs do: the file's name before the program's caption, and a mark while
  // the inputs differ from it.
  QString title = QString::fromUtf8(kMainWindowCaption);
  if (!path_.isEmpty()) title = QFileInfo(path_).fileName() + QStringLiteral(" — ") + title;
  if (served_.watch.modified()) title.prepend(QLatin1Char('*'));
  if (served_.window.windowTitle() != title) served_.window.setWindowTitle(title);
}

void InputSetFiles::InputsChanged() {
  UpdateCaption();
  const bool modified = served_.watch.modified();
  if (modified && !recoveryTimer_.isActive()) recoveryTimer_.start();
  // Saved (or typed back): the copy goes. A window that never had unsaved inputs leaves a copy
  // alone: it may be the one a crashed run left, to be offered.
  if (!modified && hadUnsavedInputs_) {
    recoveryTimer_.stop();
    RemoveRecovery();
  }
  hadUnsavedInputs_ = modified;
}

QStringList InputSetFiles::RecentFiles() const {
  // At most as many as are written, whatever the settings file holds.
  return ReadSetting(kRecentFilesSetting).toStringList().mid(0, kRecentFileCount);
}

void InputSetFiles::RememberRecent(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kRecentFileCount) files.removeLast();
  WriteSetting(kRecentFilesSetting, files);
}

void InputSetFiles::FillRecentMenu(QMenu& menu) {
  menu.clear();
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    QAction* action =
        menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(file)));
    connect(action, &QAction::triggered, this, [this, file] { Open(file); });
  }
  menu.setEnabled(true);
  if (files.isEmpty()) menu.addAction(QStringLiteral("(нет)"))->setEnabled(false);
}

void InputSetFiles::WriteRecovery() {
  if (!served_.watch.modified()) return;
  // While a field holds an incomplete number the copy waits for the next change.
  const WrittenInputSet written = WriteInputSet(served_.shown.root(), Now());
  if (!written.incompleteKeys.empty()) return;
  recovery_.Write(written.text);
}

void InputSetFiles::RemoveRecovery() {
  recovery_.Remove();
}

bool InputSetFiles::OfferRecovery() {
  for (LeftRecoveryCopy& copy : RecoveryCopies::Left()) {
    if (!served_.dialogs.askToRecover(&served_.window, copy)) {
      RecoveryCopies::Discard(copy);
      continue;
    }
    ParsedInputSet set;
    if (!Read(copy.path, set)) continue;  // named in a message, and left as it is
    // Unsaved inputs, as they were: no file named, the results to be calculated. They are this
    // copy's own before the left one goes.
    Adopt(set);
    UpdateCaption();
    WriteRecovery();
    RecoveryCopies::Discard(copy);
    return true;
  }
  return false;
}

void InputSetFiles::ShowMessage(const QString& title, const QString& text) {
  if (const auto& sink = served_.dialogs.fileMessage) {
    sink(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, &served_.window);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace gascalc::app
