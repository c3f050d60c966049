/*
 * Serves the video service's top list, paged user videos and pictures on a local test server. Each
 * handler first passes its own Gate, so a test holds one kind of request by shutting that gate.
 * The constructor makes every picture up front and indexes them by blog id for the picture
 * handler. Handlers run on several server threads, so the top-list counter stays under m_mutex.
 */
#include "tests/ui/CatalogueService.h"

#include "tests/support/ServiceDocuments.h"

#include <algorithm>
#include <chrono>

namespace pagetap::test {
namespace {

// Videos per user page: a user with 5 videos gets pages 0 and 1, and the prolific user's 22 get
// pages 0 to 5.
constexpr int kPageSize = 4;
constexpr int kNewcomers = 2;

}  // namespace

void Gate::Shut() {
  const std::lock_guard lock(m_mutex);
  m_open = false;
}

void Gate::Open() {
  {
    const std::lock_guard lock(m_mutex);
    m_open = true;
  }
  m_opened.notify_all();
}

void Gate::Pass() {
  std::unique_lock lock(m_mutex);
  // Counted before waiting, so Waiting() shows held requests; after 30 s a request goes on even
  // while the gate is shut.
  ++m_waiting;
  m_opened.wait_for(lock, std::chrono::seconds(30), [this] { return m_open; });
  --m_waiting;
}

std::size_t Gate::Waiting() const {
  const std::lock_guard lock(m_mutex);
  return m_waiting;
}

// Pictures are numbered 1 upward in user order: user 0's 22 videos take 1 to 22, and user 1's take
// 23 to 27.
CatalogueService::CatalogueService() {
  int number = 0;
  for (int user = 0; user < kUsers + kNewcomers; ++user) {
    m_pictures.emplace_back();
    for (int video = 0; video < VideoCount(user); ++video) {
      m_pictures.back().push_back(MakePicture(++number));
      m_pictures_by_blog_id[BlogId(user, video)] = {user, video};
    }
  }
  // Every request waiting at a gate keeps a server thread, so there are enough for many held
  // requests at once beside the ones that go through.
  m_server.Routes().new_task_queue = [] { return new httplib::ThreadPool(kRequestsAtOnce); };
  m_server.Routes().Get("/top_video", [this](const httplib::Request&, httplib::Response& response) {
    ServeTopList(response);
  });
  m_server.Routes().Get("/home_user",
                        [this](const httplib::Request& request, httplib::Response& response) {
                          ServeUserPage(request, response);
                        });
  m_server.Routes().Get(R"(/shots/.+)",
                        [this](const httplib::Request& request, httplib::Response& response) {
                          ServePicture(request, response);
                        });
  // The broken user's addresses: an empty answer, whichever way they are cut.
  m_server.Routes().Get(R"(/broken/.+)", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
  });
  // Started only after every route is set, so the listening thread never meets handlers being
  // added.
  m_server.Start();
}

// Runs before members are destroyed, so held handlers are freed before m_server, destroyed first,
// stops its thread.
CatalogueService::~CatalogueService() { OpenGates(); }

void CatalogueService::OpenGates() {
  for (Gate* gate : {&m_top_list_gate, &m_user_pages_gate, &m_pictures_gate, &m_late_gate}) {
    gate->Open();
  }
}

std::string CatalogueService::Nickname(int user) {
  if (user == 1) return "小明 & co";
  if (user >= kUsers) return "newcomer " + std::to_string(user - kUsers + 1);
  return (user < 10 ? "user 0" : "user ") + std::to_string(user);
}

std::string CatalogueService::BlogId(int user, int video) {
  return "b" + std::to_string(user) + (video == 0 ? "" : "-" + std::to_string(video));
}

int CatalogueService::VideoCount(int user) { return user == kProlificUser ? 22 : 5; }

const ServedPicture& CatalogueService::Picture(int user, int video) const {
  return m_pictures.at(static_cast<std::size_t>(user)).at(static_cast<std::size_t>(video));
}

