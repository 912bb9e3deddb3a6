/*
 * Runs this same executable a second time as a process that saves sheets in an endless loop, and
 * counts afterwards how many sheets in a file disagree with their own header. Parent and writer
 * meet at one point: the word "saved" on the writer's standard output, printed after the first
 * save.
 */
#include "SheetWriter.h"

#include "LineDate.h"
#include "MessageService.h"
#include "Registry.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKouku.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace testsupport {

int runSheetWriter(const QString &dataFolder)
{
    TempSettings settings;
    WriteRegString(QStringLiteral("qx71passdata"), dataFolder);
    msg::setHandler([](const msg::Message &) { return msg::Answer::Yes; });
    // Pauses 2 ms for each report that the file is in use, then answers true.
    fb::setInUseHandler([](const QString &) {
        QThread::msleep(2);
        return true;
    });
    for (int i = 0;; ++i) {
        Tdeki r;
        r.Kouji->kojimei = QString::fromUtf8(kWriterJob);
        r.Kousyu->Kousyumei = QStringLiteral("舗装工");
        r.Kouku->Koukumei = QStringLiteral("第1工区");
        r.Koumoku = QStringLiteral("厚さ");
        r.SaimokuMei = QStringLiteral("S%1").arg(i % 8);
        r.yousiki = QStringLiteral("1");
        r.koumokusu = QStringLiteral("0");
        // One key comes round every 8 saves, and 8 * 37 = 296 is no multiple of 400, so its row
        // count changes each time: S0 has 100 rows at i = 0 and 396 at i = 8. A header paired with
        // rows of another save therefore shows up in countSheets.
        const int rows = 100 + (i * 37) % 400;
        for (int n = 1; n <= rows; ++n)
            r.LineDate << linedate::MakeRow(0, {QString::number(n), QString(), QStringLiteral("150"),
                                                QString::number(150 + i % 7), QString::number(i % 7), QString()},
                                            n);
        r.sokutensu = QString::number(rows);
        if (!SaveSheetData(r))
            return 1;
        fb::releaseIdleAttachments();
        if (i == 0)
            std::fputs("saved\n", stdout), std::fflush(stdout);
    }
}

bool startSheetWriter(QProcess &process, const QString &dataFolder)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kSheetWriterArg), dataFolder});
    if (!process.waitForStarted(60000))
        return false;
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    // Output is gathered across reads because the word may arrive in pieces; the one-second waits
    // let the time limit and the child's end be noticed.
    while (!out.contains("saved") && clock.elapsed() < 60000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        out += process.readAllStandardOutput();
    }
    return out.contains("saved");
}

SheetCount countSheets(const QString &file)
{
    SheetCount count;
    fb::DbOperation op(file, fb::Access::ReadOnly);
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select h.SOKUTENSYU as S, (select count(*) from DEKIGATALINE l where l.ID = h.ID) as N "
                            "from DEKIGATAHAED h where h.KOJIMEI = :A"));
    q.setText(QStringLiteral("A"), QString::fromUtf8(kWriterJob));
    for (q.open(); !q.eof(); q.next()) {
        ++count.sheets;
        // The header holds its count as text, so it is trimmed and compared with the counted rows
        // written as a number.
        if (q.text(QStringLiteral("S")).trimmed() != QString::number(q.integer(QStringLiteral("N"))))
            ++count.torn;
    }
    op.close();
    fb::releaseIdleAttachments(file);
    return count;
}

}  // namespace testsupport
