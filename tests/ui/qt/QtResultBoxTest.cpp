// The Qt face's result box with a long text in it: a megabyte line is held as several blocks
// of the document, yet a copy of the whole box is its text exactly; a CLEAR while a text goes
// in leaves the document empty.

#include "qt/CMultiLineEdit.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/qt/QtDialog.h"
#include "ui/ControlIds.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include <string>

namespace {

using pagetap::test::QtDialogOf;
using pagetap::test::U16;

class QtResultBox : public pagetap::test::ShownDialog {};

}  // namespace

TEST_F(QtResultBox, ALongLineIsHeldInBlocksAndCopiedAsTheTextStands) {
  std::string body(1u << 20, ' ');
  for (std::size_t at = 0; at < body.size(); ++at) body[at] = static_cast<char>('!' + at % 90);
  // A character past U+FFFF, two UTF-16 units, where the box's first 8 K-unit slice ends.
  body.replace(8 * 1024 - 1, 4, "\xF0\x9F\x98\x80");
  for (int line = 0; line < 20000; ++line) body += "\r\nline " + std::to_string(line);
  auto* result = qobject_cast<CMultiLineEdit*>(QtDialogOf(Driver()).GetDlgItem(IDC_RESULT));
  ASSERT_NE(result, nullptr);
  const QString expected = result->Text() + "\r\n" + QString::fromStdString(body) + "\r\n";

  Driver().Dialog().AppendToResult(U16(body));
  ASSERT_TRUE(Driver().WaitFor([result] { return !result->Appending(); }, 20000));
  ASSERT_TRUE(result->Text() == expected);
  EXPECT_GT(result->blockCount(), 20000 + 50) << "the long line is held in blocks";
  result->selectAll();
  result->copy();
  QString copied = expected;
  copied.replace("\r\n", "\n");
  EXPECT_TRUE(QGuiApplication::clipboard()->text() == copied);

  Driver().Dialog().AppendToResult(U16(body));
  ASSERT_TRUE(result->Appending());
  Driver().Press(ID_EDIT_CLEAR);
  Driver().ProcessEvents();  // a turn already due finds nothing left to append
  EXPECT_TRUE(result->toPlainText().isEmpty());
}
