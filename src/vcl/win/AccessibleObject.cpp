#include "vcl/win/AccessibleObject.h"

#include "rtl/Library.h"
#include "rtl/WideText.h"

#include <memory>
#include <new>
#include <utility>

namespace vcl {

const IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

namespace {

// COM and the accessibility library, loaded from the system folder when a screen reader
// first asks: a start that no screen reader watches loads neither.
struct Accessibility {
    rtl::Library ole{"ole32.dll", rtl::LibraryPlaces::SystemFolder};
    rtl::Library automation{"oleaut32.dll", rtl::LibraryPlaces::SystemFolder};
    rtl::Library oleacc{"oleacc.dll", rtl::LibraryPlaces::SystemFolder};
    decltype(&CoInitializeEx) initialize =
        rtl::LookupFunction<decltype(&CoInitializeEx)>(ole.Get(), "CoInitializeEx");
    decltype(&CoUninitialize) uninitialize =
        rtl::LookupFunction<decltype(&CoUninitialize)>(ole.Get(), "CoUninitialize");
    decltype(&SysAllocStringLen) allocString =
        rtl::LookupFunction<decltype(&SysAllocStringLen)>(automation.Get(), "SysAllocStringLen");
    decltype(&LresultFromObject) lresultFromObject =
        rtl::LookupFunction<decltype(&LresultFromObject)>(oleacc.Get(), "LresultFromObject");
    decltype(&AccessibleObjectFromWindow) objectFromWindow =
        rtl::LookupFunction<decltype(&AccessibleObjectFromWindow)>(oleacc.Get(),
                                                                   "AccessibleObjectFromWindow");
    bool comStarted = false;

