// Every file the window writes (input sets, plot exports) is written in full to a temporary
// file beside the target, which replaces the target only when the whole of it reached the
// disk; otherwise the target stays as it was and the temporary file is removed.
#pragma once

#include <QString>
#include <functional>

class QSaveFile;

namespace gascalc::app {

// Opens a temporary file for `path`, lets `write` fill it (false: it failed), checks that
// everything written is in the file (a write cut short by a file size limit passes the
// toolkit's own checks) and puts it in place. Returns "" on success, else the reason.
QString WriteFileAtomically(const QString& path, const std::function<bool(QSaveFile&)>& write);

}  // namespace gascalc::app
