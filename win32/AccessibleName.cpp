/*
 * Gives a control a chosen accessible name by subclassing it. SetAccessibleName converts the UTF-8
 * name to a heap wide string and installs NamingProc with that string as its reference data. On
 * WM_GETOBJECT for the client object, NamingProc wraps the system's standard accessible object in
 * a NamedAccessible, which reports the stored name for the control itself and forwards every other
 * call. On WM_NCDESTROY it removes the subclass and frees the string.
 */
#include "win32/AccessibleName.h"

#include <commctrl.h>
#include <oleacc.h>

#include <new>
#include <string>

namespace {

// The same id is passed when the subclass is installed and when it is removed, so together with
// NamingProc it identifies this subclass.
constexpr UINT_PTR kSubclassId = 0x4E414D45;

// The standard accessible object of a control with another name: every call but the name goes
// to the standard object.
class NamedAccessible final : public IAccessible {
 public:
  // Takes over a reference to `standard` and the string `name`.
  NamedAccessible(IAccessible* standard, BSTR name) : m_standard(standard), m_name(name) {}
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  // IUnknown. The standard object's other interfaces (IEnumVARIANT, IOleWindow) are its own.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    // A null out-pointer is refused before anything is written or counted.
    if (object == nullptr) return E_POINTER;
    // For these three interfaces the caller gets this object, so the name override is kept. Any
    // other interface comes from the standard object and is counted there.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return m_standard->QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = InterlockedDecrement(&m_references);
    // The object deletes itself when the last reference goes, which is why the destructor is
    // private.
    if (left == 0) delete this;
    return left;
  }

  // IDispatch.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return m_standard->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return m_standard->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return m_standard->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong_argument) override {
    return m_standard->Invoke(id, iid, locale, flags, parameters, result, exception,
                              wrong_argument);
  }

  // IAccessible.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // Only the control itself, CHILDID_SELF as a VT_I4, gets the new name; its children keep their
    // standard names.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) {
      return m_standard->get_accName(child, name);
    }
    if (name == nullptr) return E_POINTER;
    *name = SysAllocString(m_name);
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return m_standard->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return m_standard->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return m_standard->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return m_standard->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return m_standard->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return m_standard->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return m_standard->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return m_standard->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return m_standard->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return m_standard->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return m_standard->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return m_standard->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return m_standard->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return m_standard->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return m_standard->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return m_standard->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return m_standard->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return m_standard->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return m_standard->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return m_standard->put_accValue(child, value);
  }

 private:
  ~NamedAccessible() {
    // This gives back the standard object's reference that was taken over at construction, and
    // frees the name that was handed over with it.
    m_standard->Release();
    SysFreeString(m_name);
  }

  IAccessible* m_standard;
  BSTR m_name;
  // Starts at 1 for the creator's reference, which NamedClientObject gives up once
  // LresultFromObject has taken its own.
  LONG m_references = 1;
};

// The control's client object under its name, as WM_GETOBJECT answers; 0 to leave the answer
// to the control.
LRESULT NamedClientObject(HWND control, const std::wstring& name, WPARAM flags) {
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&standard)))) {
    // Returning 0 makes NamingProc fall through to DefSubclassProc, so the control gives its usual
    // answer.
    return 0;
  }
  const BSTR copy = SysAllocString(name.c_str());
  // When the copy fails, no object is made, and the cleanup below frees both the copy and the
  // standard reference.
  auto* named = copy != nullptr ? new (std::nothrow) NamedAccessible(standard, copy) : nullptr;
  if (named == nullptr) {
    SysFreeString(copy);
    standard->Release();
    return 0;
  }
  const LRESULT answer = LresultFromObject(__uuidof(IAccessible), flags, named);
  // LresultFromObject holds its own reference, so dropping ours leaves the object alive only as
  // long as the client needs it.
  named->Release();
  // A failure comes back as a negative HRESULT and becomes 0, which leaves the answer to the
  // control.
  return answer > 0 ? answer : 0;
}

LRESULT CALLBACK NamingProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR data) {
  auto* name = reinterpret_cast<std::wstring*>(data);
  // OBJID_CLIENT is a negative LONG carried in the low 32 bits of lParam. Casting through DWORD to
  // LONG makes the comparison hold on 64-bit builds too.
  if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
    if (const LRESULT answer = NamedClientObject(control, *name, wParam)) return answer;
  } else if (message == WM_NCDESTROY) {
    // WM_NCDESTROY is the last message the control receives, so the subclass is removed and its
    // string freed here. The message still goes on to DefSubclassProc.
    RemoveWindowSubclass(control, &NamingProc, kSubclassId);
    delete name;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

bool SetAccessibleName(HWND control, const char* name) {
  std::wstring* kept = nullptr;
  try {
    // With length -1 the count includes the terminating 0, and it is 0 when the conversion fails.
    const int units = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    if (units <= 0) return false;
    kept = new std::wstring(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name, -1, kept->data(), units);
    kept->pop_back();  // the terminating 0
  } catch (const std::bad_alloc&) {
    delete kept;
    return false;
  }
  if (SetWindowSubclass(control, &NamingProc, kSubclassId, reinterpret_cast<DWORD_PTR>(kept))) {
    return true;
  }
  // The subclass was not installed, so no NamingProc will ever free the string.
  delete kept;
  return false;
}
