// Recovery copies with several copies of the program running: each keeps its own file, locked
// while it runs; a copy starting offers only the files whose owner is gone, the newest first,
// naming when each was written and its file; a running copy's file is never touched. The other
// copies are real processes: this suite started again as one window holding typed inputs.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <memory>

#include "app/input_set_files.h"
#include "app/recovery_copies.h"
#include "sheets/flow_sheet.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

const char* const kChildFlow = "GASCALC_TEST_COPY_FLOW";
const char* const kChildStop = "GASCALC_TEST_COPY_STOP";
constexpr int kWaitMs = 30000;

// Run only as another copy, by RecoveryCopiesTest: types the design flow it is given, says
// where its recovery copy is, and runs until told to close.
TEST(RecoveryCopyOfAnotherProcess, DISABLED_HoldsTypedInputsUntilToldToClose) {
  const QString flow = qEnvironmentVariable(kChildFlow);
  const QString stop = qEnvironmentVariable(kChildStop);
  ASSERT_FALSE(flow.isEmpty());
  SchemaRoot root;
  MainWindow window(root);
  window.dialogs().askToSave = [](QWidget*) { return QMessageBox::Discard; };
  window.show();
  root.Start();
  root.flow().designFlow().UserEdit(flow.toStdString(), static_cast<int>(flow.size()));
  const RecoveryCopies& own = window.files().recovery();
  QTRY_VERIFY_WITH_TIMEOUT(!own.ownPath().isEmpty() && QFile::exists(own.ownPath()), kWaitMs);
  std::printf("\ncopy %s\n", QFile::encodeName(own.ownPath()).constData());
  std::fflush(stdout);
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stop), 10 * kWaitMs);
  window.close();
}

class RecoveryCopiesTest : public WindowTest {
 protected:
  RecoveryCopiesTest() { QDir(RecoveryCopies::Folder()).removeRecursively(); }
  ~RecoveryCopiesTest() override {
    for (auto& copy : copies_) {
      copy->kill();
      copy->waitForFinished();
    }
    window_.close();  // its own recovery copy goes with its lock first
    QDir(RecoveryCopies::Folder()).removeRecursively();
  }

  // Another copy of the program holding unsaved inputs; returns its recovery copy's file.
  QString StartCopy(const QString& flow, const QString& stop) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFlow), flow);
    environment.insert(QString::fromLatin1(kChildStop), stop);
    process->setProcessEnvironment(environment);
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_filter=RecoveryCopyOfAnotherProcess.*")});
    QByteArray said;
    QString path;
    while (path.isEmpty() && process->waitForReadyRead(kWaitMs)) {
      said += process->readAllStandardOutput();
      for (const QByteArray& line : said.split('\n')) {
        if (line.startsWith("copy ")) path = QFile::decodeName(line.mid(5));
      }
    }
    EXPECT_FALSE(path.isEmpty()) << said.toStdString();
    copies_.push_back(std::move(process));
    return path;
  }

  std::vector<std::unique_ptr<QProcess>> copies_;
};

