// What the dialog does with the notices that workers post.

#include "catalogue/UserList.h"
#include "http/Workbench.h"
#include "platform/Notices.h"
#include "ui/CDialogFace.h"
#include "ui/CMainDlg.h"
#include "ui/ControlIds.h"
#include "ui/DialogShared.h"
#include "ui/ListColumns.h"
#include "ui/TransferDetails.h"

#include <mutex>
#include <string>
#include <utility>

void CMainDlg::OnWorkerNotice(std::uintptr_t wParam, int code) {
  switch (code) {
    case ShowResult: {
      {
        // The result goes to the box as it is, not through a copy in DisplayText: it may be
        // tens of megabytes, and the next transfer replaces it whole.
        std::lock_guard lock(DialogLock);
        AppendToResult(std::move(ResultText));
        ResultText.clear();
        if (wParam == kTransferResult)
          m_face.SetResultToolTip(TransferFactsText(LastTransferFacts));
      }
      m_face.InvalidateDialog();
      return;
    }
    case EnableSend: {
      // The buttons come back once the transfer's result is all in the box.
      m_face.WhenResultAppended([this] {
        std::lock_guard lock(DialogLock);
        m_face.EnableItem(IDC_GET, true);
        m_face.EnableItem(IDC_POST, true);
        ReleaseWorkbench();  // the transfer's ShowResult has been read
      });
      return;
    }
    case ClearResult: {
      std::lock_guard lock(DialogLock);
      m_face.WriteItemText(IDC_RESULT, {});
      m_face.SetResultToolTip({});
      return;
    }
    case TextFound:
      OnTextFound(wParam);
      return;
    case FileSaved:
      OnSaved(wParam != 0);
      return;
    case VideoPictureReady: {
      std::lock_guard lock(DialogLock);
      if (m_current_user < 0) return;
      const auto size = PictureSize(static_cast<std::uintptr_t>(m_current_user), wParam);
      if (size) SetListItemText(static_cast<int>(wParam), 1, Kilobytes(*size));
      return;
    }
    case VideosPageReady: {
      std::lock_guard lock(DialogLock);
      ShowUserVideos(wParam);
      return;
    }
    case TopListReady: {
      std::lock_guard lock(DialogLock);
      ShowUserList();
      return;
    }
    case UserPictureReady: {
      std::lock_guard lock(DialogLock);
      const auto size = PictureSize(wParam, 0);
      if (size) SetListItemText(static_cast<int>(wParam), 1, Kilobytes(*size) + u"K");
      return;
    }
    default:
      return;
  }
}

// Nothing when the catalogue is missing or the indices name no video; an index that does name
// one is small enough for a list row.
std::optional<std::int32_t> CMainDlg::PictureSize(std::uintptr_t user, std::uintptr_t video) const {
  if (!m_user_list) return std::nullopt;
  const auto record = m_user_list->Video(user, video);
  if (!record) return std::nullopt;
  return record->m_picture_size;
}
