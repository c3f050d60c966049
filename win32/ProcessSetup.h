#pragma once

// What the program needs before its window, for as long as it lives: COM in a single-threaded
// apartment on the calling thread (the clipboard and the picture codecs), the common controls'
// window classes (the list view among them) and libcurl's process-wide set-up, Winsock's with
// it, before any worker can start a transfer.

class CProcessSetup {
 public:
  CProcessSetup();
  ~CProcessSetup();
  CProcessSetup(const CProcessSetup&) = delete;
  CProcessSetup& operator=(const CProcessSetup&) = delete;

 private:
  bool m_com = false;
};
