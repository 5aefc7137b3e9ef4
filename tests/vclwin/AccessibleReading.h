#pragma once
// Reading what a screen reader reads, in the tests: the accessible object of a window (as
// a screen reader gets it, through AccessibleObjectFromWindow), its parts' names, values,
// roles and states as plain values, and the accessibility events raised meanwhile. A test
// program that includes it links oleacc, oleaut32 and ole32 itself.

#include "vcl/win/AccessibleObject.h"

#include "rtl/WideText.h"

#include <windows.h>
// After <windows.h>.
#include <oleacc.h>

#include <string>
#include <vector>

namespace acctest {

// An owned reference to an accessible object.
class Accessible {
public:
    Accessible() = default;
    explicit Accessible(IAccessible* object) : m_object(object) {}
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;
    Accessible(Accessible&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    ~Accessible() {
        if (m_object != nullptr)
            m_object->Release();
    }

    // The object a window answers for one of its object ids.
    static Accessible OfWindow(HWND window, LONG objectId = OBJID_CLIENT) {
        void* object = nullptr;
        if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(objectId),
                                              vcl::kIidAccessible, &object)))
            return Accessible();
        return Accessible(static_cast<IAccessible*>(object));
    }

    IAccessible* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    static VARIANT Child(long id) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = id;
        return child;
    }

    std::string Name(long child = CHILDID_SELF) const {
        return Text(&IAccessible::get_accName, child);
    }
    std::string Value(long child = CHILDID_SELF) const {
        return Text(&IAccessible::get_accValue, child);
    }
    std::string DefaultAction(long child = CHILDID_SELF) const {
        return Text(&IAccessible::get_accDefaultAction, child);
    }
    long Role(long child = CHILDID_SELF) const { return Number(&IAccessible::get_accRole, child); }
    long State(long child = CHILDID_SELF) const {
        return Number(&IAccessible::get_accState, child);
    }
    long ChildCount() const {
        long count = -1;
        m_object->get_accChildCount(&count);
        return count;
    }
    Accessible ChildObject(long id) const {
        IDispatch* dispatch = nullptr;
        if (m_object->get_accChild(Child(id), &dispatch) != S_OK || dispatch == nullptr)
            return Accessible();
        void* object = nullptr;
        dispatch->QueryInterface(vcl::kIidAccessible, &object);
        dispatch->Release();
        return Accessible(static_cast<IAccessible*>(object));
    }
    HRESULT DoDefaultAction(long child = CHILDID_SELF) const {
        return m_object->accDoDefaultAction(Child(child));
    }
    HRESULT NameResult() const {
        BSTR name = nullptr;
        const HRESULT result = m_object->get_accName(Child(CHILDID_SELF), &name);
        SysFreeString(name);
        return result;
    }

private:
    std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*),
                     long child) const {
        BSTR text = nullptr;
        if (FAILED((m_object->*read)(Child(child), &text)) || text == nullptr)
            return "";
        const std::string narrow = rtl::Narrow(std::wstring(text, SysStringLen(text)));
        SysFreeString(text);
        return narrow;
    }
    long Number(HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, VARIANT*),
                long child) const {
        VARIANT number;
        VariantInit(&number);
        if (FAILED((m_object->*read)(Child(child), &number)) || number.vt != VT_I4)
            return -1;
        return number.lVal;
    }

    IAccessible* m_object = nullptr;
};

struct Event {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
    bool operator==(const Event& other) const {
        return event == other.event && window == other.window && object == other.object &&
               child == other.child;
    }
};

// Every focus, state and value change event of this process while it lives; they arrive
// through the thread's message loop.
class EventListener {
public:
    EventListener() {
        Events().clear();
        m_hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, &Heard,
                                 GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~EventListener() {
        if (m_hook != nullptr)
            UnhookWinEvent(m_hook);
    }
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    bool IsListening() const { return m_hook != nullptr; }
    static std::vector<Event>& Events() {
        static std::vector<Event> events;
        return events;
    }
    // Only the events of one kind.
    static std::vector<Event> Of(DWORD event) {
        std::vector<Event> kept;
        for (const Event& e : Events()) {
            if (e.event == event)
                kept.push_back(e);
        }
        return kept;
    }

private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                               DWORD, DWORD) {
        if (event == EVENT_OBJECT_FOCUS || event == EVENT_OBJECT_STATECHANGE ||
            event == EVENT_OBJECT_VALUECHANGE)
            Events().push_back({event, window, object, child});
    }

    HWINEVENTHOOK m_hook = nullptr;
};

} // namespace acctest
