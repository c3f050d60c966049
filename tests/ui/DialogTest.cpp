// The dialog as built from its template: controls, geometry, tab order and the state after
// initialisation.

#include "tests/ui/DialogFixture.h"
#include "ui/ControlIds.h"
#include "ui/DialogFit.h"
#include "ui/DialogTemplate.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pagetap::test::ControlInfo;
using pagetap::test::ControlKind;
using pagetap::test::CreateDialog;
using pagetap::test::DialogDriver;
using pagetap::test::PictureShown;
using pagetap::test::PixelRect;
using pagetap::test::ScopedEnvironment;
using pagetap::test::ShowDialog;
using pagetap::test::ShownDialog;
using pagetap::test::U16;

// One template entry as the dialog must show it: the rect is in dialog units and is compared only
// after MapDialogRect turns it into client pixels, and the text is UTF-8, compared after U16.
struct ExpectedControl {
  int id;
  ControlKind kind;
  const char* text;
  DialogRect rect;
};

// Short aliases keep each kExpected row on one line; the list view and the picture occur once and
// stay spelled out.
constexpr ControlKind kPush = ControlKind::PushButton;
constexpr ControlKind kCheck = ControlKind::CheckBox;
constexpr ControlKind kLine = ControlKind::LineEdit;
constexpr ControlKind kTextBox = ControlKind::TextBox;
constexpr ControlKind kLabel = ControlKind::Label;

// Dialog template 129 as the dialog must show it; button 1018 already renamed.
const std::vector<ExpectedControl> kExpected = {
    {1, kPush, "ReturnList", {73, 139, 40, 14}},
    {2, kPush, "Cancel", {73, 279, 50, 14}},
    {57664, kPush, "&CLEAR", {159, 273, 42, 17}},
    {1000, kPush, "GET", {6, 268, 42, 17}},
    {1001, kTextBox, "", {3, 158, 212, 104}},
    {-1, kLabel, "URL", {4, 7, 30, 14}},
    {1002, kLine, "", {38, 4, 175, 14}},
    {-1, kLabel, "Referer", {5, 38, 30, 14}},
    {1003, kLine, "", {38, 36, 175, 14}},
    {1004, kCheck, "Debug", {6, 114, 32, 10}},
    {1005, kCheck, "Head", {43, 114, 35, 10}},
    {-1, kLabel, "PostData", {2, 77, 30, 14}},
    {1006, kTextBox, "", {38, 71, 175, 42}},
    {1007, kPush, "uPaste", {70, 20, 28, 14}},
    {1008, kPush, "rPaste", {39, 54, 28, 14}},
    {1009, kPush, "pPaste", {132, 54, 28, 14}},
    {1010, kPush, "pClear", {173, 54, 28, 14}},
    {1011, kPush, "rClear", {75, 54, 28, 14}},
    {1012, kPush, "uClear", {106, 20, 28, 14}},
    {1013, kCheck, "SendCookie", {6, 127, 53, 10}},
    {1014, kCheck, "SaveCookie", {6, 140, 53, 10}},
    {1015, kPush, "POST", {7, 289, 42, 17}},
    {1016, ControlKind::ListView, "", {217, 2, 136, 307}},
    {1017, ControlKind::Picture, "", {357, 6, 344, 161}},
    {1018, kPush, "本周最热视频", {136, 131, 75, 20}},
};

// Expected text of IDC_RESULT after initialisation; its line breaks are CR LF because Text reports
// breaks that way.
const char* const kUsageText =
    "使用方法:\r\n\r\n点击本周最热视频,取得用户列。\r\n\r\n单击用户名可显示获得的用户图片。\r\n\r\n"
    "取得列表后可以双击用户名获得用户详细列表。";

}  // namespace

