#pragma once

// The UI thread's message loop. Message filters see every message before it is translated and
// dispatched, the last added first, and may consume it; idle handlers run while the queue is
// empty. The dialog registers itself as both while its window exists.

#include <windows.h>

#include <vector>

class CMessageFilter {
 public:
  // True when the message was handled and must not be translated and dispatched.
  virtual bool PreTranslateMessage(MSG& message) = 0;

 protected:
  ~CMessageFilter() = default;
};

class CIdleHandler {
 public:
  // Runs when the queue is empty. True when there is more to do at the next empty queue:
  // the loop then calls again as long as no message comes.
  virtual bool OnIdle() = 0;

 protected:
  ~CIdleHandler() = default;
};

class CMessageLoop {
 public:
  // The new loop is the calling thread's until it is destroyed.
  CMessageLoop();
  ~CMessageLoop();
  CMessageLoop(const CMessageLoop&) = delete;
  CMessageLoop& operator=(const CMessageLoop&) = delete;

  // The calling thread's loop; null when it has none.
  static CMessageLoop* Current();

  void AddMessageFilter(CMessageFilter* filter);
  void RemoveMessageFilter(CMessageFilter* filter);
  void AddIdleHandler(CIdleHandler* handler);
  void RemoveIdleHandler(CIdleHandler* handler);

  // Runs until the quit message and returns its exit code.
  int Run();

  // For turning the loop by hand (tests): takes one queued message that PeekMessageW's
  // `remove` flags allow and handles it. False when none was queued, or when the next one is
  // the quit message, which stays queued for Run.
  bool HandleOneMessage(UINT remove = PM_REMOVE);
  // A message taken from the queue: the filters, then translation and dispatch.
  void HandleMessage(MSG& message);
  // One call of every idle handler; true when one of them has more to do.
  bool RunIdleStep();
  // Whether a quit message has been seen and left queued.
  bool QuitPending() const { return m_quit_pending; }

 private:
  std::vector<CMessageFilter*> m_filters;
  std::vector<CIdleHandler*> m_idle_handlers;
  CMessageLoop* m_outer;  // the thread's loop before this one
  bool m_quit_pending = false;
};
