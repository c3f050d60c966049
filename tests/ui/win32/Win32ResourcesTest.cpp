// What only the Win32 face has: the program's own resources, read from pagetap.exe as it was
// built (dialog template 129 against the template the behaviour knows, icon 128, the version
// record), and the common controls the manifest asks for.

#include "tests/support/BesideTestProgram.h"
#include "ui/DialogTemplate.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using pagetap::test::BesideTestProgram;

class ProgramResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Maps pagetap.exe as a data file and image resource only, so its resources can be found and
    // read but none of its code runs.
    m_module = LoadLibraryExW(BesideTestProgram(PAGETAP_PROGRAM).wstring().c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(m_module, nullptr) << "pagetap.exe did not load as a data file";
  }
  void TearDown() override {
    if (m_module) FreeLibrary(m_module);
  }

  // Copies the resource's bytes out, since LockResource's pointer is valid only while the module
  // stays loaded; returns empty when no resource of that type and id exists.
  std::vector<unsigned char> Resource(LPCWSTR type, int id) {
    HRSRC found = FindResourceW(m_module, MAKEINTRESOURCEW(id), type);
    if (!found) return {};
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(m_module, found)));
    return {bytes, bytes + SizeofResource(m_module, found)};
  }

  HMODULE m_module = nullptr;
};

// Reads a DLGTEMPLATEEX and its items in order, as the dialog manager does.
class TemplateReader {
 public:
  // Keeps a reference to the bytes, which must outlive the reader; m_at is the offset of the next
  // read.
  explicit TemplateReader(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

  template <typename T>
  T Read() {
    T value{};
    // A read past the end gives a zero value but still moves the cursor, so a short template shows
    // up as failed comparisons rather than as reads outside the bytes.
    if (m_at + sizeof(T) <= m_bytes.size()) std::memcpy(&value, &m_bytes[m_at], sizeof(T));
    m_at += sizeof(T);
    return value;
  }
  // A string, or an ordinal (0xFFFF and a number) given back as "#number".
  std::u16string ReadText() {
    std::u16string text;
    // For example, 0xFFFF followed by 0x0082 reads as "#130".
    if (Peek() == 0xFFFF) {
      Read<char16_t>();
      return u"#" + Number(Read<char16_t>());
    }
    // Consumes the terminator, or stops at the end of the bytes.
    for (char16_t unit = Read<char16_t>(); unit != 0 && m_at < m_bytes.size();
         unit = Read<char16_t>()) {
      text += unit;
    }
    return text;
  }
  // Rounds the offset up to a multiple of `bytes`: with 4, offset 10 becomes 12, and 12 stays 12.
  void AlignTo(std::size_t bytes) { m_at = (m_at + bytes - 1) / bytes * bytes; }
  void Skip(std::size_t bytes) { m_at += bytes; }

 private:
  char16_t Peek() const {
    char16_t unit = 0;
    if (m_at + 2 <= m_bytes.size()) std::memcpy(&unit, &m_bytes[m_at], 2);
    return unit;
  }
  static std::u16string Number(unsigned value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
  }

  const std::vector<unsigned char>& m_bytes;
  std::size_t m_at = 0;
};

std::u16string FromUtf8(const char* text) {
  // Given -1, the first call counts the units including the terminator, which the resize then
  // drops: "ab" counts 3 and gives "ab".
  const int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), units);
  wide.resize(wide.size() - 1);
  return {wide.begin(), wide.end()};
}

// The Win32 class and style a template control is made with. Class names are matched without
// regard to case, and the system's classes may be given by their ordinals.
std::u16string ClassOf(ControlClass kind) {
  switch (kind) {
    case ControlClass::Button:
      return u"BUTTON";
    case ControlClass::Edit:
      return u"EDIT";
    case ControlClass::Static:
      return u"STATIC";
    case ControlClass::ListView:
      return u"SYSLISTVIEW32";
  }
  return {};
}

