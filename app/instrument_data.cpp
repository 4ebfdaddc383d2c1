/*
 * Loads the engineer's instrument catalogue from the data folder when constructed, publishes it
 * and keeps it in step with the window's instrument strip. A damaged file is renamed aside and the
 * catalogue starts empty; if the rename fails, every later write is refused. Change, and Import
 * through it, write the whole catalogue atomically before adopting and republishing it. The object
 * also follows the strip's lists on the shown root. A list item the user changed is first marked
 * pending, then filled on activation: its catalogue values are typed into the matching field
 * edits, and a line about the fill becomes the strip's tooltip. Replacing the root clears those
 * lines and follows the new strip.
 */
#include "app/instrument_data.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include "app/field_edit.h"
#include "app/input_set_files.h"
#include "app/recovery_copies.h"
#include "app/shown_root.h"
#include "catalogue/instrument_sheet.h"
#include "cli/output_file.h"
#include "inputs/catalogue_file.h"
#include "inputs/input_keys.h"
#include "sheets/schema_root.h"

namespace gascalc::app {
namespace {

// A message lists this many problems of a file, then how many more there are.
constexpr std::size_t kMaxProblemsListed = 20;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Joins at most kMaxProblemsListed formatted problems, one per line, then a count of the rest; for
// 23 problems that is 20 lines and then "и еще 3".
QString Problems(const std::vector<CatalogueProblem>& problems) {
  QStringList lines;
  for (std::size_t i = 0; i < problems.size() && i < kMaxProblemsListed; ++i) {
    lines << Utf8(FormatCatalogueProblemInRussian(problems[i]));
  }
  if (problems.size() > kMaxProblemsListed) {
    lines << QStringLiteral("и еще %1").arg(problems.size() - kMaxProblemsListed);
  }
  return lines.join(QLatin1Char('\n'));
}

// The model's data as the line about a fill words it.
QString Described(const CatalogueEntry& entry) {
  // Each value is credited to the entry's note, or to kFromUserCatalogue when the note is empty,
  // so the line says where the data came from.
  std::vector<FilledValue> values;
  for (const auto& [key, text] : entry.data.values) {
    values.push_back(
        {key, text, entry.data.note.empty() ? std::string(kFromUserCatalogue) : entry.data.note});
  }
  return Utf8(DescribeFill(entry.kind, entry.model, values));
}

// Offers four answers with No as the default; any result other than Yes, YesToAll or NoToAll falls
// to the default case and keeps the catalogue's data.
ConflictAnswer AskConflictBox(QWidget* owner, const CatalogueEntry& current,
                              const CatalogueEntry& incoming) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Справочник приборов"),
                  QStringLiteral("В справочнике уже есть другие данные модели «%1». Заменить их "
                                 "данными из файла?")
                      .arg(Utf8(current.model)),
                  QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll,
                  owner);
  box.setInformativeText(QStringLiteral("В справочнике: %1\nВ файле: %2")
                             .arg(Described(current), Described(incoming)));
  box.setDefaultButton(QMessageBox::No);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return ConflictAnswer::Replace;
    case QMessageBox::YesToAll:
      return ConflictAnswer::ReplaceAll;
    case QMessageBox::NoToAll:
      return ConflictAnswer::KeepAll;
    default:
      return ConflictAnswer::Keep;
  }
}

// The desktop's dialogs for a catalogue file to import or to export into.
FileChooser CatalogueFileDialogs() {
  FileChooser chooser;
  chooser.open = [](QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QStringLiteral("Импорт справочника приборов"),
                                        QDir::homePath(), QString::fromUtf8(kCatalogueFilter));
  };
  // The second argument is ignored; a name typed without a suffix gets ".json".
  chooser.save = [](QWidget* owner, const QString&) {
    QFileDialog dialog(owner, QStringLiteral("Экспорт справочника приборов"), QDir::homePath(),
                       QString::fromUtf8(kCatalogueFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("json"));
    // An empty string means the user cancelled or chose no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
  };
  return chooser;
}

}  // namespace

// Load runs before FollowStrip, so the strip relists its models from the catalogue just published.
InstrumentData::InstrumentData(QWidget& window, QWidget& clientArea, ShownRoot& shown)
    : QObject(&window), window_(window), clientArea_(clientArea), shown_(shown) {
  exchangeFile = CatalogueFileDialogs();
  Load();
  FollowStrip(shown_.root());
  connect(&shown_, &ShownRoot::replaced, this, [this](SchemaRoot& root) {
    // The fields now hold another set: what the last choices filled is no longer there.
    fillLines_ = {};
    FollowStrip(root);
  });
}

