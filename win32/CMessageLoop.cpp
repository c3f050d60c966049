/*
 * A message loop registered per thread. Each loop records the thread's current loop on
 * construction and restores it on destruction, so nested loops stack. Run runs idle handlers while
 * the queue is empty, then waits in GetMessage, and passes each message through the filters,
 * newest first, before translating and dispatching it.
 */
#include "win32/CMessageLoop.h"

#include <algorithm>

namespace {

thread_local CMessageLoop* t_current = nullptr;

// Messages that come with mere movement or repainting do not start a new idle period.
bool StartsIdlePeriod(UINT message) {
  constexpr UINT kCaretBlink = 0x0118;
  return message != WM_MOUSEMOVE && message != WM_NCMOUSEMOVE && message != WM_PAINT &&
         message != kCaretBlink;
}

template <class Item>
void Remove(std::vector<Item*>& items, Item* item) {
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

CMessageLoop::CMessageLoop() : m_outer(t_current) { t_current = this; }

CMessageLoop::~CMessageLoop() { t_current = m_outer; }

CMessageLoop* CMessageLoop::Current() { return t_current; }

void CMessageLoop::AddMessageFilter(CMessageFilter* filter) { m_filters.push_back(filter); }

void CMessageLoop::RemoveMessageFilter(CMessageFilter* filter) { Remove(m_filters, filter); }

void CMessageLoop::AddIdleHandler(CIdleHandler* handler) { m_idle_handlers.push_back(handler); }

void CMessageLoop::RemoveIdleHandler(CIdleHandler* handler) { Remove(m_idle_handlers, handler); }

int CMessageLoop::Run() {
  bool idle = true;
  MSG message;
  for (;;) {
    while (idle && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) idle = RunIdleStep();
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessage returns -1 on error, and the loop simply tries again.
    if (got == -1) continue;
    if (got == 0) {
      m_quit_pending = false;
      return static_cast<int>(message.wParam);
    }
    HandleMessage(message);
    if (StartsIdlePeriod(message.message)) idle = true;
  }
}

bool CMessageLoop::HandleOneMessage(UINT remove) {
  MSG message;
  if (!PeekMessageW(&message, nullptr, 0, 0, remove)) return false;
  if (message.message == WM_QUIT) {
    // WM_QUIT taken here by a nested pump is posted again, so the Run below still receives it and
    // ends.
    PostQuitMessage(static_cast<int>(message.wParam));
    m_quit_pending = true;
    return false;
  }
  HandleMessage(message);
  return true;
}

// By index, as a handler may add or remove handlers while it runs.
bool CMessageLoop::RunIdleStep() {
  bool more = false;
  for (std::size_t i = 0; i < m_idle_handlers.size(); ++i) {
    if (m_idle_handlers[i]->OnIdle()) more = true;
  }
  return more;
}

// The last filter added is asked first. A filter may remove filters, itself included.
void CMessageLoop::HandleMessage(MSG& message) {
  for (std::size_t i = m_filters.size(); i-- > 0;) {
    // A filter that ran may have removed others, so an index past the end is skipped.
    if (i >= m_filters.size()) continue;
    if (m_filters[i]->PreTranslateMessage(message)) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}
