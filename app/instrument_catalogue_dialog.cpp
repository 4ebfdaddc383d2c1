/*
 * A dialog for editing the engineer's instrument catalogue. A kind combo box picks the list of
 * models, and the chosen model's values fill a three-column table of caption, value and source; a
 * note field and buttons change that model's own data. Each change builds an altered copy of the
 * catalogue and hands it to data_.Change, and the table is then redrawn from the catalogue whether
 * or not the change was accepted. ListModels rebuilds the list and ends in ShowModel, and showing_
 * keeps the table's own redraws from counting as user edits. Messages go to data_.message when
 * set, otherwise to a message box.
 */
#include "app/instrument_catalogue_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/instrument_data.h"
#include "inputs/input_keys.h"

namespace gascalc::app {
namespace {

// Converts with the view's explicit length, so the view need not end in a null character.
QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Column order of the values table; the header labels in the constructor follow it.
enum Column { kCaptionColumn, kValueColumn, kSourceColumn };

// Default for askModelName. A cancelled dialog returns a null QString, which AddModel tells apart
// from an empty name.
QString AskModelNameBox(QWidget* owner) {
  return QInputDialog::getText(owner, QStringLiteral("Справочник приборов"),
                               QStringLiteral("Название своей модели:"));
}

// With autoDefault off, a focused button does not become the dialog's default, so Enter does not
// press it.
QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// Sets a cell's text and flags. The cell's item is kept: a value edited by the user is shown
// again from the catalogue while the table is still telling of that edit.
QTableWidgetItem* Cell(QTableWidget& table, int row, int column, const QString& text,
                       Qt::ItemFlags flags) {
  QTableWidgetItem* item = table.item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    table.setItem(row, column, item);
  }
  item->setText(text);
  item->setFlags(flags);
  return item;
}

// The engineer's data of the model (none for a fixed model without any).
ModelData OwnData(const InstrumentCatalogue& catalogue, InstrumentKind kind,
                  const std::string& model) {
  // With no entry, empty data is returned, so an edit starts from nothing.
  const CatalogueEntry* entry = catalogue.Find(kind, model);
  return entry != nullptr ? entry->data : ModelData{};
}

}  // namespace