std::u16string ClassName(std::u16string read) {
  // The predefined class ordinals 0x80, 0x81 and 0x82 stand for Button, Edit and Static; any other
  // name is upper-cased, so "SysListView32" equals "SYSLISTVIEW32".
  if (read == u"#128") return u"BUTTON";
  if (read == u"#129") return u"EDIT";
  if (read == u"#130") return u"STATIC";
  for (char16_t& unit : read) unit = static_cast<char16_t>(towupper(unit));
  return read;
}

DWORD StyleOf(const ControlTemplate& control) {
  const unsigned style = control.m_style;
  // Every control is a visible child, and each template flag that is set adds its Win32 style bit.
  DWORD out = WS_CHILD | WS_VISIBLE;
  const auto add = [&](unsigned bit, DWORD win32) {
    if (style & bit) out |= win32;
  };
  add(TabStop, WS_TABSTOP);
  add(Group, WS_GROUP);
  add(DefaultButton, BS_DEFPUSHBUTTON);
  add(AutoCheckBox, BS_AUTOCHECKBOX);
  add(MultiLine, ES_MULTILINE);
  add(AutoHScroll, ES_AUTOHSCROLL);
  add(AutoVScroll, ES_AUTOVSCROLL);
  add(VScroll, WS_VSCROLL);
  add(Border, WS_BORDER);
  add(CentredText, SS_CENTER);
  add(RightText, SS_RIGHT);
  add(ReportView, LVS_REPORT);
  add(AlignLeft, LVS_ALIGNLEFT);
  add(OwnerDraw, SS_OWNERDRAW);
  return out;
}

TEST_F(ProgramResources, Dialog129IsTheDialogsTemplate) {
  const std::vector<unsigned char> bytes = Resource(RT_DIALOG, 129);
  ASSERT_FALSE(bytes.empty());
  TemplateReader in(bytes);
  EXPECT_EQ(in.Read<WORD>(), 1);  // DLGTEMPLATEEX
  // With version 1, this 0xFFFF signature marks the extended form.
  EXPECT_EQ(in.Read<WORD>(), 0xFFFF);
  in.Read<DWORD>();  // help id
  EXPECT_EQ(in.Read<DWORD>(), 0u) << "no extended style";
  const auto style = in.Read<DWORD>();
  EXPECT_EQ(style,
            DWORD{DS_SETFONT | DS_FIXEDSYS | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX})
      << "shell font, caption, system menu, minimise box; not resizable";
  const auto items = in.Read<WORD>();
  // An ASSERT, so a differing count stops the test before the item loop reads items that are not
  // there.
  ASSERT_EQ(items, kDialogControls.size());
  in.Skip(2 * sizeof(short));  // x, y
  EXPECT_EQ(in.Read<short>(), kDialogWidth);
  EXPECT_EQ(in.Read<short>(), kDialogHeight);
  EXPECT_EQ(in.ReadText(), u"") << "no menu";
  EXPECT_EQ(in.ReadText(), u"") << "the dialog class";
  EXPECT_EQ(in.ReadText(), FromUtf8(kDialogCaption));
  EXPECT_EQ(in.Read<WORD>(), kDialogPointSize);
  // The weight is a WORD and the italic and character set fields are a byte each, 4 bytes in all;
  // the font fields are present because the style has DS_SETFONT.
  in.Skip(sizeof(WORD) + 2);  // weight, italic, character set
  EXPECT_EQ(in.ReadText(), u"MS Shell Dlg");

  for (const ControlTemplate& control : kDialogControls) {
    SCOPED_TRACE(control.m_id);
    // Each item starts on a 4-byte boundary after the text before it.
    in.AlignTo(4);
    in.Read<DWORD>();  // help id
    EXPECT_EQ(in.Read<DWORD>(), 0u);
    EXPECT_EQ(in.Read<DWORD>(), StyleOf(control));
    EXPECT_EQ(in.Read<short>(), control.m_rect.m_x);
    EXPECT_EQ(in.Read<short>(), control.m_rect.m_y);
    EXPECT_EQ(in.Read<short>(), control.m_rect.m_cx);
    EXPECT_EQ(in.Read<short>(), control.m_rect.m_cy);
    // The extended form holds the id as a DWORD.
    EXPECT_EQ(static_cast<int>(in.Read<DWORD>()), control.m_id);
    // The read name goes through ClassName, so an ordinal or a name in any case matches ClassOf's
    // upper-case name.
    EXPECT_EQ(ClassName(in.ReadText()), ClassOf(control.m_class));
    EXPECT_EQ(in.ReadText(), FromUtf8(control.m_text));
    // The WORD gives how many bytes of creation data follow, and skipping them reaches the next
    // item.
    in.Skip(in.Read<WORD>());  // creation data
  }
}

