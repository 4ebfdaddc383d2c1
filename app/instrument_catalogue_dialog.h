// "Справочник приборов…": the four kinds of instruments, their models (the fixed catalogue and
// the engineer's own) and each model's data with the inputs' captions and units. The engineer
// edits a value (one the field would not take is refused), takes the model's inputs as the
// pages hold them, clears the model's data, adds and removes own models, and exchanges
// catalogue files with colleagues. Every change is written at once.
#pragma once

#include <QDialog>
#include <functional>

#include "inputs/instrument_catalogue.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace gascalc::app {

class InstrumentData;

class InstrumentCatalogueDialog : public QDialog {
  Q_OBJECT

 public:
  InstrumentCatalogueDialog(InstrumentData& data, QWidget* owner);

  // The name of a new own model, or "" when the user cancelled; tests answer it themselves.
  std::function<QString(QWidget* owner)> askModelName;

  // Shows `model` of `kind` (when listed).
  void Show(InstrumentKind kind, const QString& model);
  InstrumentKind kind() const;
  // The model shown, or "".
  QString model() const;

 private:
  void ListModels(const QString& select);
  void ShowModel();
  // Writes the model's data as `data`; false (and a message) when it could not.
  bool Store(ModelData data);
  void ValueEdited(int row);
  void NoteEdited();
  void TakeCurrent();
  void Clear();
  void AddModel();
  void RemoveModel();
  void ExportFile();
  void ImportFile();
  void Tell(const QString& text);

  InstrumentData& data_;
  QComboBox* kinds_;
  QListWidget* models_;
  QLabel* heading_;
  QTableWidget* values_;
  QLineEdit* note_;
  QPushButton* takeCurrent_;
  QPushButton* clear_;
  QPushButton* remove_;
  bool showing_ = false;  // the table is being filled: its changes are not edits
};

}  // namespace gascalc::app
