// Program entry, kept apart from main() so that the start decision can be tested: "/ih" as
// the whole first argument shows the maker's information box and ends; anything else builds
// the schema and the main window and runs the message loop, with the input set FILE loaded
// when one is named (`gascalc FILE`, as a desktop opens a file with the program).
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace gascalc::app {

inline constexpr const char* kMakerInfoText = "Сделано в Zovra.";
inline constexpr const char* kMakerInfoCaption = "Zovra Info";

enum class StartMode {
  MakerInfo,  // "/ih": the information box, then the end; no window is created
  Window,     // the calculator
};

struct StartOptions {
  StartMode mode = StartMode::Window;
  // Hidden options for measuring and checking the window; the user never needs them.
  bool exitAfterPaint = false;  // --exit-after-paint: end once the window has been painted
  QString grabPath;             // --grab=FILE: save the painted window as an image, then end
  QString inputSetPath;         // the first argument that is not an option: loaded at start
};

// `arguments` are the command-line arguments after the program name, as given (before the
// toolkit takes its own). Only the first one can be "/ih", compared case-sensitively and
// whole; the first argument not starting with '-' names the input set to load; other
// arguments are ignored.
StartOptions ParseStartArguments(const std::vector<std::string>& arguments);

// Installs the toolkit's own Russian texts (the fields' context menu, the standard buttons and
// dialogs) from the toolkit's translations folder; false when they are not installed, and the
// toolkit then speaks English. An application must exist.
bool InstallToolkitTranslations();

// Sets the toolkit up as the program runs it: the Fusion style, its picture cache held small,
// the Russian translations and the controls' fonts. The benchmarks that drive the real window
// call it too, so that they measure the program's setup. An application must exist.
void SetUpToolkit();

// Runs the program; argc and argv as main() received them. Returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace gascalc::app
