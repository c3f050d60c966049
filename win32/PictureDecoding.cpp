#include "win32/PictureDecoding.h"

#include "platform/Limits.h"

#include <objidl.h>
#include <windows.h>
// GDI+'s headers need the whole of <windows.h> and <objidl.h> before them.
#include <gdiplus.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>

namespace {

// A typical screenshot (up to 3840 x 720, a few hundred KiB) decodes in a few tens of
// milliseconds; a larger one decodes on a worker. Larger bytes go to the worker before even
// their header is read: GDI+ on Windows reads a header alone, but Wine's decodes it all.
constexpr long long kQuickPixels = 3LL * 1000 * 1000;
constexpr std::size_t kQuickBytes = 512 * 1024;

// GDI+ is started on first use and shut down with the process's objects.
class GdiplusSession {
 public:
  GdiplusSession() {
    const Gdiplus::GdiplusStartupInput input;
    m_started = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    if (m_started) Gdiplus::GdiplusShutdown(m_token);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

  bool Started() const { return m_started; }

 private:
  ULONG_PTR m_token = 0;
  bool m_started = false;
};

bool GdiplusStarted() {
  static const GdiplusSession session;
  return session.Started();
}

struct StreamRelease {
  void operator()(IStream* stream) const { stream->Release(); }
};
using Stream = std::unique_ptr<IStream, StreamRelease>;

// A stream over a copy of the bytes in movable global memory, which the stream frees.
Stream StreamOver(const std::vector<unsigned char>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (block == nullptr) return nullptr;
  void* data = GlobalLock(block);
  if (data == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return nullptr;
  }
  return Stream(stream);
}

// A decoder draws a JPEG that ends early with its missing rows grey and calls it decoded; such
// a download was cut short, so it counts as bytes that do not decode. A whole JPEG ends with
// its end-of-image marker, which nothing inside the compressed data can imitate.
bool IsCutShortJpeg(const std::vector<unsigned char>& bytes) {
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return data.starts_with("\xFF\xD8\xFF") && data.rfind("\xFF\xD9") == std::string_view::npos;
}

bool Showable(Gdiplus::Bitmap& bitmap) {
  if (bitmap.GetLastStatus() != Gdiplus::Ok || bitmap.GetType() != Gdiplus::ImageTypeBitmap) {
    return false;
  }
  const long long pixels = static_cast<long long>(bitmap.GetWidth()) * bitmap.GetHeight();
  return pixels > 0 && pixels <= kMaxPicturePixels;
}

bool CopyPixels(Gdiplus::Bitmap& bitmap, DecodedPicture& picture) {
  picture.m_width = static_cast<int>(bitmap.GetWidth());
  picture.m_height = static_cast<int>(bitmap.GetHeight());
  try {
    picture.m_pixels.resize(static_cast<std::size_t>(picture.m_width) *
                            static_cast<std::size_t>(picture.m_height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // GDI+ writes the pixels straight into our rows, converted to 32 bits without alpha.
  Gdiplus::BitmapData rows{};
  rows.Width = bitmap.GetWidth();
  rows.Height = bitmap.GetHeight();
  rows.Stride = picture.m_width * 4;
  rows.PixelFormat = PixelFormat32bppRGB;
  rows.Scan0 = picture.m_pixels.data();
  Gdiplus::Rect whole(0, 0, picture.m_width, picture.m_height);
  if (bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                      PixelFormat32bppRGB, &rows) != Gdiplus::Ok) {
    return false;
  }
  bitmap.UnlockBits(&rows);
  for (std::uint32_t& pixel : picture.m_pixels) pixel &= 0xFFFFFF;
  return true;
}

}  // namespace

DecodeResult DecodePicture(const std::vector<unsigned char>& bytes, bool on_ui_thread) {
  DecodeResult decoding;
  if (on_ui_thread && bytes.size() > kQuickBytes) {
    decoding.m_outcome = PictureOutcome::TooLargeForUiThread;
    return decoding;
  }
  if (bytes.empty() || IsCutShortJpeg(bytes) || !GdiplusStarted()) return decoding;
  const Stream stream = StreamOver(bytes);
  if (!stream) return decoding;
  Gdiplus::Bitmap bitmap(stream.get());
  if (!Showable(bitmap)) return decoding;
  if (on_ui_thread &&
      static_cast<long long>(bitmap.GetWidth()) * bitmap.GetHeight() > kQuickPixels) {
    decoding.m_outcome = PictureOutcome::TooLargeForUiThread;
    return decoding;
  }
  if (CopyPixels(bitmap, decoding.m_picture)) decoding.m_outcome = PictureOutcome::Decoded;
  return decoding;
}
