// Opens the maker's web site in the user's browser. The outcome is not checked: no browser
// or no network simply means nothing happens.
#pragma once

#include <QUrl>
#include <functional>

namespace gascalc::app {

// The maker's site (a reserved example domain stands in for the address).
inline constexpr const char* kMakerSiteAddress = "https://www.example.com/";

class SiteLauncher {
 public:
  using Opener = std::function<bool(const QUrl&)>;

  SiteLauncher();  // opens through the desktop's URL handler
  void Open() const;
  // Tests put a recorder here so that no browser starts.
  void SetOpener(Opener opener) { opener_ = std::move(opener); }

 private:
  Opener opener_;
};

}  // namespace gascalc::app
