// Pictures of the master-data dialogs, the tolerance dialog and the
// registered work-type picker with sample data, and the tolerance rule list
// as PDF. Usage: screenshot_masters <out folder>  (settings and data folder
// prepared by screenshot_masters.sh).
#include "AdvStringGrid.h"
#include "KikakuList.h"
#include "MessageService.h"
#include "TfEditKoji.h"
#include "TfEditKouku.h"
#include "TfEditKousyu.h"
#include "TfKikakuti.h"
#include "TfSimei.h"
#include "TfTourokuKousyu.h"
#include "uEditkoji.h"
#include "Registry.h"
#include "RecordTools.h"
#include "fbdb.h"
#include "plPrev.h"
#include "uKikakuti.h"
#include "uKouku.h"
#include "uEditkousyu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <cstdio>

namespace {

// Set once in main, before the first picture is taken; shoot and the PDF step build their file
// paths from it.
QString g_out;

// Shows the widget, lets Qt deliver the pending events, and only then runs fill, so values set by
// fill come after whatever the widget does on being shown. The size is adjusted after filling so
// that it fits the final contents, and a second event pass lets layout and painting settle before
// the grab. An empty fill is allowed and pictures the widget as it opens.
void shoot(QWidget &w, const QString &name, const std::function<void()> &fill = {})
{
    w.show();
    QApplication::processEvents();
    if (fill)
        fill();
    w.adjustSize();
    QApplication::processEvents();
    const QString file = QDir(g_out).filePath(name + QStringLiteral(".png"));
    w.grab().save(file);
    std::printf("%s\n", qPrintable(file));
    w.hide();
}

// Stores the records that the dialogs in main refer to by the same texts, such as job R08-001 and
// section 第2工区. A text changed here has to be changed there too.
void sampleData()
{
    TKoji koji;
    koji.fCode = QStringLiteral("R08-001");
    koji.kojimei = QStringLiteral("一般国道5号 札幌市 舗装補修工事");
    koji.Tantousya = QStringLiteral("山田 太郎");
    koji.Hacyu = QStringLiteral("北海道開発局 札幌開発建設部");
    koji.Ukeoi = QStringLiteral("大地建設株式会社");
    koji.SetGouzaiName(1, QStringLiteral("密粒度アスコン13F"));
    koji.SetGouzaiName(2, QStringLiteral("再生粗粒度アスコン20"));
    SaveKojiData(koji, koji.Hacyu, koji.Ukeoi);
    TKouku kouku;
    kouku.KOUJIID = koji.fCode;
    kouku.koujimei = koji.kojimei;
    // One record object serves all three sections: only Koukumei changes, while the job code and
    // job name set above carry over to each PutDate.
    for (const char *name : {"第1工区", "第2工区", "第3工区"}) {
        kouku.Koukumei = QString::fromUtf8(name);
        kouku.PutDate();
    }
    TKousyu kousyu;
    for (const char *name : {"舗装工", "路盤工", "排水構造物工"}) {
        kousyu.Kousyumei = QString::fromUtf8(name);
        kousyu.PutData();
    }
    // The table has to exist before the inserts below can run.
    records::EnsureTables({QStringLiteral("GOUZAITOUROKU")});
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    for (const char *name : {"密粒度アスコン13F", "再生粗粒度アスコン20", "開粒度アスコン13"}) {
        q.clear();
        q.setSql(QStringLiteral("insert into GOUZAITOUROKU (GOUZAIMEI) values (:A)"));
        q.setText(QStringLiteral("A"), QString::fromUtf8(name));
        q.exec();
    }
    op.close();

    // Column order: kousyumei, Koumokumei, kubunmei, kikakuue, kikakushita, gouhi, Saimokumei,
    // jyouken. The first row thus gives 舗装工 / 厚さ / 表層 with kikakuue -7 and kikakushita -9.
    const char *rules[][8] = {
        {"舗装工", "厚さ", "0", "-7", "-9", "Checked", "表層", "10個に1個"},
        {"舗装工", "厚さ", "0", "-9", "-12", "UnChecked", "基層", ""},
        {"舗装工", "幅", "1", "", "-25", "UnChecked", "", ""},
        {"路盤工", "高さ", "2", "+40", "-50", "UnChecked", "下層路盤", ""},
        {"路盤工", "厚さ", "-1", "", "-45", "Checked", "上層路盤", "平均-15"},
    };
    TKikaku rec;
    for (const auto &r : rules) {
        rec.kousyumei = QString::fromUtf8(r[0]);
        rec.Koumokumei = QString::fromUtf8(r[1]);
        rec.Saimokumei = QString::fromUtf8(r[6]);
        // Called once the three names are set and before the row's other values, so those values
        // win over any default. Empty strings are assigned as well, so nothing from the previous
        // row stays in the reused record.
        rec.KikakuDefaults();
        rec.kubunmei = QString::fromUtf8(r[2]);
        rec.kikakuue = QString::fromUtf8(r[3]);
        rec.kikakushita = QString::fromUtf8(r[4]);
        rec.gouhi = QString::fromUtf8(r[5]);
        rec.jyouken = QString::fromUtf8(r[7]);
        // Copied after both limits are set, so the pairs match: -7 and -9 for the first row.
        rec.jisyaue = rec.kikakuue;
        rec.jisyashita = rec.kikakushita;
        rec.Tekiou = QStringLiteral("道路土工指針");
        rec.KikakuPutData();
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    // Checked before QApplication is built, so a missing argument is reported even without a
    // display; the exit code is then 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out-folder\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    // Set before any data is touched, because Qt derives its default settings and data paths from
    // the application name.
    QCoreApplication::setApplicationName(QStringLiteral("verdano"));
    g_out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_out);
    // Answers Yes to every message so that the run doesn't wait for a user. The text goes to
    // stderr, which keeps stdout for the list of written files. Installed before sampleData so
    // that its messages are covered too.
    msg::setHandler([](const msg::Message &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return msg::Answer::Yes;
    });
    msg::setSavingNotice({});
    sampleData();

    TfEditKoji koji;
    // The code must be set before CopyToForm, which fills the form from the record.
    shoot(koji, QStringLiteral("koji"), [&] {
        koji.record().SetCode(QStringLiteral("R08-001"));
        koji.CopyToForm();
    });
    TfKojiGozaiSentakuForm gozai;
    shoot(gozai, QStringLiteral("koji_gozai"), [&] { gozai.Ad1->grid()->setCheckBoxState(0, 1, true); });

    TfEditKouku kouku;
    shoot(kouku, QStringLiteral("kouku"), [&] {
        kouku.Edit1->setText(QStringLiteral("R08-001"));
        kouku.ComboBox2->setEditText(QStringLiteral("一般国道5号 札幌市 舗装補修工事"));
        kouku.ComboBox1->setEditText(QStringLiteral("第2工区"));
    });
    TfKoukumeiList koukuList;
    shoot(koukuList, QStringLiteral("kouku_list"), [&] {
        koukuList.Edit1->setText(QStringLiteral("R08-001"));
        koukuList.ComboBox1->setEditText(QStringLiteral("一般国道5号 札幌市 舗装補修工事"));
        // Runs after the job code and name are entered and before a row is selected, since the
        // selection needs a filled list.
        koukuList.MakeList();
        koukuList.ListView1->selectRow(1);
    });

    TfEditKousyu kousyu;
    shoot(kousyu, QStringLiteral("kousyu"), [&] { kousyu.ComboBox1->setEditText(QStringLiteral("舗装工")); });
    TfKousyuList kousyuList;
    shoot(kousyuList, QStringLiteral("kousyu_list"), [&] { kousyuList.ListView1->selectRow(0); });
    TfSaimokumei saimoku;
    shoot(saimoku, QStringLiteral("saimoku"), [&] { saimoku.ComboBox1->setEditText(QStringLiteral("表層")); });

    Tfsimei simei;
    shoot(simei, QStringLiteral("simei"), [&] { simei.ComboBox1->setEditText(QStringLiteral("山田 太郎")); });
    TfHacyusya hacyu;
    shoot(hacyu, QStringLiteral("hacyu"), [&] {
        hacyu.ComboBox1->setEditText(QStringLiteral("北海道開発局 札幌開発建設部"));
        hacyu.Edit1->setText(QStringLiteral("所長 北野 一郎"));
    });
    TfUkeoisyaForm ukeoi;
    shoot(ukeoi, QStringLiteral("ukeoi"), [&] {
        ukeoi.ComboBox1->setEditText(QStringLiteral("大地建設株式会社"));
        // Called directly because setEditText doesn't emit the signal that a user's pick from the
        // list would.
        ukeoi.ComboBox1Click();
    });

    // Supplies the key in place of a calling window, and is set before the dialog is built. The
    // three names match the first rule stored by sampleData, so shoot needs no fill here.
    TfKikakuti::setKeySource([](QString &ks, QString &km, QString &sm) {
        ks = QStringLiteral("舗装工");
        km = QStringLiteral("厚さ");
        sm = QStringLiteral("表層");
    });
    TfKikakuti kikaku;
    shoot(kikaku, QStringLiteral("kikakuti"));

    TfTourokuKousyu touroku;
    shoot(touroku, QStringLiteral("touroku_kousyu"), [&] {
        touroku.ListBox1->setCurrentRow(0);
        touroku.ListBox2->setCurrentRow(0);
        touroku.ListBox3->setCurrentRow(0);
    });

    // The rule list as the print job records it.
    TKikaku rec;
    // Has to come before RecordKikakuList, which takes its rows from rec.PrevDate. The pages are
    // recorded into pl first and then saved, without opening a preview window.
    rec.MakePrevDateList(rec);
    TplPrev pl;
    RecordKikakuList(pl, rec.PrevDate, QStringLiteral("舗装工 規格値登録一覧"));
    const QString pdf = QDir(g_out).filePath(QStringLiteral("kikaku_list.pdf"));
    pl.SavePdf(pdf);
    std::printf("%s (%d pages)\n", qPrintable(pdf), pl.PageCount());
    fb::releaseIdleAttachments();
    return 0;
}
