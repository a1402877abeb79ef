#pragma once
// Tests of the UI model run against a fresh headless backend each, so that the dialogs, forms and
// scripted steps they see are their own.

#include "platform/vcl/HeadlessBackend.h"

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest();
    /// Every form a test made must be gone by its end, or the next test would see it.
    ~HeadlessTest() override;

    platform::HeadlessBackend& ui() { return *ui_; }

  private:
    platform::HeadlessBackend* ui_;
};
