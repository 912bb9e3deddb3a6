// The base of the tests that work in a data folder of their own: the
// settings in a temporary file, the data folder a temporary folder (the main
// database file is made there when first used), every message recorded with
// questions answered Yes unless a test says otherwise, saving notices
// counted and shown without a pause.
#pragma once

#include "MessageService.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "fbdb.h"

#include <gtest/gtest.h>

namespace testsupport {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dataDir.isValid());
        WriteRegString(QStringLiteral("qx71passdata"), dataDir.path());
        msg::setPaceFactor(0);
        messages.otherwise = msg::Answer::Yes;  // every question
        messages.install();
        msg::setSavingNotice([this] { ++notices; });
    }
    void TearDown() override
    {
        msg::setHandler({});
        msg::setSavingNotice({});
        fb::releaseIdleAttachments();
    }

    TempSettings settings;
    TempDataDir dataDir;
    Messages messages;
    int notices = 0;
};

}  // namespace testsupport
