/*
 * HeadlessTest installs a fresh headless backend for each test and keeps a pointer to it for
 * scripting. On teardown it processes pending messages, then checks that no form, dialog answer or
 * modal step is left.
 */
#include "tests/platform/vcl/Headless.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"

#include <memory>

using namespace platform;

HeadlessTest::HeadlessTest() {
    auto backend = std::make_unique<HeadlessBackend>();
    // The raw pointer is taken before the backend is moved into Application, which then holds it.
    ui_ = backend.get();
    Application().SetBackend(std::move(backend));
}

HeadlessTest::~HeadlessTest() {
    // Processing messages first lets deferred frees, such as caFree, happen before forms are
    // counted.
    Application().ProcessMessages();
    EXPECT_EQ(Screen().FormCount(), 0) << "a test left a form behind";
    EXPECT_EQ(ui_->PendingAnswers(), 0u) << "scripted dialog answers were not used";
    EXPECT_EQ(ui_->PendingSteps(), 0u) << "scripted modal steps were not used";
}
