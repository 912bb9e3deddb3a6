// Fixture of the summary tests: temporary settings and data folder with the
// sheet, master and summary tables, and a job of stored sheets of several
// work types, data forms and units.
#pragma once

#include "DataFolderFixture.h"
#include "GridModel.h"
#include "LineDate.h"
#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "Torimatome.h"
#include "fbdb.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{";
    for (const QString &s : l)
        *os << " \"" << s.toStdString() << "\"";
    *os << " }";
}

namespace sumtest {

inline const QString F = QStringLiteral("\n");
inline const QString kJob = QStringLiteral("道路改良工事");

// Makes the tables of the summary in the data folder's main file.
inline void makeTables()
{
    records::EnsureTables({"DEKIGATAHAED", "DEKIGATALINE", "KOUSYUMEI", "KOJI"});
    summary::EnsureSummaryTables();
}

// A stored sheet: header columns by name, lines as LINE1..LINE18 (missing
// ones get the filler).
inline void addSheet(const QString &file, int id, const QMap<QString, QString> &head,
                     const QList<QStringList> &lines)
{
    fb::DbOperation op(file);
    fb::Query &q = op.query();
    QStringList cols{"ID"}, params{":A"};
    int k = 1;
    for (auto it = head.begin(); it != head.end(); ++it, ++k) {
        cols << it.key();
        params << QStringLiteral(":P%1").arg(k);
    }
    q.setSql(QStringLiteral("insert into DEKIGATAHAED (%1) values (%2)").arg(cols.join(','), params.join(',')));
    q.setInt("A", id);
    k = 1;
    for (auto it = head.begin(); it != head.end(); ++it, ++k)
        q.setText(QStringLiteral("P%1").arg(k), it.value());
    q.exec();
    QStringList lc{"ID"}, lp{":A"};
    for (int n = 1; n <= 18; ++n) {
        lc << QStringLiteral("LINE%1").arg(n);
        lp << QStringLiteral(":L%1").arg(n);
    }
    lc << "LINENO";
    lp << ":N";
    q.setSql(QStringLiteral("insert into DEKIGATALINE (%1) values (%2)").arg(lc.join(','), lp.join(',')));
    for (int r = 0; r < lines.size(); ++r) {
        q.setInt("A", id);
        for (int n = 1; n <= 18; ++n)
            q.setText(QStringLiteral("L%1").arg(n), lines[r].value(n - 1, F));
        q.setText("N", linedate::LineNoText(r + 1));
        q.exec();
    }
    op.close();
}

inline void addKousyu(const QString &file, const QString &name, int sortId)
{
    fb::DbOperation op(file);
    op.query().setSql("insert into KOUSYUMEI (KOUSYU, SORTID) values (:A, :B)");
    op.query().setText("A", name);
    op.query().setInt("B", sortId);
    op.query().exec();
    op.close();
}

inline QMap<QString, QString> head(const QString &kousyu, const QString &saimoku, const QString &koumoku,
                                   const QString &kouku, const QString &tani2, const QString &lower,
                                   const QString &upper, const QString &lower2, const QString &upper2,
                                   const QString &points, const QString &average, const QString &yousiki,
                                   const QString &koumokusu, const QString &keta = QString(),
                                   const QString &job = kJob)
{
    return {{"KOJIMEI", job},        {"KOUSYUMEI", kousyu},   {"SAIMOKUMEI", saimoku},
            {"SOKUTEIKOUMOKU", koumoku}, {"KOUKUMEI", kouku}, {"NYURYOKUTANI1", "mm"},
            {"NYURYOKUTANI2", tani2}, {"KIKAKUTI1", lower},   {"UEKIKAKU", upper},
            {"KIKAKUTI2", lower2},   {"SHITAKIKAKU", upper2}, {"SOKUTENSYU", points},
            {"HEIKINTI", average},   {"YOUSHIKI", yousiki},   {"KOUMOKUSU", koumokusu},
            {"SYUTURYOKUTANI1", keta}};
}

// The job of the tests, on a file with the tables made:
//   1 路盤工/下層路盤 厚さ (one point a row, remark 999 in LINE6), cm
//   2 舗装工 幅, no lines, m, 規格値以上
//   3 側溝工 (no master row) 高さ 3 points (remark -500 in LINE12), mm
//   4 区画線工 (two master rows) 高さ 5 points, unknown unit
//   5 another job
//   6 路盤工/上層路盤, no lines, no tolerances
inline void addJob(const QString &file)
{
    addKousyu(file, "舗装工", 1);
    addKousyu(file, "路盤工", 2);
    addKousyu(file, "区画線工", 3);
    addKousyu(file, "区画線工", 5);
    addSheet(file, 1,
             head("路盤工", "下層路盤", "厚さ", "第1工区", "cm", "-25", "30", "-20", "", "3", "0.5", "1", "0", "1"),
             {{"No.1", "", "150", "151", "1", "999"},
              {"No.2", "", "150", "148", "-2", ""},
              {"No.3", "", "150.0", "153.5", "3.50", ""}});
    addSheet(file, 2, head("舗装工", "", "幅", "", "m", "規格値以上", "1", "", "", "0", "", "2", "0"), {});
    addSheet(file, 3,
             head("側溝工", "", "高さ", "第2工区", "mm", "", "50", "-10", "10", "5", "1", "0", "0", "2"),
             {{"No.1", "", "100", "102", "2", "200", "199", "-1", "300", "300", "0", "-500"},
              {"No.2", "", "110", "", "", "210", "215", "5", "310", "309", "-1", ""}});
    addSheet(file, 4,
             head("区画線工", "", "高さ", "", "inch", "-15", "15.5", "", "", "5", "-0.2", "0", "1", "0"),
             {{"No.1", "", "10", "11", "1", "20", "19", "-1", "30", "30", "0", "40", "42", "2", "50", "47", "-3",
               "x"}});
    addSheet(file, 5, head("路盤工", "", "厚さ", "", "mm", "-1", "1", "", "", "1", "0", "1", "0", "0", "別工事"),
             {{"No.1", "", "1", "1", "0", ""}});
    addSheet(file, 6, head("路盤工", "上層路盤", "厚さ", "", "mm", "", "", "", "", "", "", "1", "0"), {});
}

// Many sheet headers (no rows) of one job stored at once in file.
inline void addManySheets(const QString &file, const QString &job, int sheets)
{
    fb::DbOperation op(file);
    op.query().setSql(QStringLiteral(
        "insert into DEKIGATAHAED (ID, KOJIMEI, KOUSYUMEI, SAIMOKUMEI, SOKUTEIKOUMOKU, KOUKUMEI, NYURYOKUTANI2, "
        "KIKAKUTI1, UEKIKAKU, SOKUTENSYU, HEIKINTI, YOUSHIKI, KOUMOKUSU) "
        "with recursive a(x) as (select 0 from rdb$database union all select x + 1 from a where x < 199), "
        "s(i) as (select 100 + a1.x * 200 + a2.x from a a1 cross join a a2 where a1.x * 200 + a2.x < %1) "
        "select i, :A, 'K' || mod(i, 40), 'S' || i, 'T', 'KU', 'mm', '-20', '30', '3', '0.5', '1', '0' from s")
                          .arg(sheets));
    op.query().setText(QStringLiteral("A"), job);
    op.query().exec();
    op.close();
    fb::releaseIdleAttachments();
}

class SummaryFixture : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        makeTables();
    }

    // A second data folder with its own file holding the tables.
    QString makeSecondFile(const QString &folder)
    {
        const QString main = ReadRegString("qx71passdata");
        WriteRegString("qx71passdata", folder);
        makeTables();
        WriteRegString("qx71passdata", main);
        fb::releaseIdleAttachments();
        return folder + "/QX71.FDB";
    }
};

}  // namespace sumtest