// The controls must come in kExpected's order, labels with id -1 included, since Controls lists
// them in creation order.
TEST_F(ShownDialog, BuildsTheTemplatesControlsInOrderAtTheirPixelPlaces) {
  const std::vector<ControlInfo> controls = Driver().Controls();
  // ASSERT rather than EXPECT, so the loop below never indexes kExpected past its end.
  ASSERT_EQ(controls.size(), kExpected.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // One-based position in kExpected, so a failure names the row to look at.
    SCOPED_TRACE("control #" + std::to_string(i + 1));
    const ExpectedControl& expected = kExpected[i];
    EXPECT_EQ(controls[i].m_id, expected.id);
    EXPECT_EQ(controls[i].m_kind, expected.kind);
    EXPECT_EQ(controls[i].m_text, U16(expected.text));
    // Both sides go through the same face's mapping, so the check holds whatever font and pixel
    // scale the face uses.
    EXPECT_EQ(controls[i].m_rect, Driver().MapDialogRect(expected.rect));
    EXPECT_TRUE(controls[i].m_visible);
  }

  const pagetap::test::DialogFrame frame = Driver().Frame();
  // The client area must be exactly the whole template, kDialogWidth by kDialogHeight dialog
  // units, in pixels.
  const pagetap::test::PixelRect whole =
      Driver().MapDialogRect({0, 0, kDialogWidth, kDialogHeight});
  EXPECT_EQ(frame.m_client_width, whole.m_width);
  EXPECT_EQ(frame.m_client_height, whole.m_height);
  EXPECT_FALSE(frame.m_resizable) << "the dialog is not resizable";
  EXPECT_FALSE(frame.m_maximise_box);
  EXPECT_TRUE(frame.m_minimise_box);

  // Frame, caption and close box on the screen.
  const PixelRect window = Driver().WindowRect();
  const PixelRect work = Driver().WorkArea();
  // The window, frame included, must lie inside the work area: its left and top edges not before
  // it, its right and bottom edges not past it.
  EXPECT_GE(window.m_x, work.m_x);
  EXPECT_GE(window.m_y, work.m_y);
  EXPECT_LE(window.m_x + window.m_width, work.m_x + work.m_width);
  EXPECT_LE(window.m_y + window.m_height, work.m_y + work.m_height);
}

// Each edit is named after the label right before it, as Windows names a dialog's edits; the
// result box, the list and the picture control have names of their own.
TEST_F(ShownDialog, NamesTheEditsTheListAndThePictureForScreenReaders) {
  const std::vector<ControlInfo> controls = Driver().Controls();
  int labelled = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlInfo& control = controls[i];
    // Only the single-line edits, the text boxes, the list view and the picture must have a name;
    // buttons, check boxes and labels are skipped.
    if (control.m_kind != kLine && control.m_kind != kTextBox &&
        control.m_kind != ControlKind::ListView && control.m_kind != ControlKind::Picture) {
      continue;
    }
    const std::u16string name = Driver().AccessibleName(control.m_id);
    EXPECT_FALSE(name.empty()) << "control " << control.m_id;
    // The label rule applies only where the control created just before is a label: in kExpected
    // that holds for 1002 after URL, 1003 after Referer and 1006 after PostData, hence three. 1001
    // follows GET, the list follows POST and the picture follows the list, so they only need a
    // non-empty name.
    if (i > 0 && controls[i - 1].m_kind == kLabel) {
      EXPECT_EQ(name, controls[i - 1].m_text) << "control " << control.m_id;
      ++labelled;
    }
  }
  EXPECT_EQ(labelled, 3) << "URL, Referer and PostData";
}

TEST_F(ShownDialog, StartsWithTheUsageTextTheUserColumnsAndTheWorkbenchDisabled) {
  EXPECT_EQ(Driver().Caption(), u"pagetap");
  EXPECT_EQ(Driver().Text(IDC_RESULT), U16(kUsageText));
  EXPECT_EQ(Driver().Text(IDC_USERINFO), U16("本周最热视频"));
  EXPECT_NE(CMainDlgProbe::Catalogue(Driver().Dialog()), nullptr);
  EXPECT_EQ(Driver().Picture(), PictureShown::Nothing);

  const std::vector<int> disabled = {IDC_GET,  IDC_POST,       IDC_DEBUG,
                                     IDC_HEAD, IDC_SENDCOOKIE, IDC_SAVECOOKIE};
  // Every control is checked, so a control disabled at start that is not in the list fails as
  // well.
  for (const ControlInfo& control : Driver().Controls()) {
    const bool expect_disabled =
        std::find(disabled.begin(), disabled.end(), control.m_id) != disabled.end();
    EXPECT_EQ(control.m_enabled, !expect_disabled) << "control " << control.m_id;
  }
  for (int id : {IDC_DEBUG, IDC_HEAD, IDC_SENDCOOKIE, IDC_SAVECOOKIE}) {
    EXPECT_FALSE(Driver().IsChecked(id));
  }

  EXPECT_EQ(Driver().ListRowCount(), 0);
  const std::vector<std::u16string> captions = {U16("  name        "), U16("大小"), U16("查看   "),
                                                U16("desc              ")};
  ASSERT_EQ(Driver().ListHeaders(), captions);
  for (int column = 0; column < static_cast<int>(captions.size()); ++column) {
    // Each column's width is its caption's drawn width plus 15 pixels, padding spaces included.
    EXPECT_EQ(Driver().ListColumnWidth(column),
              Driver().ListStringWidth(captions[static_cast<std::size_t>(column)]) + 15);
  }
}

