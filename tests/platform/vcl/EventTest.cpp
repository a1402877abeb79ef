/*
 * Tests event slots and method pointers. Calling an empty slot does nothing. Two TMethods are
 * equal when they have the same object and handler name, whatever code they carry. Published event
 * properties can be read, cleared and restored by name. THandlers stands in for a form with named
 * handlers. The tests also cover a handler that passes calls on to the one it replaced, a handler
 * that clears its own slot while it runs, and a handler whose parameters do not fit the event
 * being refused.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/PropertyBuilder.h"
#include "tests/platform/vcl/TestClasses.h"

using namespace platform;
using namespace testclasses;

namespace {

/// Handlers bound by name, as a form binds them.
class THandlers : public TComponent {
    QVR_CLASS(THandlers, TComponent)

  public:
    using TComponent::TComponent;
    // Each handler appends its own name to calls, so tests can check which handlers ran and in
    // what order.
    void btnOKClick(TObject*) { calls.push_back("btnOKClick"); }
    // Sets the var parameter to caFree, so a caller can see that a change made through the
    // reference came back through a chain of handlers.
    void FormClose(TObject*, TCloseAction& action) {
        calls.push_back("FormClose");
        action = caFree;
    }
    std::vector<std::string> calls;
};

// The published block is empty; the tests bind these handlers with MakeMethod instead.
QVR_PUBLISHED(THandlers, p) {}

}  // namespace

TEST(Event, UnassignedEventsDoNothing) {
    TTestControl control(nullptr);
    EXPECT_FALSE(control.OnClick);
    // Calling an empty OnClick must not throw, and an empty OnClose must leave its var parameter
    // alone, which is why caHide is checked afterwards.
    control.OnClick(&control);
    TCloseAction action = caHide;
    control.OnClose(&control, action);
    EXPECT_EQ(action, caHide);
}

TEST(Event, IdentityIsObjectAndHandlerName) {
    THandlers form(nullptr);
    THandlers other(nullptr);
    const TMethod click = MakeMethod(&form, "btnOKClick", &THandlers::btnOKClick);
    EXPECT_EQ(click, MakeMethod(&form, "btnOKClick", &THandlers::btnOKClick));
    // The lambda does something different from btnOKClick yet compares equal, so only the object
    // and the name decide equality.
    EXPECT_EQ(click, MakeMethod(&form, "btnOKClick", [](TObject*) {}));  // same name, same object
    EXPECT_NE(click, MakeMethod(&other, "btnOKClick", &THandlers::btnOKClick));
    EXPECT_NE(click, MakeMethod(&form, "btnCancelClick", &THandlers::btnOKClick));
    // A default TMethod differs from any bound one but equals another default.
    EXPECT_NE(click, TMethod());
    EXPECT_EQ(TMethod(), TMethod());
    EXPECT_EQ(click.Data(), &form);
    EXPECT_EQ(click.Code(), "btnOKClick");

    // Nameless handlers are each their own identity, kept by copies.
    const TNotifyEvent first = [](TObject*) {};
    const TNotifyEvent second = [](TObject*) {};
    EXPECT_NE(first, second);
    const TNotifyEvent copy = first;
    EXPECT_EQ(copy, first);
}

TEST(Event, SavedClearedAndRestoredByName) {
    THandlers form(nullptr);
    TTestControl control(nullptr);
    control.OnClick = MakeMethod(&form, "btnOKClick", &THandlers::btnOKClick);
    const std::vector<std::string> names = {"OnClick", "OnClose", "OnMissing"};

    std::vector<std::pair<std::string, TMethod>> saved;
    for (const std::string& name : names) {
        // OnMissing is not a published property, so it is skipped; that is why saved ends with two
        // entries, not three.
        if (!IsPublishedProp(&control, name)) continue;
        saved.emplace_back(name, GetMethodProp(&control, name));
        SetMethodProp(&control, name, TMethod());
    }
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_FALSE(control.OnClick);
    control.OnClick(&control);
    EXPECT_TRUE(form.calls.empty());

    // OnClose was saved while empty, so restoring it writes an empty method back.
    for (const auto& [name, method] : saved) SetMethodProp(&control, name, method);
    EXPECT_EQ(control.OnClick, MakeMethod(&form, "btnOKClick", &THandlers::btnOKClick));
    EXPECT_FALSE(control.OnClose);  // restored as it was: empty
    control.OnClick(&control);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"btnOKClick"}));
}

TEST(Event, ChainingKeepsAndCallsThePreviousHandler) {
    THandlers form(nullptr);
    TTestControl window(nullptr);
    window.OnClose = MakeMethod(&form, "FormClose", &THandlers::FormClose);

    // A controller puts itself in front and passes the call on, var parameter included.
    const TMethod previous = window.OnClose;
    std::vector<std::string> log;
    window.OnClose =
        TCloseEvent(&log, "ControllerClose", [&, previous](TObject* sender, TCloseAction& action) {
            log.push_back("controller");
            // If previous holds no handler with these parameters, the call is skipped.
            if (const auto handler = previous.Handler<TObject*, TCloseAction&>()) (*handler)(sender, action);
        });
    TCloseAction action = caHide;
    window.OnClose(&window, action);
    EXPECT_EQ(log, (std::vector<std::string>{"controller"}));
    EXPECT_EQ(form.calls, (std::vector<std::string>{"FormClose"}));
    // caFree was set by FormClose and reached the caller through both handlers by reference.
    EXPECT_EQ(action, caFree);
}

TEST(Event, AHandlerMayReplaceItsOwnEventWhileRunning) {
    TTestControl control(nullptr);
    int calls = 0;
    control.OnClick = [&](TObject*) {
        control.OnClick = TNotifyEvent();  // frees this handler's event slot while it runs
        ++calls;
    };
    control.OnClick(&control);
    // The first call emptied the slot, so the second call does nothing and calls stays 1.
    control.OnClick(&control);
    EXPECT_EQ(calls, 1);
}

TEST(Event, HandlersOfAnotherShapeAreRefused) {
    THandlers form(nullptr);
    TTestControl control(nullptr);
    const TMethod click = MakeMethod(&form, "btnOKClick", &THandlers::btnOKClick);
    // OnClose takes (TObject*, TCloseAction&) while click is a notify handler. Both the by-name
    // setter and direct assignment throw, and the slot stays empty.
    EXPECT_THROW(SetMethodProp(&control, "OnClose", click), EInvalidOperation);
    EXPECT_THROW(control.OnClose = click, EInvalidOperation);
    EXPECT_FALSE(control.OnClose);
    EXPECT_TRUE(SetMethodProp(&control, "OnClick", click));
    // The lower-case name still finds OnClick, so the lookup ignores case.
    EXPECT_EQ(GetMethodProp(&control, "onclick"), click);
}