// The parent of the recovery copies' folder, plus the catalogue's file name.
QString InstrumentData::CataloguePath() {
  // The program's data folder, which holds the folder of the recovery copies.
  return QFileInfo(RecoveryCopies::Folder()).absolutePath() + QLatin1Char('/') +
         QString::fromLatin1(kCatalogueFileName);
}

// A message handler set by tests takes the text; otherwise a warning box opens over the window.
void InstrumentData::Tell(const QString& text) const {
  const QString title = QStringLiteral("Справочник приборов");
  if (message) {
    message(title, text);
  } else {
    QMessageBox::warning(&window_, title, text);
  }
}

// A file read with no problems is adopted and published; any problem leads to the damaged-file
// path below.
void InstrumentData::Load() {
  const QString path = CataloguePath();
  const LoadedCatalogue loaded = LoadCatalogueFile(path.toStdString());
  if (loaded.read.problems.empty()) {
    catalogue_ = loaded.read.catalogue;
    catalogue_.Publish();
    return;
  }
  // The empty catalogue is published before renaming, so the strip lists no own models from the
  // unreadable file.
  InstrumentCatalogue{}.Publish();
  // The damaged file is kept under another name; the catalogue starts again empty.
  const QFileInfo file(path);
  // The aside name keeps the folder, base name and suffix and inserts ".damaged-" with a
  // yyyyMMdd-HHmmss stamp, so repeated failures on different seconds do not collide.
  const QString aside = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() +
                        QStringLiteral(".damaged-") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                        QLatin1Char('.') + file.suffix();
  QString text = QStringLiteral("Справочник приборов «%1» не прочитан:\n%2\n\n")
                     .arg(QDir::toNativeSeparators(path), Problems(loaded.read.problems));
  if (QFile::rename(path, aside)) {
    text += QStringLiteral("Файл сохранен под именем «%1»; справочник начат заново.")
                .arg(QDir::toNativeSeparators(aside));
  } else {
    // Only Load sets this, so the refusal lasts for this object's life.
    writable_ = false;
    text += QStringLiteral(
        "Файл не удалось переименовать: изменения справочника не будут "
        "записаны, пока он на месте.");
  }
  // Once the window stands, so that the message stands over it.
  QTimer::singleShot(0, this, [this, text] { Tell(text); });
}

// Writes first and adopts only after the write succeeds, so a failed write leaves catalogue_ and
// the published copy untouched.
QString InstrumentData::Change(InstrumentCatalogue changed) {
  if (!writable_) {
    return QStringLiteral("поврежденный файл справочника не удалось переименовать: «%1»")
        .arg(QDir::toNativeSeparators(CataloguePath()));
  }
  // Creates the data folder on first use; the atomic write needs it to exist.
  QDir().mkpath(QFileInfo(CataloguePath()).absolutePath());
  const std::string error =
      cli::WriteFileAtomically(CataloguePath().toStdString(), WriteCatalogue(changed));
  if (!error.empty()) return QString::fromStdString(error);
  catalogue_ = std::move(changed);
  catalogue_.Publish();
  // The strip's lists are rebuilt so that added or removed own models appear at once.
  shown_.root().instruments().ListModelsAgain();
  return QString();
}

// Writes the catalogue as it stands now; catalogue_ itself is not changed.
QString InstrumentData::Export(const QString& path) const {
  return QString::fromStdString(
      cli::WriteFileAtomically(path.toStdString(), WriteCatalogue(catalogue_)));
}

