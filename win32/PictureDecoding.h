#pragma once

// Picture bytes decoded with GDI+ into pixels the picture control can stretch. Safe on any
// thread.

#include <cstdint>
#include <vector>

struct DecodedPicture {
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint32_t> m_pixels;  // rows from the top, each pixel 0x00RRGGBB
};

enum class PictureOutcome {
  Decoded,
  // No picture the control shows: none the platform's codecs read, a JPEG cut short, a
  // metafile (a vector drawing, which has no bounded cost to draw), more pixels than
  // kMaxPicturePixels, or pixels that do not decode.
  NotShown,
  // Too large to decode on the UI thread; nothing was decoded.
  TooLargeForUiThread,
};

struct DecodeResult {
  PictureOutcome m_outcome = PictureOutcome::NotShown;
  DecodedPicture m_picture;  // when Decoded
};

// Decodes a picture; `on_ui_thread` leaves large ones for a worker.
DecodeResult DecodePicture(const std::vector<unsigned char>& bytes, bool on_ui_thread);