// The window at each font size is 100 by 40 pixels a point: the largest size whose window fits
// the work area on both sides, never above the template's nor below the smallest.
TEST(Dialog, TakesTheLargestFontWhoseWindowFitsTheWorkArea) {
  // A window of 100 by 40 pixels a point, so size 8 needs exactly 800 by 320.
  const auto window_at = [](int point_size) {
    return PixelSize{100 * point_size, 40 * point_size};
  };
  // 800 by 320 fits 8 exactly, and one pixel less on either side drops to 7; at 650 wide, 6 needs
  // 600 and 7 needs 700, so 6. 4000 by 2000 would fit far more but stops at the template's size,
  // and the two smallest areas fall to kSmallestDialogPointSize.
  const struct {
    PixelSize work_area;
    int point_size;
  } cases[] = {
      {{4000, 2000}, kDialogPointSize},
      {{800, 320}, 8},
      {{799, 320}, 7},
      {{800, 319}, 7},
      {{650, 2000}, 6},
      {{2000, 200}, kSmallestDialogPointSize},
      {{100, 40}, kSmallestDialogPointSize},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(FittingPointSize(row.work_area, window_at), row.point_size)
        << row.work_area.m_width << " x " << row.work_area.m_height;
  }
}

TEST(Dialog, WorkbenchSettingStartsWithEveryControlEnabled) {
  // Only the exact value "1" enables the workbench; "0" and "yes" leave the six controls disabled.
  // Creating without showing is enough, as the test reads only the state Create leaves.
  for (const char* value : {"1", "0", "yes"}) {
    SCOPED_TRACE(value);
    // Made inside the loop, so each value is restored before the next one is set.
    ScopedEnvironment workbench("PAGETAP_WORKBENCH", value);
    const std::unique_ptr<DialogDriver> driver = CreateDialog();
    ASSERT_NE(driver, nullptr);
    const bool enabled = std::string(value) == "1";
    for (int id : {IDC_GET, IDC_POST, IDC_DEBUG, IDC_HEAD, IDC_SENDCOOKIE, IDC_SAVECOOKIE}) {
      EXPECT_EQ(driver->IsEnabled(id), enabled) << "control " << id;
    }
  }
}

TEST(Dialog, TabWalksTheTabStopsInTemplateOrder) {
  // With the workbench on, the six otherwise disabled controls are tab stops too and appear in the
  // walk.
  ScopedEnvironment workbench("PAGETAP_WORKBENCH", "1");  // no tab stop disabled
  const std::unique_ptr<DialogDriver> driver = ShowDialog();
  ASSERT_NE(driver, nullptr);
  // Starting on IDOK, id 1, the first Tab goes to 2 and the last wraps back to 1. The labels, the
  // list and the picture are absent from the expected order.
  driver->Focus(IDOK);

  const std::vector<int> order = {2,    57664, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                                  1008, 1009,  1010, 1011, 1012, 1013, 1014, 1015, 1018, 1};
  for (int id : order) {
    // Tab is pressed on whatever holds the focus now; the ASSERT below stops the walk once no
    // control has it, since the next press would then go to id 0.
    driver->PressKey(driver->FocusedId(), pagetap::test::Key::Tab);
    ASSERT_NE(driver->FocusedId(), 0);
    EXPECT_EQ(driver->FocusedId(), id);
  }
}
