#pragma once

// What the dialog writes to the debug output, kept while a driver lives.

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

namespace pagetap::test {

// What qDebug() writes while a driver lives; the other message types go on as before.
class DebugCapture {
 public:
  DebugCapture() {
    const std::lock_guard lock(s_mutex);
    m_outer = s_current;
    s_current = this;
    m_previous = qInstallMessageHandler(&DebugCapture::Handle);
  }
  ~DebugCapture() {
    qInstallMessageHandler(m_previous);
    const std::lock_guard lock(s_mutex);
    s_current = m_outer;
  }
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  std::vector<std::u16string> Texts() const {
    const std::lock_guard lock(s_mutex);
    return m_texts;
  }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QtMessageHandler pass_on = nullptr;
    {
      const std::lock_guard lock(s_mutex);
      if (s_current == nullptr) return;
      if (type == QtDebugMsg) {
        s_current->m_texts.push_back(message.toStdU16String());
        return;
      }
      pass_on = s_current->m_previous;
    }
    if (pass_on != nullptr) pass_on(type, context, message);
  }

  static inline std::mutex s_mutex;
  static inline DebugCapture* s_current = nullptr;
  DebugCapture* m_outer = nullptr;
  QtMessageHandler m_previous = nullptr;
  std::vector<std::u16string> m_texts;
};

}  // namespace pagetap::test