// Icon 128 holds a 32 x 32 and a 16 x 16 image; the version record says 1.0.0.1.
TEST_F(ProgramResources, TheIconHasBothSizesAndTheVersionIs1001) {
  const std::vector<unsigned char> group = Resource(RT_GROUP_ICON, 128);
  ASSERT_GE(group.size(), 6u);
  std::vector<int> sizes;
  // The group header's count is the little-endian WORD at bytes 4 and 5. Each 14-byte entry
  // follows from byte 6, with the width as its first byte, and the loop stops early rather than
  // read past the data.
  const std::size_t count = group[4] | group[5] << 8;
  for (std::size_t entry = 0; entry < count && 6 + entry * 14 + 14 <= group.size(); ++entry) {
    sizes.push_back(group[6 + entry * 14]);
  }
  EXPECT_EQ(sizes, (std::vector<int>{32, 16}));

  std::vector<unsigned char> version = Resource(RT_VERSION, 1);
  ASSERT_FALSE(version.empty());
  // VerQueryValueW gives a pointer into `version`, or null when the path names nothing; the root
  // path gives the fixed-size record.
  const auto value = [&](const wchar_t* path) {
    void* found = nullptr;
    UINT length = 0;
    return VerQueryValueW(version.data(), path, &found, &length) ? found : nullptr;
  };
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value(L"\\"));
  ASSERT_NE(fixed, nullptr);
  // The high word holds the major number and the low word the minor, so 0x00010000 then 0x00000001
  // read 1.0 and 0.1, that is, 1.0.0.1.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
  const std::pair<const wchar_t*, std::wstring> strings[] = {
      {L"FileDescription", L"pagetap Module"}, {L"FileVersion", L"1, 0, 0, 1"},
      {L"InternalName", L"pagetap"},           {L"OriginalFilename", L"pagetap.exe"},
      {L"ProductName", L"pagetap Module"},     {L"ProductVersion", L"1, 0, 0, 1"}};
  for (const auto& [name, expected] : strings) {
    const auto* text = static_cast<const wchar_t*>(
        value((L"\\StringFileInfo\\040904B0\\" + std::wstring(name)).c_str()));
    EXPECT_EQ(text ? std::wstring(text) : L"(none)", expected) << "the version's " << name;
  }
}

// The manifest's dependency brings the common controls 6 (the side-by-side copy) into the
// process; Wine reports 5.81 as their version whichever is loaded, so the path tells.
TEST(ProgramManifest, LoadsCommonControls6) {
  const std::vector<unsigned char> manifest = [] {
    // A null module looks in the test program itself, so this is the test program's own manifest,
    // resource 1.
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_MANIFEST);
    if (!found) return std::vector<unsigned char>();
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<unsigned char>(bytes, bytes + SizeofResource(nullptr, found));
  }();
  const std::string text(manifest.begin(), manifest.end());
  // Matches the attributes' text as written, spacing and order included.
  EXPECT_NE(text.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);

  wchar_t path[MAX_PATH] = {};
  // comctl32.dll is already loaded in this process; its path is lower-cased because the path's
  // case may vary.
  GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), path, MAX_PATH);
  std::wstring lower(path);
  for (wchar_t& unit : lower) unit = static_cast<wchar_t>(towlower(unit));
  EXPECT_NE(lower.find(L"winsxs"), std::wstring::npos) << "loaded from " << lower;
  EXPECT_NE(lower.find(L"common-controls_6595b64144ccf1df_6.0"), std::wstring::npos)
      << "loaded from " << lower;
}

}  // namespace
