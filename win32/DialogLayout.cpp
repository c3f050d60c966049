#include "win32/DialogLayout.h"

#include "ui/DialogFit.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

// A DLGTEMPLATEEX's fixed start: dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y,
// cx, cy.
constexpr std::size_t kStyleAt = 12;
constexpr std::size_t kItemCountAt = 16;
constexpr std::size_t kFixedSize = 26;

WORD WordAt(const std::vector<unsigned char>& bytes, std::size_t at) {
  WORD value = 0;
  if (at + sizeof(value) <= bytes.size()) std::memcpy(&value, &bytes[at], sizeof(value));
  return value;
}

void SetWordAt(std::vector<unsigned char>& bytes, std::size_t at, WORD value) {
  std::memcpy(&bytes[at], &value, sizeof(value));
}

// Where the template keeps its font's point size: after the menu and the window class (each a
// string or 0xFFFF and an ordinal) and the caption. 0 for bytes that are no extended template
// with a font.
std::size_t PointSizeAt(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < kFixedSize || WordAt(bytes, 0) != 1 || WordAt(bytes, 2) != 0xFFFF) return 0;
  DWORD style = 0;
  std::memcpy(&style, &bytes[kStyleAt], sizeof(style));
  if (!(style & DS_SETFONT)) return 0;
  std::size_t at = kFixedSize;
  for (int field = 0; field < 3; ++field) {
    if (field < 2 && WordAt(bytes, at) == 0xFFFF) {
      at += 2 * sizeof(WORD);
      continue;
    }
    while (at < bytes.size() && WordAt(bytes, at) != 0) at += sizeof(WORD);
    at += sizeof(WORD);
  }
  return at + sizeof(WORD) <= bytes.size() ? at : 0;
}

INT_PTR CALLBACK ProbeProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The template without its controls, made into a hidden window at each point size asked for:
// the dialog manager itself picks the font and sizes the window and its frame.
class WindowProbe {
 public:
  WindowProbe(HINSTANCE instance, std::vector<unsigned char> bytes, std::size_t point_size_at)
      : m_instance(instance), m_bytes(std::move(bytes)), m_point_size_at(point_size_at) {
    SetWordAt(m_bytes, kItemCountAt, 0);
  }

  // The window's outer size.
  PixelSize WindowAt(int point_size) {
    SetWordAt(m_bytes, m_point_size_at, static_cast<WORD>(point_size));
    const HWND window = CreateDialogIndirectParamW(
        m_instance, reinterpret_cast<LPCDLGTEMPLATEW>(m_bytes.data()), nullptr, &ProbeProc, 0);
    if (window == nullptr) return {};
    RECT outer{};
    GetWindowRect(window, &outer);
    DestroyWindow(window);
    return {outer.right - outer.left, outer.bottom - outer.top};
  }

 private:
  HINSTANCE m_instance;
  std::vector<unsigned char> m_bytes;
  std::size_t m_point_size_at;
};

// The template places the window at 0, 0, which is on the primary monitor.
PixelSize PrimaryWorkArea() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor)) return {};
  return {monitor.rcWork.right - monitor.rcWork.left, monitor.rcWork.bottom - monitor.rcWork.top};
}

}  // namespace

std::vector<unsigned char> FittingDialogTemplate(HINSTANCE instance, int id) {
  const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_DIALOG);
  const HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const auto* resource = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
  if (resource == nullptr) return {};
  try {
    std::vector<unsigned char> bytes(resource, resource + SizeofResource(instance, found));
    const std::size_t point_size_at = PointSizeAt(bytes);
    if (point_size_at == 0) return {};
    const PixelSize work_area = PrimaryWorkArea();
    if (work_area.m_width <= 0 || work_area.m_height <= 0) return bytes;
    WindowProbe probe(instance, bytes, point_size_at);
    const int fitting = FittingPointSize(
        work_area, [&probe](int point_size) { return probe.WindowAt(point_size); });
    SetWordAt(bytes, point_size_at, static_cast<WORD>(fitting));
    return bytes;
  } catch (const std::bad_alloc&) {
    return {};
  }
}
