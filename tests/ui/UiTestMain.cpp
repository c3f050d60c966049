// The UI tests run the real dialog on Qt's offscreen platform unless told otherwise. Death
// tests start the test program afresh, as a process that forks after Qt made threads must not
// go on running.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The offscreen platform's screens: the first large enough for the dialog at its own font,
  // a small one beside it.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PAGETAP_QT_SCREENS);
  }
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