std::vector<RecordedRequest> CatalogueService::Requests(const std::string& prefix) const {
  std::vector<RecordedRequest> requests = m_server.Requests();
  std::erase_if(requests,
                [&](const RecordedRequest& request) { return !request.path.starts_with(prefix); });
  return requests;
}

std::string CatalogueService::Screenshot(int user, int video) const {
  // The first "." at index 30 or later ends "shot."; the 72-byte cut falls in the zeros.
  if (user == kBrokenUser && video == 0)
    return BaseUrl() + "/broken/shot." + std::string(60, '0') + ".jpg";
  // Ends in "." alone, so only a request that adds ".mov.3in1.jpg" finds a picture; the address
  // itself gets a 404.
  return BaseUrl() + "/shots/" + BlogId(user, video) + ".";
}

void CatalogueService::ServeTopList(httplib::Response& response) {
  m_top_list_gate.Pass();
  int request = 0;
  {
    const std::lock_guard lock(m_mutex);
    // Counted after the gate, so the first request released, not the first to arrive, gets the
    // 16-user list and later ones get 18.
    request = ++m_top_list_requests;
  }
  std::vector<Json::Value> elements;
  for (int user = 0; user < kUsers + (request > 1 ? kNewcomers : 0); ++user) {
    Json::Value element = TopListElement(Nickname(user), BlogId(user, 0));
    element["video_screenshots"] = Screenshot(user, 0);
    elements.push_back(element);
  }
  response.set_content(TopListText(elements), "application/json");
}

// Pages by cursor "1", "2", ...; the first page repeats the top list's video.
void CatalogueService::ServeUserPage(const httplib::Request& request, httplib::Response& response) {
  m_user_pages_gate.Pass();
  int user = 0;
  // An unknown nickname leaves user past the last one, giving an empty page without a cursor.
  while (user < kUsers + kNewcomers && Nickname(user) != request.get_param_value("nickname"))
    ++user;
  const int page = request.has_param("cursor") ? std::stoi(request.get_param_value("cursor")) : 0;
  const int first = page * kPageSize;
  // For user 3 (5 videos), page 0 covers videos 0 to 3 and names cursor "1". Page 1 covers video 4
  // with an empty cursor, as does any page past the end.
  const int end = user < kUsers + kNewcomers ? std::min(first + kPageSize, VideoCount(user)) : 0;
  std::vector<Json::Value> videos;
  for (int video = first; video < end; ++video) {
    Json::Value element = PageVideo(BlogId(user, video));
    element["video_screenshot"] = Screenshot(user, video);
    videos.push_back(element);
  }
  const bool more = end > 0 && end < VideoCount(user);
  response.set_content(UserPageText(more ? std::to_string(page + 1) : "", {videos}),
                       "application/json");
}

void CatalogueService::ServePicture(const httplib::Request& request, httplib::Response& response) {
  m_pictures_gate.Pass();
  constexpr std::string_view kSuffix = ".mov.3in1.jpg";
  // For "/shots/b3-2.mov.3in1.jpg" this leaves "b3-2.mov.3in1.jpg", and removing the suffix leaves
  // "b3-2".
  std::string blog_id = request.path.substr(std::string("/shots/").size());
  if (!blog_id.ends_with(kSuffix)) {
    response.status = 404;
    return;
  }
  blog_id.resize(blog_id.size() - kSuffix.size());
  const auto found = m_pictures_by_blog_id.find(blog_id);
  if (found == m_pictures_by_blog_id.end()) {
    response.status = 404;
    return;
  }
  const auto [user, video] = found->second;
  // Only the prolific user's videos 18 to 21 wait here too, after passing the pictures gate.
  if (user == kProlificUser && video >= kFirstLateVideo) m_late_gate.Pass();
  response.set_content(Picture(user, video).m_bytes, "image/jpeg");
}

}  // namespace pagetap::test