    bool IsComplete() const {
        return initialize != nullptr && uninitialize != nullptr && allocString != nullptr &&
               lresultFromObject != nullptr && objectFromWindow != nullptr;
    }
};

// Made by StartAccessibility and freed by EndAccessibility only: never by static
// destruction, when COM and the libraries may be gone already.
Accessibility*& Loaded() {
    static Accessibility* loaded = nullptr;
    return loaded;
}

void Clear(VARIANT* variant) {
    *variant = VARIANT{};
    variant->vt = VT_EMPTY;
}

HRESULT Text(const std::string& text, BSTR* result) {
    if (result == nullptr)
        return E_POINTER;
    *result = nullptr;
    if (text.empty())
        return S_FALSE;
    const std::wstring wide = rtl::Widen(text);
    *result = Loaded()->allocString(wide.data(), static_cast<UINT>(wide.size()));
    return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

class AccessibleObject final : public IAccessible {
public:
    AccessibleObject(std::weak_ptr<AccessibleNode> node, HWND window,
                     std::weak_ptr<AccessibleNode> parent)
        : m_node(std::move(node)), m_parent(std::move(parent)), m_window(window) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, kIidAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&m_references));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: no type information; screen readers call the interface directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (parent == nullptr)
            return E_POINTER;
        *parent = nullptr;
        if (m_node.expired())
            return CO_E_OBJNOTCONNECTED;
        if (std::shared_ptr<AccessibleNode> up = m_parent.lock())
            return PartObject(up, {}, parent);
        // A window's client area has the window itself as its parent.
        if (m_window != nullptr && IsWindow(m_window))
            return Loaded()->objectFromWindow(m_window, static_cast<DWORD>(OBJID_WINDOW),
                                              IID_IDispatch, reinterpret_cast<void**>(parent));
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        const std::shared_ptr<AccessibleNode> node = m_node.lock();
        if (!node)
            return CO_E_OBJNOTCONNECTED;
        *count = node->GetChildCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** result) override {
        if (result == nullptr)
            return E_POINTER;
        *result = nullptr;
        const std::shared_ptr<AccessibleNode> node = m_node.lock();
        if (!node)
            return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4 || child.lVal == CHILDID_SELF)
            return E_INVALIDARG;
        std::shared_ptr<AccessibleNode> part = node->GetChild(child.lVal - 1);
        if (!part)
            return E_INVALIDARG;
        return PartObject(part, node, result);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return TextOf(child, name, &AccessibleInfo::name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return TextOf(child, value, &AccessibleInfo::value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return NoText(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return NumberOf(child, role,
                        [](const AccessibleInfo& info) { return static_cast<long>(info.role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return NumberOf(child, state,
                        [](const AccessibleInfo& info) { return static_cast<long>(info.states); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return NoText(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file != nullptr)
            *file = nullptr;
        if (topic != nullptr)
            *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return NoText(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (focus == nullptr)
            return E_POINTER;
        Clear(focus);
        const std::shared_ptr<AccessibleNode> node = m_node.lock();
        if (!node)
            return CO_E_OBJNOTCONNECTED;
        if ((node->Describe().states & AccessibleState::kFocused) != 0) {
            focus->vt = VT_I4;
            focus->lVal = CHILDID_SELF;
            return S_OK;
        }
        for (int i = 0; i < node->GetChildCount(); ++i) {
            std::shared_ptr<AccessibleNode> part = node->GetChild(i);
            if (part && (part->Describe().states & AccessibleState::kFocused) != 0) {
                const HRESULT made = PartObject(part, node, &focus->pdispVal);
                if (made == S_OK)
                    focus->vt = VT_DISPATCH;
                return made;
            }
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection == nullptr)
            return E_POINTER;
        Clear(selection);
        return m_node.expired() ? CO_E_OBJNOTCONNECTED : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return TextOf(child, action, &AccessibleInfo::defaultAction);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        HRESULT result = S_OK;
        const std::shared_ptr<AccessibleNode> part = Resolve(child, result);
        if (!part)
            return result;
        const TRect bounds = part->Describe().bounds;
        if (bounds.IsEmpty())
            return S_FALSE;
        *left = bounds.Left;
        *top = bounds.Top;
        *width = bounds.Right - bounds.Left;
        *height = bounds.Bottom - bounds.Top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        if (end != nullptr)
            Clear(end);
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* result) override {
        if (result == nullptr)
            return E_POINTER;
        Clear(result);
        const std::shared_ptr<AccessibleNode> node = m_node.lock();
        if (!node)
            return CO_E_OBJNOTCONNECTED;
        const auto inside = [x, y](const TRect& r) {
            return !r.IsEmpty() && x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        };
        for (int i = 0; i < node->GetChildCount(); ++i) {
            std::shared_ptr<AccessibleNode> part = node->GetChild(i);
            if (part && inside(part->Describe().bounds)) {
                result->vt = VT_I4;
                result->lVal = i + 1;
                return S_OK;
            }
        }
        if (!inside(node->Describe().bounds))
            return S_FALSE;
        result->vt = VT_I4;
        result->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        HRESULT result = S_OK;
        const std::shared_ptr<AccessibleNode> part = Resolve(child, result);
        if (!part)
            return result;
        return part->DoDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~AccessibleObject() = default;

    // A new object, with one reference, for a part inside a window's object.
    static HRESULT PartObject(const std::shared_ptr<AccessibleNode>& part,
                              std::weak_ptr<AccessibleNode> parent, IDispatch** result) {
        *result = new (std::nothrow) AccessibleObject(part, nullptr, std::move(parent));
        if (*result == nullptr)
            return E_OUTOFMEMORY;
        (*result)->AddRef();
        return S_OK;
    }

    // The node itself (CHILDID_SELF) or one of its children by number.
    std::shared_ptr<AccessibleNode> Resolve(const VARIANT& child, HRESULT& result) const {
        const std::shared_ptr<AccessibleNode> node = m_node.lock();
        if (!node) {
            result = CO_E_OBJNOTCONNECTED;
            return nullptr;
        }
        if (child.vt != VT_I4) {
            result = E_INVALIDARG;
            return nullptr;
        }
        if (child.lVal == CHILDID_SELF)
            return node;
        std::shared_ptr<AccessibleNode> part = node->GetChild(child.lVal - 1);
        if (!part)
            result = E_INVALIDARG;
        return part;
    }

    HRESULT TextOf(const VARIANT& child, BSTR* text, std::string AccessibleInfo::*field) const {
        if (text == nullptr)
            return E_POINTER;
        *text = nullptr;
        HRESULT result = S_OK;
        const std::shared_ptr<AccessibleNode> part = Resolve(child, result);
        if (!part)
            return result;
        return Text(part->Describe().*field, text);
    }

    HRESULT NoText(const VARIANT& child, BSTR* text) const {
        if (text == nullptr)
            return E_POINTER;
        *text = nullptr;
        HRESULT result = S_OK;
        return Resolve(child, result) ? S_FALSE : result;
    }

    template <class Read> HRESULT NumberOf(const VARIANT& child, VARIANT* number, Read read) const {
        if (number == nullptr)
            return E_POINTER;
        Clear(number);
        HRESULT result = S_OK;
        const std::shared_ptr<AccessibleNode> part = Resolve(child, result);
        if (!part)
            return result;
        number->vt = VT_I4;
        number->lVal = read(part->Describe());
        return S_OK;
    }

    LONG m_references = 0;
    std::weak_ptr<AccessibleNode> m_node;
    std::weak_ptr<AccessibleNode> m_parent;
    HWND m_window;
};

IAccessible* NewAccessibleObject(const std::shared_ptr<AccessibleNode>& node, HWND window) {
    auto* object = new (std::nothrow) AccessibleObject(node, window, {});
    if (object != nullptr)
        object->AddRef();
    return object;
}

} // namespace

LRESULT AnswerGetObject(const std::shared_ptr<AccessibleNode>& node, HWND window, WPARAM wParam) {
    if (!node || !StartAccessibility())
        return 0;
    IAccessible* object = NewAccessibleObject(node, window);
    if (object == nullptr)
        return 0;
    // The answer holds its own reference; a failure (negative) is no answer.
    const LRESULT result = Loaded()->lresultFromObject(kIidAccessible, wParam, object);
    object->Release();
    return result > 0 ? result : 0;
}

void NotifyAccessible(DWORD event, HWND window, LONG objectId, LONG childId) {
    if (window != nullptr)
        NotifyWinEvent(event, window, objectId, childId);
}

bool StartAccessibility() {
    Accessibility*& loaded = Loaded();
    if (loaded == nullptr)
        loaded = new Accessibility();
    if (!loaded->IsComplete())
        return false;
    if (loaded->comStarted)
        return true;
    const HRESULT result = loaded->initialize(nullptr, COINIT_APARTMENTTHREADED);
    // Already started otherwise on this thread: usable, and not ours to end.
    if (result == RPC_E_CHANGED_MODE)
        return true;
    if (FAILED(result))
        return false;
    loaded->comStarted = true;
    return true;
}

void EndAccessibility() {
    Accessibility*& loaded = Loaded();
    if (loaded == nullptr)
        return;
    if (loaded->comStarted)
        loaded->uninitialize();
    delete loaded;
    loaded = nullptr;
}

} // namespace vcl
