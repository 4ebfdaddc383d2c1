/*
 * Opens the fixed address through a replaceable opener, ignoring its result.
 */
#include "app/site_launcher.h"

#include <QDesktopServices>

namespace gascalc::app {

SiteLauncher::SiteLauncher()
    : opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

void SiteLauncher::Open() const {
  if (opener_) static_cast<void>(opener_(QUrl(QString::fromLatin1(kMakerSiteAddress))));
}

}  // namespace gascalc::app
