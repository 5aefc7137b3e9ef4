#include "vcl/core/Method.h"
#include "vcl/core/Object.h"

#include <gtest/gtest.h>

#include <string>

using namespace vcl;

namespace {

struct Recorder : TObject {
    std::string log;
    void First(TObject*) { log += "first;"; }
    void Second(TObject*) { log += "second;"; }
};

// An owner that takes over a control's click, forwards to the handler it replaced and
// puts it back when it lets go, as skinned controls and form makers do with events.
struct Interceptor {
    TNotifyEvent saved;
    Recorder* recorder = nullptr;
    void Intercept(TObject* sender) {
        recorder->log += "intercepted;";
        Fire(saved, sender);
    }
};

} // namespace

TEST(Method, EmptyEventsAreNotFired) {
    TNotifyEvent event;
    EXPECT_FALSE(event);
    Fire(event, nullptr); // nothing happens
}

TEST(Method, SaveReplaceForwardRestore) {
    Recorder recorder;
    TNotifyEvent onClick(&recorder, &Recorder::First);

    Interceptor interceptor;
    interceptor.recorder = &recorder;
    interceptor.saved = onClick;
    onClick = TNotifyEvent(&interceptor, &Interceptor::Intercept);
    Fire(onClick, &recorder);
    EXPECT_EQ(recorder.log, "intercepted;first;");

    onClick = interceptor.saved;
    Fire(onClick, &recorder);
    EXPECT_EQ(recorder.log, "intercepted;first;first;");
}

TEST(Method, EqualWhenTheSameMethodOfTheSameObject) {
    Recorder a;
    Recorder b;
    EXPECT_EQ(TNotifyEvent(&a, &Recorder::First), TNotifyEvent(&a, &Recorder::First));
    EXPECT_NE(TNotifyEvent(&a, &Recorder::First), TNotifyEvent(&a, &Recorder::Second));
    EXPECT_NE(TNotifyEvent(&a, &Recorder::First), TNotifyEvent(&b, &Recorder::First));
    EXPECT_NE(TNotifyEvent(&a, &Recorder::First), TNotifyEvent());
    EXPECT_EQ(TNotifyEvent(&a, &Recorder::First).Object(), &a);
}
