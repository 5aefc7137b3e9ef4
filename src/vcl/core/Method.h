#pragma once
// Method pointers: an object and one of its member functions, held together as a value.
// Events are such values: a component fires one only when it is set; an owner can save
// the current handler, install its own, forward to the saved one and put it back.
// Two method pointers are equal when they name the same member function of the same
// object, which is what "is my handler still installed?" asks.
//
//   TNotifyEvent saved = control.GetOnClick();
//   control.SetOnClick(TNotifyEvent(this, &TOwner::ClickHandler));
//   ...
//   if (saved) saved(sender);            // forward
//   control.SetOnClick(saved);           // restore

#include <cstring>
#include <utility>

namespace vcl {

class TObject;

template <typename Signature> class TMethod;

template <typename R, typename... Args> class TMethod<R(Args...)> {
public:
    TMethod() = default;

    template <typename C> TMethod(C* object, R (C::*method)(Args...)) : m_object(object) {
        static_assert(sizeof(method) <= sizeof(m_code), "member function pointer too large");
        std::memcpy(m_code, &method, sizeof(method));
        m_call = &Call<C>;
    }

    explicit operator bool() const { return m_call != nullptr; }

    // Calls the handler; the caller has checked that one is set.
    R operator()(Args... args) const { return m_call(m_object, m_code, args...); }

    void* Object() const { return m_object; }

    friend bool operator==(const TMethod& a, const TMethod& b) {
        return a.m_object == b.m_object && a.m_call == b.m_call &&
               std::memcmp(a.m_code, b.m_code, sizeof(a.m_code)) == 0;
    }
    friend bool operator!=(const TMethod& a, const TMethod& b) { return !(a == b); }

private:
    // A member function pointer is at most two machine words on every ABI we build for.
    using Code = unsigned char[2 * sizeof(void*)];

    template <typename C> static R Call(void* object, const Code& code, Args... args) {
        R (C::*method)(Args...);
        std::memcpy(&method, code, sizeof(method));
        return (static_cast<C*>(object)->*method)(args...);
    }

    void* m_object = nullptr;
    Code m_code = {};
    R (*m_call)(void*, const Code&, Args...) = nullptr;
};

// The event every component uses to say "something happened to me".
using TNotifyEvent = TMethod<void(TObject* Sender)>;

// Fires an event when a handler is set.
template <typename Event, typename... Args> void Fire(const Event& event, Args&&... args) {
    if (event)
        event(std::forward<Args>(args)...);
}

} // namespace vcl