TEST_F(RecoveryCopiesTest, EachRunningCopyKeepsItsOwnAndACrashedOnesIsRestored) {
  const QString stopFirst = files_.filePath(QStringLiteral("stop-first"));
  const QString stopSecond = files_.filePath(QStringLiteral("stop-second"));
  const QString first = StartCopy(QStringLiteral("41"), stopFirst);
  const QString second = StartCopy(QStringLiteral("42"), stopSecond);
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  EXPECT_NE(first, second);
  EXPECT_NE(ReadBytes(first).find("flow.design_flow = 41\n"), std::string::npos);
  EXPECT_NE(ReadBytes(second).find("flow.design_flow = 42\n"), std::string::npos);

  // A copy starting now (this one) offers neither: both owners run.
  recoverAnswer_ = true;
  EXPECT_FALSE(window_.files().OfferRecovery());
  EXPECT_EQ(recoveryQuestions_, 0);
  EXPECT_TRUE(QFile::exists(first));
  EXPECT_TRUE(QFile::exists(second));

  // The first crashes: its copy stays, and is the one offered and restored.
  copies_[0]->kill();
  ASSERT_TRUE(copies_[0]->waitForFinished(kWaitMs));
  EXPECT_TRUE(QFile::exists(first));
  ASSERT_TRUE(window_.files().OfferRecovery());
  EXPECT_EQ(recoveryOffers_, QStringList{first});
  EXPECT_EQ(window_.root().flow().designFlow().text(), "41");
  EXPECT_TRUE(window_.inputWatch().modified());
  // Restored, the inputs are this copy's own: its file holds them, the left one is gone.
  EXPECT_NE(ReadBytes(window_.files().recovery().ownPath()).find("flow.design_flow = 41\n"),
            std::string::npos);
  EXPECT_FALSE(QFile::exists(first));
  // The running copy's file was never touched.
  EXPECT_NE(ReadBytes(second).find("flow.design_flow = 42\n"), std::string::npos);

  // The second ends cleanly: its copy goes with it.
  WriteBytes(stopSecond, "");
  ASSERT_TRUE(copies_[1]->waitForFinished(kWaitMs));
  EXPECT_EQ(copies_[1]->exitCode(), 0) << copies_[1]->readAll().toStdString();
  EXPECT_FALSE(QFile::exists(second));
}

TEST_F(RecoveryCopiesTest, LeftCopiesAreOfferedNewestFirstNamingTheirTimeAndFile) {
  const QDir folder(RecoveryCopies::Folder());
  ASSERT_TRUE(QDir().mkpath(folder.path()));
  struct Left {
    const char* name;
    const char* flow;
    int hoursAgo;
    bool answer;  // restore it
  };
  // A copy of an older version's single file is offered as well.
  const Left left[] = {
      {"recovery-1-1.gascalc", "31", 3, false},
      {"recovery-2-2.gascalc", "32", 1, false},
      {"recovery.gascalc", "33", 2, true},
  };
  const QDateTime now = QDateTime::currentDateTime();
  for (const Left& copy : left) {
    const QString path = folder.filePath(QString::fromLatin1(copy.name));
    WriteBytes(path, std::string("flow.design_flow = ") + copy.flow + "\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(now.addSecs(-3600 * copy.hoursAgo), QFileDevice::FileModificationTime));
  }
  std::vector<QString> offered;
  std::vector<QString> texts;
  window_.dialogs().askToRecover = [&](QWidget*, const LeftRecoveryCopy& copy) {
    offered.push_back(QFileInfo(copy.path).fileName());
    texts.push_back(RecoveryCopyText(copy));
    for (const Left& c : left) {
      if (offered.back() == QString::fromLatin1(c.name)) return c.answer;
    }
    return false;
  };
  ASSERT_TRUE(window_.files().OfferRecovery());
  // The newest first; the one declined is deleted, the one restored too; the oldest, never
  // reached, stays for a later start.
  EXPECT_EQ(offered, (std::vector<QString>{QStringLiteral("recovery-2-2.gascalc"),
                                           QStringLiteral("recovery.gascalc")}));
  EXPECT_EQ(window_.root().flow().designFlow().text(), "33");
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("recovery-2-2.gascalc"))));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("recovery.gascalc"))));
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("recovery-1-1.gascalc"))));
  // Each question names when its copy was written and its file.
  ASSERT_EQ(texts.size(), 2U);
  EXPECT_TRUE(texts[0].contains(now.addSecs(-3600).toString(QStringLiteral("dd.MM.yyyy HH:mm"))))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains(
      QDir::toNativeSeparators(folder.filePath(QStringLiteral("recovery-2-2.gascalc")))));
  EXPECT_TRUE(texts[1].contains(now.addSecs(-7200).toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
}

}  // namespace
}  // namespace gascalc::app::testing
