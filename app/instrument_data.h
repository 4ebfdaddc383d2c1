// The engineer's instrument catalogue in the window. It is read at start from the user's data
// folder (beside the recovery copy) and written atomically after each change; a damaged file is
// kept aside under another name, with a message, and never written over. A model chosen by the
// user in the instrument strip has its data typed into its fields, as the user would type them
// (each undone by Ctrl+Z); the strip's tooltip says what was filled from where. Nothing else
// fills: loading a file, recovery or a fresh start only select the list's item.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "app/file_chooser.h"
#include "inputs/instrument_catalogue.h"

class QWidget;

namespace gascalc {
class SchemaRoot;
}

namespace gascalc::app {

class ShownRoot;

inline constexpr const char* kCatalogueFilter = "Справочник приборов (*.json)";
// The strip's tooltip before any model was chosen.
inline constexpr const char* kStripTip =
    "При выборе модели ее данные из справочника приборов вносятся в поля страниц "
    "(Файл → Справочник приборов…)";

// What to do with a model whose imported data differs from the catalogue's.
enum class ConflictAnswer { Replace, Keep, ReplaceAll, KeepAll };

class InstrumentData : public QObject {
  Q_OBJECT

 public:
  // Of `window`, whose client area holds the sheets' widgets of the root shown; all outlive
  // this object.
  InstrumentData(QWidget& window, QWidget& clientArea, ShownRoot& shown);

  // The catalogue file: instruments.json in the folder of the recovery copy.
  static QString CataloguePath();

  const InstrumentCatalogue& catalogue() const { return catalogue_; }
  // Takes `changed` as the catalogue: writes it and lists its own models in the window. The
  // reason when it could not be written (then nothing changes), "" on success.
  QString Change(InstrumentCatalogue changed);
  // Writes the catalogue into `path` for a colleague: the reason on failure, "" on success.
  QString Export(const QString& path) const;
  // Merges the catalogue file `path` into this one, asking about each model whose data differs;
  // what was done, or why nothing was.
  QString Import(const QString& path);

  // The model's inputs as the pages hold them now (those holding a complete number).
  ModelData CurrentData(InstrumentKind kind) const;
  // The lines about the last fill of each list ("" for a list not chosen since the start or the
  // last file).
  QString FillLines() const;

  // Answers that tests put in place of the desktop's: a message about the catalogue file (a
  // warning box by default), a question about an import conflict, the files exchanged.
  std::function<void(const QString& title, const QString& text)> message;
  std::function<ConflictAnswer(const CatalogueEntry& current, const CatalogueEntry& incoming)>
      askConflict;
  FileChooser exchangeFile;

 private:
  void Load();
  void Tell(const QString& text) const;
  // Listens to the strip's lists of the window's current root.
  void FollowStrip(SchemaRoot& root);
  void Fill(InstrumentKind kind);
  void ShowFillLines();

  QWidget& window_;
  QWidget& clientArea_;
  ShownRoot& shown_;
  InstrumentCatalogue catalogue_;
  // A damaged file that could not be put aside: the catalogue is not written over it.
  bool writable_ = true;
  std::array<QString, std::size(kInstrumentKinds)> fillLines_;
  // The list's current item changed by the user and its choice is not yet handled.
  std::array<bool, std::size(kInstrumentKinds)> choicePending_{};
};

}  // namespace gascalc::app