InstrumentCatalogueDialog::InstrumentCatalogueDialog(InstrumentData& data, QWidget* owner)
    : QDialog(owner), data_(data) {
  setObjectName(QStringLiteral("InstrumentCatalogueDialog"));
  setWindowTitle(QStringLiteral("Справочник приборов"));
  askModelName = AskModelNameBox;

  kinds_ = new QComboBox(this);
  kinds_->setObjectName(QStringLiteral("CatalogueKinds"));
  for (InstrumentKind kind : kInstrumentKinds) kinds_->addItem(Utf8(KindCaption(kind)));
  models_ = new QListWidget(this);
  models_->setObjectName(QStringLiteral("CatalogueModels"));
  heading_ = new QLabel(this);
  heading_->setObjectName(QStringLiteral("CatalogueHeading"));
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);

  values_ = new QTableWidget(0, 3, this);
  values_->setObjectName(QStringLiteral("CatalogueValues"));
  values_->setHorizontalHeaderLabels(
      {QStringLiteral("Величина"), QStringLiteral("Значение"), QStringLiteral("Источник")});
  values_->verticalHeader()->hide();
  values_->setWordWrap(true);
  values_->setSelectionMode(QAbstractItemView::SingleSelection);
  values_->horizontalHeader()->setSectionResizeMode(kCaptionColumn, QHeaderView::Stretch);
  values_->horizontalHeader()->setSectionResizeMode(kValueColumn, QHeaderView::Interactive);
  values_->horizontalHeader()->setSectionResizeMode(kSourceColumn, QHeaderView::Interactive);
  // Widths are counted in digit widths of the dialog font: 12 for values and 18 for sources.
  values_->setColumnWidth(kValueColumn, fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
  values_->setColumnWidth(kSourceColumn, fontMetrics().horizontalAdvance(QLatin1Char('0')) * 18);
  // A caption wraps into the rows its column's width needs.
  connect(values_->horizontalHeader(), &QHeaderView::sectionResized, values_,
          &QTableWidget::resizeRowsToContents);
  note_ = new QLineEdit(this);
  note_->setObjectName(QStringLiteral("CatalogueNote"));
  note_->setPlaceholderText(QStringLiteral("откуда данные: паспорт, описание типа…"));

  takeCurrent_ = Button("Взять из текущих данных", "TakeCurrentData", this);
  clear_ = Button("Очистить", "ClearModelData", this);
  auto* add = Button("Добавить модель…", "AddOwnModel", this);
  remove_ = Button("Удалить модель", "RemoveOwnModel", this);
  auto* exportFile = Button("Экспорт…", "ExportCatalogue", this);
  auto* importFile = Button("Импорт…", "ImportCatalogue", this);
  auto* close = Button("Закрыть", "CloseCatalogue", this);

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Вид прибора:"), this));
  left->addWidget(kinds_);
  left->addWidget(new QLabel(QStringLiteral("Модели:"), this));
  left->addWidget(models_, 1);
  auto* ownButtons = new QHBoxLayout;
  ownButtons->addWidget(add);
  ownButtons->addWidget(remove_);
  left->addLayout(ownButtons);

  auto* right = new QVBoxLayout;
  right->addWidget(heading_);
  right->addWidget(values_, 1);
  auto* noteRow = new QHBoxLayout;
  noteRow->addWidget(new QLabel(QStringLiteral("Примечание:"), this));
  noteRow->addWidget(note_, 1);
  right->addLayout(noteRow);
  auto* modelButtons = new QHBoxLayout;
  modelButtons->addWidget(takeCurrent_);
  modelButtons->addWidget(clear_);
  modelButtons->addStretch(1);
  right->addLayout(modelButtons);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(exportFile);
  bottom->addWidget(importFile);
  bottom->addStretch(1);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(bottom);
  // The size is given in characters and lines, so it follows the font: 130 average characters wide
  // and 36 lines high.
  resize(fontMetrics().averageCharWidth() * 130, fontMetrics().height() * 36);

  // A new kind lists its models with nothing to select, so its first model is shown.
  connect(kinds_, &QComboBox::currentIndexChanged, this, [this] { ListModels(QString()); });
  connect(models_, &QListWidget::currentRowChanged, this, [this] { ShowModel(); });
  // Cells written by ShowModel also emit itemChanged; showing_ and the column check leave only the
  // user's value edits.
  connect(values_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!showing_ && item->column() == kValueColumn) ValueEdited(item->row());
  });
  // editingFinished comes on Enter and on focus loss; NoteEdited ignores a note that did not
  // change.
  connect(note_, &QLineEdit::editingFinished, this, &InstrumentCatalogueDialog::NoteEdited);
  connect(takeCurrent_, &QPushButton::clicked, this, &InstrumentCatalogueDialog::TakeCurrent);
  connect(clear_, &QPushButton::clicked, this, &InstrumentCatalogueDialog::Clear);
  connect(add, &QPushButton::clicked, this, &InstrumentCatalogueDialog::AddModel);
  connect(remove_, &QPushButton::clicked, this, &InstrumentCatalogueDialog::RemoveModel);
  connect(exportFile, &QPushButton::clicked, this, &InstrumentCatalogueDialog::ExportFile);
  connect(importFile, &QPushButton::clicked, this, &InstrumentCatalogueDialog::ImportFile);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Fills the list and the table for the first kind before the dialog is shown.
  ListModels(QString());
}

InstrumentKind InstrumentCatalogueDialog::kind() const {
  // An index of -1 (no current item) is read as the first kind.
  return kInstrumentKinds[std::max(0, kinds_->currentIndex())];
}

QString InstrumentCatalogueDialog::model() const {
  const QListWidgetItem* item = models_->currentItem();
  return item == nullptr ? QString() : item->text();
}

void InstrumentCatalogueDialog::Show(InstrumentKind kind, const QString& model) {
  // A changed index first lists the kind with no selection through the signal; the call below then
  // lists it again, this time selecting `model`.
  kinds_->setCurrentIndex(static_cast<int>(kind));
  ListModels(model);
}

void InstrumentCatalogueDialog::ListModels(const QString& select) {
  // Blocking the list keeps clear() and setCurrentRow from calling ShowModel on each change; it is
  // called once, at the end.
  const QSignalBlocker blocker(models_);
  models_->clear();
  int row = 0;
  for (const std::string& model : ListedModels(kind())) {
    auto* item = new QListWidgetItem(Utf8(model), models_);
    if (!IsFixedModel(kind(), model)) {
      // The engineer's own models, after the fixed catalogue, in italics.
      QFont own = item->font();
      own.setItalic(true);
      item->setFont(own);
      item->setToolTip(QStringLiteral("своя модель"));
    }
    // With no match, row stays 0 and the first model is shown. For example, a removed model's name
    // selects row 0.
    if (item->text() == select) row = models_->count() - 1;
  }
  // A kind with no models leaves no current item, and ShowModel shows "Моделей нет".
  models_->setCurrentRow(models_->count() > 0 ? row : -1);
  ShowModel();
}

