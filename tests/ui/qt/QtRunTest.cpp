// What only the Qt program has around its loop: the window system's "-iconic" request and a
// window that starts minimised, and an offscreen platform without screens.

#include "app/Run.h"
#include "tests/ui/qt/QtDialog.h"
#include "ui/ControlIds.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

using pagetap::test::RunWith;

}  // namespace

// A minimised window is not painted, but its icon is what the taskbar shows.
TEST(Run, ShowsTheDialogMinimisedWhenAskedWithItsIcon) {
  bool minimised = false;
  bool icon = false;
  EXPECT_EQ(RunWith(Qt::WindowMinimized,
                    [&](CQtDialog& dialog) {
                      minimised = dialog.isMinimized();
                      icon = !dialog.windowIcon().isNull();
                      QTest::mouseClick(dialog.GetDlgItem(IDCANCEL), Qt::LeftButton);
                    }),
            2);
  EXPECT_TRUE(minimised);
  EXPECT_TRUE(icon);
}

TEST(StartupWindowState, OnlyTheWindowSystemsIconicRequestCounts) {
  EXPECT_EQ(StartupWindowState({"pagetap"}), Qt::WindowNoState);
  EXPECT_EQ(StartupWindowState({"pagetap", "-iconic"}), Qt::WindowMinimized);
  EXPECT_EQ(StartupWindowState({"pagetap", "http://127.0.0.1/", "-iconic", "--help"}),
            Qt::WindowMinimized);
  EXPECT_EQ(StartupWindowState({"pagetap", "--iconic", "iconic", "-v", "--help", "x y"}),
            Qt::WindowNoState);
  EXPECT_EQ(StartupWindowState({"-iconic"}), Qt::WindowNoState) << "the program's own name";
}

TEST(Program, EndsWithExitCode0WhenTheDialogCannotBeBuilt) {
  // An offscreen platform without screens: Qt starts, but no window can be made.
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  QFile configuration(directory.filePath("no-screens.json"));
  ASSERT_TRUE(configuration.open(QIODevice::WriteOnly));
  configuration.write(R"({"screens": []})");
  configuration.close();

  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.fileName());
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(PAGETAP_PROGRAM), {"--help", "-x", "some arguments"});
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}
