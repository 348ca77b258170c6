// Assistive technology on Win32. Every window of the program answers WM_GETOBJECT with the
// standard accessible object of its class, wrapped so that its name, role, a list's value and
// a lamp's state are the program's; every other question goes to the standard object. The
// standard one would name an edit after the static text just above it in the stacking order,
// and the labels are created after the inputs they name.
//
// oleacc is loaded at the first question, so that a run without a screen reader never loads it.
#include <oleacc.h>

#include "win32/backend_win32.h"
#include "win32/late_entry.h"

namespace adc::toolkit {

namespace win32 {

namespace {

struct Oleacc {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
};

const Oleacc& oleacc() {
    static const Oleacc loaded{
        entryPoint<decltype(&CreateStdAccessibleObject)>(L"oleacc.dll",
                                                         "CreateStdAccessibleObject"),
        entryPoint<decltype(&LresultFromObject)>(L"oleacc.dll", "LresultFromObject"),
        entryPoint<decltype(&SysAllocString)>(L"oleaut32.dll", "SysAllocString")};
    return loaded;
}

bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The role of each kind, as the standard controls have it on Windows; Wine's stand-ins read
// every control but the edit as a plain client area.
LONG roleOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::ComboBox:
            return ROLE_SYSTEM_COMBOBOX;
        case ControlKind::Edit:
            return ROLE_SYSTEM_TEXT;
        case ControlKind::Button:
            return ROLE_SYSTEM_PUSHBUTTON;
        case ControlKind::Label:
            return ROLE_SYSTEM_STATICTEXT;
        case ControlKind::Lamp:
            return ROLE_SYSTEM_INDICATOR;
    }
    return ROLE_SYSTEM_CLIENT;
}

HRESULT answer(const std::wstring& text, BSTR* out) {
    *out = oleacc().allocString(text.c_str());
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A COM object is destroyed by its own Release, never through a pointer to its interface,
// which has no virtual destructor by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Holds the window handle, not the record: a screen reader may keep the object after the
// window is gone, and then every answer is the standard object's.
class AccessibleControl final : public IAccessible {
  public:
    AccessibleControl(HWND hwnd, IAccessible* standard) : hwnd_(hwnd), standard_(standard) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) ||
            riid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return standard_->QueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(riid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument) override {
        return standard_->Invoke(id, riid, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible: what the program knows better
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        const NativeWindow* record = recordOf(hwnd_);
        if (!isSelf(child) || record == nullptr || !record->named) {
            return standard_->get_accName(child, name);
        }
        return answer(record->accessibleName, name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        const NativeWindow* record = recordOf(hwnd_);
        if (!isSelf(child) || record == nullptr) {
            return standard_->get_accRole(child, role);
        }
        role->vt = VT_I4;
        role->lVal = record->isMain ? ROLE_SYSTEM_WINDOW : roleOf(record->kind);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        const NativeWindow* record = recordOf(hwnd_);
        if (!isSelf(child) || record == nullptr || record->kind != ControlKind::ComboBox) {
            return standard_->get_accValue(child, value);
        }
        return answer(windowText(hwnd_), value);  // a combo box's text is its field's
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT standardAnswer = standard_->get_accState(child, state);
        const NativeWindow* record = recordOf(hwnd_);
        if (SUCCEEDED(standardAnswer) && isSelf(child) && record != nullptr &&
            record->kind == ControlKind::Lamp && state->vt == VT_I4) {
            state->lVal = record->indicatorOn ? (state->lVal | STATE_SYSTEM_CHECKED)
                                              : (state->lVal & ~STATE_SYSTEM_CHECKED);
        }
        return standardAnswer;
    }

    // IAccessible: the standard object's answers
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    ~AccessibleControl() = default;

    HWND hwnd_;
    IAccessible* standard_;
    ULONG references_ = 1;
};

#pragma GCC diagnostic pop

}  // namespace

// A control answers for its client object; the main window for its window object, the frame
// with the title bar, which Wine's stand-in leaves without a role or a name.
LRESULT answerAccessibilityQuery(NativeWindow& window, WPARAM wParam, LPARAM lParam) {
    const LONG object = window.isMain ? OBJID_WINDOW : OBJID_CLIENT;
    if (static_cast<LONG>(lParam) != object) {
        return 0;
    }
    const Oleacc& library = oleacc();
    if (library.createStandard == nullptr || library.lresultFromObject == nullptr ||
        library.allocString == nullptr) {
        return 0;
    }
    IAccessible* standard = nullptr;
    if (FAILED(library.createStandard(window.hwnd, object, __uuidof(IAccessible),
                                      reinterpret_cast<void**>(&standard)))) {
        return 0;
    }
    auto* wrapper = new AccessibleControl(window.hwnd, standard);
    const LRESULT reply = library.lresultFromObject(__uuidof(IAccessible), wParam, wrapper);
    wrapper->Release();  // the reply holds its own reference
    return reply;
}

}  // namespace win32

void setAccessibleName(NativeWindow* window, const Text& name) {
    window->accessibleName = win32::widen(name);
    window->named = true;
}

// MSAA has no labelled-by relation: the name stands for it.
void setLabelFor(NativeWindow*, NativeWindow*) {}

void setIndicatorOn(NativeWindow* lamp, bool on) {
    lamp->indicatorOn = on;
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, lamp->hwnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace adc::toolkit
