#include "win32/CFileObjLooker.h"

#include "platform/Workers.h"
#include "ui/Contrast.h"

#include <commctrl.h>

#include <mutex>
#include <utility>

namespace {

// A worker's decoded picture is waiting in the mailbox.
constexpr UINT kDecodedMessage = WM_APP + 1;

}  // namespace

// Where a worker leaves its decoded picture for the control, while the control lives.
struct CFileObjLooker::Mailbox {
  std::mutex m_mutex;
  HWND m_control = nullptr;  // null once the control is gone
  std::optional<std::pair<std::uint64_t, DecodeResult>> m_decoded;
};

CFileObjLooker::CFileObjLooker() : m_mailbox(std::make_shared<Mailbox>()) {}

CFileObjLooker::~CFileObjLooker() { Detach(); }

void CFileObjLooker::Attach(HWND control) {
  if (!SetWindowSubclass(control, &SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this))) return;
  m_control = control;
  std::lock_guard lock(m_mailbox->m_mutex);
  m_mailbox->m_control = control;
}

void CFileObjLooker::Detach() {
  {
    std::lock_guard lock(m_mailbox->m_mutex);
    m_mailbox->m_control = nullptr;
  }
  if (m_control == nullptr) return;
  RemoveWindowSubclass(m_control, &SubclassProc, 0);
  m_control = nullptr;
}

bool CFileObjLooker::LoadPicture(const unsigned char* bytes, int size) {
  if (bytes == nullptr || size <= 0) return false;
  ++m_load;
  m_waiting.reset();
  std::vector<unsigned char> copy(bytes, bytes + size);
  DecodeResult decoding = DecodePicture(copy, true);
  if (decoding.m_outcome != PictureOutcome::TooLargeForUiThread) {
    const bool decoded = decoding.m_outcome == PictureOutcome::Decoded;
    Show(decoded ? std::optional(std::move(decoding.m_picture)) : std::nullopt);
    return decoded;
  }
  DecodeJob job{m_load, std::move(copy)};
  if (m_decoding) {
    m_waiting = std::move(job);
    return true;
  }
  StartDecode(std::move(job));
  return m_decoding;
}

// Every load given bytes ends with a repaint of the whole control.
void CFileObjLooker::Show(std::optional<DecodedPicture> picture) {
  m_state = picture ? PictureState::Loaded : PictureState::Failed;
  m_image = picture ? std::make_unique<DecodedPicture>(std::move(*picture)) : nullptr;
  if (m_control != nullptr) InvalidateRect(m_control, nullptr, TRUE);
}

// Without a worker (the window is closing, or no thread could be made) the picture is not shown.
void CFileObjLooker::StartDecode(DecodeJob job) {
  const std::uint64_t load = job.m_load;
  m_decoding = StartWorker([mailbox = m_mailbox, job = std::move(job)] {
    DecodeResult decoding = DecodePicture(job.m_bytes, false);
    std::lock_guard lock(mailbox->m_mutex);
    if (mailbox->m_control == nullptr) return;
    mailbox->m_decoded.emplace(job.m_load, std::move(decoding));
    PostMessageW(mailbox->m_control, kDecodedMessage, 0, 0);
  });
  if (!m_decoding && load == m_load) Show(std::nullopt);
}

// A decode for an earlier load is dropped; the load that waited meanwhile starts next.
void CFileObjLooker::TakeDecoded() {
  std::optional<std::pair<std::uint64_t, DecodeResult>> decoded;
  {
    std::lock_guard lock(m_mailbox->m_mutex);
    decoded.swap(m_mailbox->m_decoded);
  }
  m_decoding = false;
  if (decoded && decoded->first == m_load) {
    DecodeResult& decoding = decoded->second;
    const bool shown = decoding.m_outcome == PictureOutcome::Decoded;
    Show(shown ? std::optional(std::move(decoding.m_picture)) : std::nullopt);
  }
  if (m_waiting) {
    DecodeJob next = std::move(*m_waiting);
    m_waiting.reset();
    StartDecode(std::move(next));
  }
}

LRESULT CALLBACK CFileObjLooker::SubclassProc(HWND control, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* looker = reinterpret_cast<CFileObjLooker*>(self);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // DrawItem paints every pixel
    case kReflectedDrawItem:
      looker->DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case kDecodedMessage:
      looker->TakeDecoded();
      return 0;
    case WM_NCDESTROY:
      looker->Detach();
      break;
    default:
      break;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

void CFileObjLooker::DrawItem(const DRAWITEMSTRUCT& item) {
  FillRect(item.hDC, &item.rcItem, reinterpret_cast<HBRUSH>(COLOR_3DDKSHADOW + 1));
  if (m_state == PictureState::Loaded) {
    DrawPicture(item.hDC, item.rcItem);
    return;
  }
  // The device context's own pen, one pixel wide and black; white on a fill too dark for black.
  const COLORREF fill = GetSysColor(COLOR_3DDKSHADOW);
  const bool black = BlackShowsOn(GetRValue(fill), GetGValue(fill), GetBValue(fill));
  const HGDIOBJ pen = black ? nullptr : SelectObject(item.hDC, GetStockObject(WHITE_PEN));
  MoveToEx(item.hDC, item.rcItem.left, item.rcItem.top, nullptr);
  LineTo(item.hDC, item.rcItem.right, item.rcItem.bottom);
  if (pen != nullptr) SelectObject(item.hDC, pen);
}

// The whole picture onto the whole control, aspect ratio not kept, whole rows and columns
// repeated or dropped without smoothing.
void CFileObjLooker::DrawPicture(HDC dc, const RECT& item) {
  if (!m_image) return;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = m_image->m_width;
  format.bmiHeader.biHeight = -m_image->m_height;  // rows from the top
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, 0, 0, item.right, item.bottom, 0, 0, m_image->m_width, m_image->m_height,
                m_image->m_pixels.data(), &format, DIB_RGB_COLORS, SRCCOPY);
}
