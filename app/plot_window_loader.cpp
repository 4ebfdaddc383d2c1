#include "app/plot_window_loader.h"

#include <QCoreApplication>
#include <QLibrary>

#include "app/atomic_file.h"
#include "app/font_mapping.h"
#include "inputs/input_keys.h"
#include "report/report.h"
#include "report/sweep.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc::app {

// The program's functions that the plot window's library calls. A program takes from a static
// library only what it calls itself; naming them here (an object with external linkage, so it
// is kept) puts them in every program that can load the library.
extern const void* const kFunctionsForThePlotWindow[];
const void* const kFunctionsForThePlotWindow[] = {
    reinterpret_cast<const void*>(&RunSweep),
    reinterpret_cast<const void*>(&RenderSweepCsv),
    reinterpret_cast<const void*>(&FailureLines),
    reinterpret_cast<const void*>(&FailingRanges),
    reinterpret_cast<const void*>(&CurrentInputs),
    reinterpret_cast<const void*>(&OperatingRange),
    reinterpret_cast<const void*>(&AxisTitleOf),
    reinterpret_cast<const void*>(&FieldKeys),
    reinterpret_cast<const void*>(&ChoiceKeys),
    reinterpret_cast<const void*>(&OneLine),
    reinterpret_cast<const void*>(&WidgetFont),
    reinterpret_cast<const void*>(&WriteFileAtomically),
    reinterpret_cast<const void*>(&IsCompleteNumber),
    reinterpret_cast<const void*>(&LowerAscii),
    reinterpret_cast<const void*>(&TextToReal),
    reinterpret_cast<const void*>(&RealToText),
};

PlotWindowHandle* LoadPlotWindow(SchemaRoot& root, QWidget* owner, QString& problem) {
  // Beside the program (the build tree), else where it is installed; never unloaded, since
  // the window it makes lives on.
  static QLibrary library;
  if (!library.isLoaded()) {
    const QString program = QCoreApplication::applicationDirPath();
    for (const QString& folder :
         {program, program + QStringLiteral("/" GASCALC_PLOT_FROM_PROGRAM)}) {
      library.setFileName(folder + QStringLiteral("/libgascalc_plot"));
      if (library.load()) break;
    }
  }
  auto create =
      reinterpret_cast<CreatePlotWindowFunction>(library.resolve(kCreatePlotWindowSymbol));
  if (create == nullptr) {
    problem = library.errorString();
    return nullptr;
  }
  return create(root, owner);
}

}  // namespace gascalc::app