// A missing file and a file with problems both return a message before anything is merged or
// written.
QString InstrumentData::Import(const QString& path) {
  const LoadedCatalogue loaded = LoadCatalogueFile(path.toStdString());
  if (!loaded.exists) return QStringLiteral("Файл «%1» не найден.").arg(path);
  if (!loaded.read.problems.empty()) {
    return QStringLiteral("Файл «%1» не прочитан, справочник не изменен:\n%2")
        .arg(QDir::toNativeSeparators(path), Problems(loaded.read.problems));
  }
  // Empty until the user answers ReplaceAll or KeepAll; later conflicts then take that answer
  // without asking.
  std::optional<bool> forAll;
  // The merge works on a copy, so a refused or failed Change keeps the current catalogue.
  InstrumentCatalogue merged = catalogue_;
  const MergeCount count = MergeCatalogue(
      merged, loaded.read.catalogue,
      [this, &forAll](const CatalogueEntry& current, const CatalogueEntry& incoming) {
        if (forAll) return *forAll;
        const ConflictAnswer answer = askConflict ? askConflict(current, incoming)
                                                  : AskConflictBox(&window_, current, incoming);
        if (answer == ConflictAnswer::ReplaceAll) forAll = true;
        if (answer == ConflictAnswer::KeepAll) forAll = false;
        // True means the incoming entry replaces the current one.
        return answer == ConflictAnswer::Replace || answer == ConflictAnswer::ReplaceAll;
      });
  if (const QString error = Change(std::move(merged)); !error.isEmpty()) {
    return QStringLiteral("Справочник не записан: %1").arg(error);
  }
  return QStringLiteral("Добавлено моделей: %1, заменено: %2, оставлено как было: %3.")
      .arg(count.added)
      .arg(count.replaced)
      .arg(count.kept);
}

// Collects only the inputs whose field text CatalogueValue accepts; fields it rejects are left out
// of the data.
ModelData InstrumentData::CurrentData(InstrumentKind kind) const {
  ModelData data;
  for (const InstrumentInput& input : InputsOf(kind)) {
    const FieldKey* key = FindFieldKey(input.key);
    if (std::optional<std::string> value =
            CatalogueValue(input.key, key->field(shown_.root()).text())) {
      data.SetValue(kind, input.key, std::move(*value));
    }
  }
  return data;
}

// Skips the kinds never filled; if only one list was chosen, the result is that one line.
QString InstrumentData::FillLines() const {
  QStringList lines;
  for (const QString& line : fillLines_) {
    if (!line.isEmpty()) lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

// Called for each root the window shows. For every kind, it connects each combo box whose control
// belongs to that kind's list.
void InstrumentData::FollowStrip(SchemaRoot& root) {
  choicePending_ = {};
  InstrumentSheet& strip = root.instruments();
  // The catalogue may have been read after the root was built.
  strip.ListModelsAgain();
  for (InstrumentKind kind : kInstrumentKinds) {
    const ChoiceGroup* list = &strip.list(kind);
    for (const auto& control : strip.box().children) {
      if (control->choice != list) continue;
      auto* combo = qobject_cast<QComboBox*>(shown_.WidgetOf(*control));
      if (combo == nullptr) continue;
      // The kind's position indexes choicePending_ and fillLines_.
      const auto index = static_cast<std::size_t>(kind);
      // The window shows the model's choices with the list's signals blocked: only the user
      // changes its item with them on. The choice is handled once the list's model has it.
      connect(combo, &QComboBox::currentIndexChanged, this,
              [this, index] { choicePending_[index] = true; });
      connect(combo, &QComboBox::activated, this, [this, index, kind] {
        if (!choicePending_[index]) return;
        choicePending_[index] = false;
        Fill(kind);
      });
    }
  }
  ShowFillLines();
}

// Does nothing while the list has no selection. Each catalogue value is typed over every field
// edit bound to its field, which keeps it undoable, and the kind's fill line is replaced.
void InstrumentData::Fill(InstrumentKind kind) {
  SchemaRoot& root = shown_.root();
  const ChoiceGroup& list = root.instruments().list(kind);
  if (list.selected() < 0) return;
  const std::string& model = list.items()[static_cast<std::size_t>(list.selected())];
  const std::vector<FilledValue> filled = DataToFill(catalogue_, kind, model);
  const QList<FieldEdit*> edits = clientArea_.findChildren<FieldEdit*>();
  for (const FilledValue& value : filled) {
    const EditField& field = FindFieldKey(value.key)->field(root);
    for (FieldEdit* edit : edits) {
      if (&edit->model() == &field) edit->TypeOver(value.text);
    }
  }
  fillLines_[static_cast<std::size_t>(kind)] = Utf8(DescribeFill(kind, model, filled));
  ShowFillLines();
}

// Leaves the tooltip alone when the strip has no widget; with no fill lines it shows kStripTip.
void InstrumentData::ShowFillLines() {
  QWidget* strip = shown_.WidgetOf(shown_.root().instruments().box());
  if (strip == nullptr) return;
  const QString lines = FillLines();
  strip->setToolTip(lines.isEmpty() ? QString::fromUtf8(kStripTip) : lines);
}

}  // namespace gascalc::app
