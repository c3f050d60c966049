// The catalogue's user and video views and the moves between them. Row r of the user view is
// user index r, row r of the video view video index r of m_current_user; rows go in in index
// order and the list is never sorted.

#include "catalogue/ListWorkers.h"
#include "catalogue/UserList.h"
#include "pictures/PictureWorkers.h"
#include "ui/CDialogFace.h"
#include "ui/CMainDlg.h"
#include "ui/DialogShared.h"
#include "ui/ListColumns.h"
#include "ui/ServiceText.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A user row's picture size: after a top-list fetch only a picture that is there shows it;
// rebuilt by "ReturnList", every row shows it in K, "0K" for one not downloaded yet.
enum class UserPictureSize { WhenReady, Always };

std::vector<ListRow> UserRows(const UserList& catalogue, UserPictureSize size_shown) {
  std::vector<ListRow> rows;
  const std::size_t users = catalogue.UserCount();
  rows.reserve(users);
  for (std::size_t user = 0; user < users; ++user) {
    const auto first = catalogue.Video(user, 0);
    std::u16string size;
    if (size_shown == UserPictureSize::Always) {
      size = Kilobytes(first->m_picture_size) + u"K";
    } else if (first->m_picture_ready) {
      size = Kilobytes(first->m_picture_size);
    }
    rows.push_back({CellText(catalogue.User(user)->m_nickname), std::move(size), std::u16string(),
                    CellText(first->m_video_desc)});
  }
  return rows;
}

std::vector<ListRow> VideoRows(const UserList& catalogue, std::size_t user) {
  std::vector<ListRow> rows;
  const std::size_t videos = catalogue.VideoCount(user);
  rows.reserve(videos);
  for (std::size_t video = 0; video < videos; ++video) {
    const auto record = catalogue.Video(user, video);
    std::u16string size;
    if (record->m_picture_ready) size = Kilobytes(record->m_picture_size);
    rows.push_back({CellText(record->m_video_intro), std::move(size)});
  }
  return rows;
}

}  // namespace

// The button is never disabled: every press starts another fetch, which sets ViewMode back to
// the users as it starts.
void CMainDlg::OnUserInfo() {
  ShowColumns(ListColumnSet::Fetching);
  ViewMode = kVideosView;
  if (!m_user_list) return;
  ViewMode = kUsersView;
  StartTopListThread(m_user_list.get());
}

void CMainDlg::OnReturnList() {
  ViewMode = kUsersView;
  RebuildUserList();
}

// On TopListReady, with the dialog's lock held.
void CMainDlg::ShowUserList() {
  ShowColumns(ListColumnSet::UserView);
  if (!m_user_list) return;
  m_face.AddListRows(UserRows(*m_user_list, UserPictureSize::WhenReady));
  StartUserPictureSweep(m_user_list.get());
}

// Starts no fetch and no sweep.
void CMainDlg::RebuildUserList() {
  ShowColumns(ListColumnSet::UserView);
  if (m_user_list) m_face.AddListRows(UserRows(*m_user_list, UserPictureSize::Always));
}

// On VideosPageReady, with the dialog's lock held. The list, greyed and busy since the
// double-click that asked for these videos, comes back here.
void CMainDlg::ShowUserVideos(std::uintptr_t user) {
  if (m_user_list) {
    ShowColumns(ListColumnSet::VideoView);
    ViewMode = kVideosView;
    m_face.AddListRows(VideoRows(*m_user_list, user));
    m_current_user = static_cast<std::int32_t>(user);
  }
  StartVideoPictureSweep(m_user_list.get(), m_current_user);
  m_face.SetListBusy(false);
}

// A double-click pages through a user's videos; in the video view it does nothing.
void CMainDlg::OnListNotify(ListNotification notification) {
  if (notification == ListNotification::Click) {
    ShowDetails();
    return;
  }
  const auto row = SelectedRow();
  if (!row || ViewMode != kUsersView) return;
  m_face.SetListBusy(true);
  // Without a worker no notice will come to enable it again.
  if (!StartUserVideosThread(m_user_list.get(), static_cast<std::uint32_t>(*row))) {
    m_face.SetListBusy(false);
  }
}

// The list allows several selected rows; the highest-numbered one is the one that counts.
std::optional<int> CMainDlg::SelectedRow() {
  std::optional<int> selected;
  const int rows = m_face.ListRowCount();
  for (int row = 0; row < rows; ++row) {
    if (m_face.ListRowSelected(row)) selected = row;
  }
  return selected;
}
