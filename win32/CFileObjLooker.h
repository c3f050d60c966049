#pragma once

// The picture control: static 1017, an owner-drawn static subclassed to show one screenshot
// picture stretched over the whole control, or, with no picture, the dark shadow colour
// crossed by one diagonal that stands out from it. The dialog reflects WM_DRAWITEM back to it.

#include "win32/PictureDecoding.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

enum class PictureState { None, Loaded, Failed };

// WM_DRAWITEM as the dialog reflects it back to the control that asked for it.
constexpr UINT kReflectedDrawItem = 0x2000 + WM_DRAWITEM;

class CFileObjLooker {
 public:
  CFileObjLooker();
  ~CFileObjLooker();
  CFileObjLooker(const CFileObjLooker&) = delete;
  CFileObjLooker& operator=(const CFileObjLooker&) = delete;

  // Subclasses the static control; from then on it paints itself here.
  void Attach(HWND control);

  // Decodes a copy of the bytes. Null bytes or size 0 change nothing. Bytes that are no picture
  // it shows replace what the control shows with the empty state. A small picture is decoded
  // here; a large one on a worker, the previous picture staying until it is ready, and a later
  // load wins over a decode still on its way. True when the bytes were a picture, or are being
  // decoded.
  bool LoadPicture(const unsigned char* bytes, int size);

  PictureState State() const { return m_state; }
  bool Decoding() const { return m_decoding; }

 private:
  struct Mailbox;
  struct DecodeJob {
    std::uint64_t m_load;  // the load it belongs to
    std::vector<unsigned char> m_bytes;
  };

  static LRESULT CALLBACK SubclassProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
  void Detach();
  void Show(std::optional<DecodedPicture> picture);
  void StartDecode(DecodeJob job);  // sets m_decoding
  void TakeDecoded();
  void DrawItem(const DRAWITEMSTRUCT& item);
  void DrawPicture(HDC dc, const RECT& item);

  HWND m_control = nullptr;
  std::unique_ptr<DecodedPicture> m_image;  // from the last load that got as far as decoding
  PictureState m_state = PictureState::None;
  std::uint64_t m_load = 0;  // counts the loads given bytes
  // One decode at a time runs on a worker; of the loads that come meanwhile, the last waits.
  bool m_decoding = false;
  std::optional<DecodeJob> m_waiting;
  std::shared_ptr<Mailbox> m_mailbox;
};
