// The bases of the tests that work in a data folder of their own.
// DataFolderBase: the settings in a temporary file, the data folder a
// temporary folder (the main database file is made there when first used),
// every message recorded; a question no test answers fails the test.
// DataFolderTest adds: questions answered Yes unless a test says otherwise,
// saving notices counted and shown without a pause.
#pragma once

#include "MessageService.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "fbdb.h"

#include <gtest/gtest.h>

namespace testsupport {

class DataFolderBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dataDir.isValid());
        WriteRegString(QStringLiteral("qx71passdata"), dataDir.path());
        messages.install();
    }
    void TearDown() override
    {
        msg::setHandler({});
        fb::releaseIdleAttachments();
    }

    TempSettings settings;
    TempDataDir dataDir;
    Messages messages;
};

class DataFolderTest : public DataFolderBase {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataFolderBase::SetUp());
        msg::setPaceFactor(0);
        messages.otherwise = msg::Answer::Yes;  // every question
        msg::setSavingNotice([this] { ++notices; });
    }
    void TearDown() override
    {
        msg::setSavingNotice({});
        DataFolderBase::TearDown();
    }

    int notices = 0;
};

}  // namespace testsupport
