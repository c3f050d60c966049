#include "win32/ProcessSetup.h"

#include "http/HttpRequest.h"

#include <commctrl.h>
#include <objbase.h>
#include <windows.h>

// A failure here is not examined: what needs the missing part fails on its own later.
CProcessSetup::CProcessSetup() {
  m_com = SUCCEEDED(CoInitialize(nullptr));
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  myCurl::GlobalInit();
}

CProcessSetup::~CProcessSetup() {
  if (m_com) CoUninitialize();
}
