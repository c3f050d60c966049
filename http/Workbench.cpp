/*
 * Holds the workbench's single process-wide state and the worker steps over it. A transfer copies
 * the form onto a fresh request and runs it into the caller's body and facts; decoding then turns
 * ResponseBody and the trace log into ResultText.
 */
#include "http/Workbench.h"

#include "http/CreateRequest.h"
#include "http/ResponseText.h"
#include "http/Trace.h"

#include <atomic>

FormSnapshotTexts FormSnapshot;
std::string ResponseBody;
std::u16string ResultText;
TransferFacts LastTransferFacts;

namespace {
std::atomic<bool> workbench_busy{false};
}

// exchange returns the earlier value, so only a caller that found the flag false gets true; a
// second claim fails until ReleaseWorkbench.
bool ClaimWorkbench() { return !workbench_busy.exchange(true); }

void ReleaseWorkbench() { workbench_busy = false; }

bool WorkbenchClaimed() { return workbench_busy; }

void WorkbenchTransfer(RequestKind kind, const FormSnapshotTexts& form, std::string& body,
                       TransferFacts* facts) {
  auto request = CreateRequest(kind, form.url);
  request->FollowTransferSwitches();
  // Cleared before Perform so the log holds only this transfer's trace, which DecodeResponseText
  // reads.
  ClearTraceLog();
  request->SetCookieFile(kCookieFile);
  if (!form.referer.empty()) request->SetReferer(form.referer);
  if (kind == RequestKind::Post && !form.post_data.empty()) request->SetPostData(form.post_data);
  // clear keeps the string's capacity for the next response.
  body.clear();
  request->Perform(&body, nullptr);
  if (facts) *facts = request->Facts();
  // Dropping the request writes the cookie file when SaveCookie was on.
}

void WorkbenchGet() {
  WorkbenchTransfer(RequestKind::Get, FormSnapshot, ResponseBody, &LastTransferFacts);
}

void WorkbenchPost() {
  WorkbenchTransfer(RequestKind::Post, FormSnapshot, ResponseBody, &LastTransferFacts);
}

void DecodeResponseText() { ResultText = DecodeResponse(ResponseBody, TraceLogText()); }
