// The window's files that are not what they seem: a FIFO, a device or a folder where an input
// set, the recovery copy or a recent file should be, a recent list longer than the program
// writes, and a settings file far larger than the program's own.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "app/input_set_files.h"
#include "app/program_settings.h"
#include "app/recovery_copies.h"
#include "sheets/flow_sheet.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

class WindowFilesTest : public WindowTest {
 protected:
  WindowFilesTest() {
    RemoveRecovery();
    QSettings(QStringLiteral("gascalc"), QStringLiteral("gascalc")).remove("recentFiles");
  }
  ~WindowFilesTest() override { RemoveRecovery(); }

  // A copy left by a program that is gone, in the folder of every copy.
  static QString LeftCopy() {
    return RecoveryCopies::Folder() + QStringLiteral("/recovery-1-1.gascalc");
  }
  static void RemoveRecovery() {
    const QString recovery = LeftCopy();
    if (QFileInfo(recovery).isDir()) QDir(recovery).removeRecursively();
    QFile::remove(recovery);
  }
  QString PathOf(const char* name) const { return files_.filePath(QString::fromUtf8(name)); }
};

// Opening a FIFO for reading waits for a writer: a window that did so would hang here.
TEST_F(WindowFilesTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  const QString fifo = PathOf("fifo.gascalc");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = PathOf("folder.gascalc");
  ASSERT_TRUE(QDir().mkpath(folder));
  struct Case {
    QString path;
    const char* reason;
  };
  const Case cases[] = {
      {fifo, "не обычный файл"},
      {folder, "это каталог"},
      {QStringLiteral("/dev/null"), "не обычный файл"},
      {PathOf("missing.gascalc"), "нет такого файла или каталога"},
  };
  const std::string designFlow = window_.root().flow().designFlow().text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    fileMessages_.clear();
    EXPECT_FALSE(window_.files().LoadInputSet(c.path));
    ASSERT_EQ(fileMessages_.size(), 1U);
    EXPECT_NE(fileMessages_.front().find(c.path.toStdString()), std::string::npos);
    EXPECT_NE(fileMessages_.front().find(c.reason), std::string::npos) << fileMessages_.front();
    EXPECT_EQ(window_.root().flow().designFlow().text(), designFlow);
  }
  // A recent file that has become a FIFO is refused the same way.
  WriteBytes(PathOf("recent.gascalc"), "flow.design_flow = 77\n");
  ASSERT_TRUE(window_.files().LoadInputSet(PathOf("recent.gascalc")));
  QFile::remove(PathOf("recent.gascalc"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf("recent.gascalc")).constData(), 0600), 0);
  QMenu menu;
  window_.files().FillRecentMenu(menu);
  ASSERT_FALSE(menu.actions().isEmpty());
  fileMessages_.clear();
  menu.actions().front()->trigger();
  ASSERT_EQ(fileMessages_.size(), 1U);
  EXPECT_NE(fileMessages_.front().find("не обычный файл"), std::string::npos);
}

TEST_F(WindowFilesTest, ARecoveryCopyThatIsNoFileIsNotOffered) {
  const QString recovery = LeftCopy();
  QDir().mkpath(QFileInfo(recovery).absolutePath());
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "folder");
    RemoveRecovery();
    if (fifo) {
      ASSERT_EQ(::mkfifo(QFile::encodeName(recovery).constData(), 0600), 0);
    } else {
      ASSERT_TRUE(QDir().mkpath(recovery));
    }
    recoveryQuestions_ = 0;
    EXPECT_FALSE(window_.files().OfferRecovery());
    EXPECT_EQ(recoveryQuestions_, 0);
    EXPECT_TRUE(fileMessages_.empty());
  }
  // A real copy still is.
  RemoveRecovery();
  WriteBytes(recovery, "flow.design_flow = 77\n");
  recoverAnswer_ = true;
  EXPECT_TRUE(window_.files().OfferRecovery());
  EXPECT_EQ(recoveryQuestions_, 1);
}

TEST_F(WindowFilesTest, TheRecentListIsCappedWhenRead) {
  QStringList written;
  for (int i = 0; i < 9; ++i) written << PathOf("set") + QString::number(i) + ".gascalc";
  QSettings(QStringLiteral("gascalc"), QStringLiteral("gascalc"))
      .setValue(QStringLiteral("recentFiles"), written);
  EXPECT_EQ(window_.files().RecentFiles(), written.mid(0, kRecentFileCount));
  QMenu menu;
  window_.files().FillRecentMenu(menu);
  EXPECT_EQ(menu.actions().size(), kRecentFileCount);
}

// The toolkit reads a settings file whole: one far larger than the program's own is not read
// (nor written), and the program goes on without it.
TEST_F(WindowFilesTest, AHugeSettingsFileIsNotRead) {
  const QString file = SettingsFileName();
  ASSERT_EQ(file, QSettings(QStringLiteral("gascalc"), QStringLiteral("gascalc")).fileName());
  const QString kept = file + QStringLiteral(".kept");
  QFile::remove(kept);
  const bool had = QFile::exists(file) && QFile::rename(file, kept);

  // A valid settings file, padded with comment lines past the limit.
  std::string huge = "[General]\nrecentFiles=" + PathOf("a.gascalc").toStdString() + "\n";
  while (huge.size() <= static_cast<std::size_t>(kMaxSettingsBytes))
    huge += ";" + std::string(99, 'x') + "\n";
  QDir().mkpath(QFileInfo(file).absolutePath());
  WriteBytes(file, huge);
  EXPECT_TRUE(window_.files().RecentFiles().isEmpty());
  EXPECT_FALSE(ReadSetting(QStringLiteral("recentFiles")).isValid());
  WriteBytes(PathOf("b.gascalc"), "flow.design_flow = 77\n");
  EXPECT_TRUE(window_.files().LoadInputSet(PathOf("b.gascalc")));
  EXPECT_EQ(ReadBytes(file), huge) << "the file is left as it was";

  // Within the limit it is read.
  const std::string small = "[General]\nrecentFiles=" + PathOf("a.gascalc").toStdString() + "\n";
  WriteBytes(file, small);
  EXPECT_EQ(window_.files().RecentFiles(), QStringList{PathOf("a.gascalc")});

  QFile::remove(file);
  if (had) QFile::rename(kept, file);
}

}  // namespace
}  // namespace gascalc::app::testing
