// The chart fixture with the print cycle's dialog and preview replaced:
// the dialog's answers come from results, each preview's operation log and
// proposed PDF name are kept.
#pragma once

#include "ChartFixture.h"
#include "StoredSheetFixture.h"
#include "uDekiPrinter.h"

namespace charttest {

class ChartPrintFixture : public ChartFixtureOf<StoredSheetFixture> {
protected:
    void SetUp() override
    {
        ChartFixtureOf::SetUp();
        SetPrintCycleHooks({[this](TfDekiPrinter &) { return results.isEmpty() ? 0 : results.takeFirst(); },
                            [this](TplPrev &pl) {
                                previews << pl.OperationLog();
                                fileNames << pl.FileName();
                            }});
    }
    void TearDown() override
    {
        SetPrintCycleHooks({});
        ChartFixtureOf::TearDown();
    }

    QList<int> results;
    QList<QStringList> previews;
    QStringList fileNames;  // the PDF names the previews propose
};

}  // namespace charttest
