#include "tests/demo/RunningService.h"
#include "tests/support/BesideTestProgram.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using pagetap::test::BesideTestProgram;
using pagetap::test::Get;
using pagetap::test::RunningService;

#ifndef _WIN32
extern char** environ;
#endif

namespace {

#ifdef _WIN32

// What stops the service, and the name it then prints: on Windows the console's Ctrl+C.
const std::vector<std::pair<DWORD, std::string>> kStopRequests = {{CTRL_C_EVENT, "INT"}};

// pagetap-demo-service run as a child process, its stdout read line by line.
class ServiceProcess {
 public:
  explicit ServiceProcess(const std::vector<std::string>& options) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE write_end = nullptr;
    if (!CreatePipe(&m_out, &write_end, &inherited, 0)) {
      ADD_FAILURE() << "no pipe";
      m_out = nullptr;
      return;
    }
    SetHandleInformation(m_out, HANDLE_FLAG_INHERIT, 0);
    std::wstring command = L"\"" + BesideTestProgram(PAGETAP_DEMO_SERVICE).wstring() + L"\"";
    for (const std::string& option : options) {
      command += L" \"" + std::wstring(option.begin(), option.end()) + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    // A console of its own, without a window, which Signal attaches to.
    constexpr DWORD kFlags = CREATE_NO_WINDOW;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, kFlags, nullptr, nullptr,
                        &startup, &started)) {
      ADD_FAILURE() << "could not start the demo service";
    } else {
      CloseHandle(started.hThread);
      m_process = started.hProcess;
      m_id = started.dwProcessId;
    }
    CloseHandle(write_end);
  }

  ~ServiceProcess() {
    if (m_process) {
      TerminateProcess(m_process, 1);
      WaitForSingleObject(m_process, INFINITE);
      CloseHandle(m_process);
    }
    if (m_out) CloseHandle(m_out);
  }

  // The next line without its line end (CR LF here); empty once stdout is closed.
  std::string ReadLine() {
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (ReadFile(m_out, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  // A console's events reach only the processes attached to it: this one joins the service's
  // for as long as it takes to send one to all of them, ignoring it itself.
  void Signal(DWORD event) {
    FreeConsole();
    if (!AttachConsole(m_id)) {
      ADD_FAILURE() << "could not attach to the service's console";
      return;
    }
    SetConsoleCtrlHandler(nullptr, TRUE);
    EXPECT_TRUE(GenerateConsoleCtrlEvent(event, 0));
    FreeConsole();
  }

  // The exit code.
  int Wait() {
    DWORD code = 0;
    WaitForSingleObject(m_process, INFINITE);
    GetExitCodeProcess(m_process, &code);
    CloseHandle(m_process);
    m_process = nullptr;
    return static_cast<int>(code);
  }

 private:
  HANDLE m_process = nullptr;
  DWORD m_id = 0;
  HANDLE m_out = nullptr;
};

#else

// What stops the service, and the name it then prints.
const std::vector<std::pair<int, std::string>> kStopRequests = {{SIGINT, sigabbrev_np(SIGINT)},
                                                                {SIGTERM, sigabbrev_np(SIGTERM)}};

// pagetap-demo-service run as a child process, its stdout read line by line.
class ServiceProcess {
 public:
  explicit ServiceProcess(const std::vector<std::string>& options) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    std::vector<std::string> words = {PAGETAP_DEMO_SERVICE};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      ADD_FAILURE() << "could not start " << argv[0];
      m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    m_out = pipe_ends[0];
  }

  ~ServiceProcess() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    close(m_out);
  }

  // The next line without its newline; empty once stdout is closed.
  std::string ReadLine() {
    std::string line;
    char c = 0;
    while (read(m_out, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  void Signal(int signal) { kill(m_pid, signal); }

  // The exit code, or -1 when the process did not exit normally.
  int Wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
};

#endif

TEST(DemoProgram, PrintsItsAddressLogsRequestsAndStopsOnSignals) {
  for (const auto& [signal, name] : kStopRequests) {
    ServiceProcess process({"--port", "0"});
    const std::string first = process.ReadLine();
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    const std::string base = first.substr(std::string("listening on ").size());

    EXPECT_EQ(Get(base + "/top_video?count=100&relative=after&type=top_week").status, 200);
    EXPECT_EQ(Get(base + "/no/such/page").status, 404);
    // Each request is logged after its answer went out, so the two lines may come in
    // either order.
    const std::string lines = process.ReadLine() + "\n" + process.ReadLine();
    EXPECT_NE(lines.find("\"GET /top_video?count=100&relative=after&type=top_week\" 200 "),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("\"GET /no/such/page\" 404 "), std::string::npos) << lines;

    process.Signal(signal);
    EXPECT_EQ(process.ReadLine(), "stopped on " + name);
    EXPECT_EQ(process.Wait(), 0);
  }
}

TEST(DemoProgram, RefusesBadOptionsAndABusyPort) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--port", "70000"}, {"--port"}, {"--colour", "blue"}}) {
    ServiceProcess process(options);
    EXPECT_EQ(process.Wait(), 2) << options[0];
  }
  RunningService service;
  ServiceProcess second({"--port=" + std::to_string(service.Port())});
  EXPECT_EQ(second.Wait(), 1) << "a second service shared port " << service.Port();
}

TEST(DemoService, LogsOneLinePerRequest) {
  RunningService service;
  const std::vector<std::string> paths = {"/echo", "/top_video", "/missing", "/gzip"};
  for (const std::string& path : paths) Get(service.Url(path));
  ASSERT_TRUE(service.WaitForLogLines(paths.size(), std::chrono::seconds(10)));
  const std::vector<std::string> lines = service.LogLines();
  EXPECT_EQ(lines.size(), paths.size());
  for (const std::string& path : paths) {
    const std::string logged = "127.0.0.1 \"GET " + path + "\" ";
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [&](const std::string& line) { return line.find(logged) != std::string::npos; }),
              1)
        << path;
  }
}

}  // namespace