void InstrumentCatalogueDialog::ShowModel() {
  const std::string model = this->model().toStdString();
  const bool any = !model.empty();
  const bool own = any && !IsFixedModel(kind(), model);
  heading_->setText(any ? Utf8(KindCaption(kind())) + QLatin1Char(' ') + this->model() +
                              (own ? QStringLiteral(" (своя модель)") : QString())
                        : QStringLiteral("Моделей нет"));
  // The entry holds the engineer's data and `shipped` holds the fixed data. A cell shows the
  // engineer's value first, then the fixed one, then nothing.
  const CatalogueEntry* entry = data_.catalogue().Find(kind(), model);
  const std::optional<ModelData> shipped = ShippedData(kind(), model);
  // Set while cells are written, so the itemChanged those writes cause is not taken as an edit.
  showing_ = true;
  const auto inputs = InputsOf(kind());
  values_->setRowCount(static_cast<int>(inputs.size()));
  for (int row = 0; row < values_->rowCount(); ++row) {
    const InstrumentInput& input = inputs[static_cast<std::size_t>(row)];
    const FieldKey* key = FindFieldKey(input.key);
    QString caption = Utf8(key->caption);
    // The unit after the caption, unless the caption names it already ("..., м3/час").
    if (!key->unit.empty() && !caption.endsWith(Utf8(key->unit))) {
      caption += QStringLiteral(", ") + Utf8(key->unit);
    }
    QTableWidgetItem* captionItem = Cell(*values_, row, kCaptionColumn, caption, Qt::ItemIsEnabled);
    captionItem->setToolTip(Utf8(input.key));
    // For example, an own value of "2.5" over a fixed "2.0" shows 2.5, with the entry's note as
    // the source, or kFromUserCatalogue when the note is empty.
    const std::string* own = entry != nullptr ? entry->data.Value(input.key) : nullptr;
    const std::string* fixed = shipped ? shipped->Value(input.key) : nullptr;
    Cell(*values_, row, kValueColumn,
         own != nullptr     ? Utf8(*own)
         : fixed != nullptr ? Utf8(*fixed)
                            : QString(),
         any ? Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
    const QString source =
        own != nullptr
            ? Utf8(entry->data.note.empty() ? std::string(kFromUserCatalogue) : entry->data.note)
        : fixed != nullptr ? Utf8(shipped->note)
                           : QString();
    Cell(*values_, row, kSourceColumn, source, Qt::ItemIsEnabled)->setToolTip(source);
  }
  // Done after every text is set, so rows grow to fit captions that wrap.
  values_->resizeRowsToContents();
  note_->setText(entry != nullptr ? Utf8(entry->data.note) : QString());
  note_->setEnabled(any);
  showing_ = false;
  takeCurrent_->setEnabled(any);
  // Clear is offered only when the engineer's data holds something, and removal only for own
  // models.
  clear_->setEnabled(entry != nullptr && !entry->data.empty());
  remove_->setEnabled(own);
}

bool InstrumentCatalogueDialog::Store(ModelData data) {
  // Works on a copy, so data_ changes only if Change accepts it; Change returns an empty text on
  // success. ShowModel runs either way, which puts a refused edit back as the catalogue holds it.
  InstrumentCatalogue changed = data_.catalogue();
  const std::string model = this->model().toStdString();
  // An own model keeps its entry even when empty, since AddModel adds a model as an empty entry.
  if (data.empty() && IsFixedModel(kind(), model)) {
    changed.Remove(kind(), model);  // a fixed model without data needs no entry
  } else {
    changed.Put({kind(), model, std::move(data)});
  }
  const QString error = data_.Change(std::move(changed));
  if (!error.isEmpty()) Tell(QStringLiteral("Справочник не записан: %1").arg(error));
  ShowModel();
  return error.isEmpty();
}

void InstrumentCatalogueDialog::ValueEdited(int row) {
  // The row indexes InputsOf(kind()) in the order ShowModel filled the rows.
  const InstrumentInput& input = InputsOf(kind())[static_cast<std::size_t>(row)];
  const QString typed = values_->item(row, kValueColumn)->text().trimmed();
  ModelData data = OwnData(data_.catalogue(), kind(), model().toStdString());
  const std::optional<ModelData> shipped = ShippedData(kind(), model().toStdString());
  const std::string* fixed = shipped ? shipped->Value(input.key) : nullptr;
  // Typing the fixed value where there is no own value is taken as clearing, so no own copy is
  // made. For example, with a fixed "1.6" and no own value, typing "1.6" stores no value.
  if (typed.isEmpty() ||
      (fixed != nullptr && typed.toStdString() == *fixed && data.Value(input.key) == nullptr)) {
    // Emptied: the engineer's value goes (the designation's, if any, shows again).
    data.SetValue(kind(), input.key, {});
    Store(std::move(data));
    return;
  }
  // A text that is not a number is refused; ShowModel then puts the earlier text back into the
  // cell.
  const std::optional<std::string> value = CatalogueValue(input.key, typed.toStdString());
  if (!value) {
    Tell(QStringLiteral("«%1» не является числом: значение не принято.").arg(typed));
    ShowModel();
    return;
  }
  data.SetValue(kind(), input.key, *value);
  Store(std::move(data));
}

void InstrumentCatalogueDialog::NoteEdited() {
  // The note is disabled when no model is selected, so nothing is stored for no model.
  if (!note_->isEnabled()) return;
  ModelData data = OwnData(data_.catalogue(), kind(), model().toStdString());
  const std::string note = note_->text().trimmed().toStdString();
  // An unchanged note, for example on focus loss alone, writes nothing.
  if (note == data.note) return;
  data.note = note;
  Store(std::move(data));
}

void InstrumentCatalogueDialog::TakeCurrent() {
  // The current data replaces every own value, and the earlier note is kept.
  ModelData data = data_.CurrentData(kind());
  data.note = OwnData(data_.catalogue(), kind(), model().toStdString()).note;
  Store(std::move(data));
}

void InstrumentCatalogueDialog::Clear() {
  // Through Store, a fixed model loses its entry, while an own model keeps an empty one.
  Store({});
}

void InstrumentCatalogueDialog::AddModel() {
  const QString name = askModelName(this);
  // Only a cancel stops here. An empty name from OK goes on to ModelNameProblem.
  if (name.isNull()) return;
  const std::string model = name.toStdString();
  if (const NameProblem problem = ModelNameProblem(model); problem != NameProblem::None) {
    Tell(QStringLiteral("Модель не добавлена: %1.").arg(Utf8(NameProblemInRussian(problem))));
    return;
  }
  const std::vector<std::string> listed = ListedModels(kind());
  // Checked against every name listed for the kind, fixed and own alike.
  if (std::ranges::find(listed, model) != listed.end()) {
    Tell(QStringLiteral("Модель «%1» уже есть в списке.").arg(name));
    return;
  }
  InstrumentCatalogue changed = data_.catalogue();
  changed.Put({kind(), model, {}});
  if (const QString error = data_.Change(std::move(changed)); !error.isEmpty()) {
    Tell(QStringLiteral("Справочник не записан: %1").arg(error));
    return;
  }
  // Relisting selects the new model by its name.
  ListModels(name);
}

void InstrumentCatalogueDialog::RemoveModel() {
  const std::string model = this->model().toStdString();
  // No selection and fixed models are ignored, matching the disabled button.
  if (model.empty() || IsFixedModel(kind(), model)) return;
  InstrumentCatalogue changed = data_.catalogue();
  changed.Remove(kind(), model);
  if (const QString error = data_.Change(std::move(changed)); !error.isEmpty()) {
    Tell(QStringLiteral("Справочник не записан: %1").arg(error));
    return;
  }
  // After removal, the kind's first model is shown.
  ListModels(QString());
}

void InstrumentCatalogueDialog::ExportFile() {
  // An empty path means the chooser was cancelled.
  const QString path = data_.exchangeFile.save(this, QString());
  if (path.isEmpty()) return;
  if (const QString error = data_.Export(path); !error.isEmpty()) {
    Tell(QStringLiteral("Файл «%1» не записан: %2").arg(QDir::toNativeSeparators(path), error));
  }
}

void InstrumentCatalogueDialog::ImportFile() {
  const QString path = data_.exchangeFile.open(this);
  if (path.isEmpty()) return;
  const QString shown = model();
  // The text Import returns is always shown. Relisting then keeps the model that was shown, or
  // shows the first one if it is gone.
  Tell(data_.Import(path));
  ListModels(shown);
}

void InstrumentCatalogueDialog::Tell(const QString& text) {
  if (data_.message) {
    data_.message(windowTitle(), text);
  } else {
    QMessageBox::information(this, windowTitle(), text);
  }
}

}  // namespace gascalc::app
