// Exchange files without a window: the bytes written, reading our own and
// other installations' files, safe file names and the import plan (export
// and import through the main window in test_exchange.cpp).
#include "ExchangeFile.h"
#include "exchange_cases.h"
#include "LineDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using exchangetest::HostileCase;
using exchangetest::hostileCases;

// Encodes the expected text without using the writer under test, low byte first after the mark: あ
// (U+3042) becomes 42 30. Going by QChar, a character outside the basic plane comes out as its two
// surrogates, as UTF-16 requires.
QByteArray utf16le(const QString &text)
{
    QByteArray b("\xFF\xFE", 2);
    for (QChar c : text) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// The text of UTF-16LE bytes after the byte-order mark (for readable failures).
QString textOf(const QByteArray &bytes)
{
    // Needs at least the two bytes of the mark, which are skipped without a check, and reads the
    // units in the byte order of the machine.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// A filler is a field that holds just a line feed, here together with the tab before it. It
// differs from an empty cell, which has nothing between its tabs.
QString fillers(int n) { return QString(QStringLiteral("\t\n")).repeated(n); }

// ---- the bytes written -------------------------------------------------------

TEST(ExchangeBytes, SmallFileMatchesFixture)
{
    // A 厚さ row: ID, six cells with "&", "<", ">", a CR and an empty cell,
    // twelve fillers, the line number.
    const QString row = QStringLiteral("7\tNo.1\tA&B<C>\tx\ry\t\t～\t") + QStringLiteral("\n") + fillers(11)
                        + QStringLiteral("\t0001");
    ASSERT_EQ(linedate::SplitRow(row).size(), 20);
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        "<ミルネア>\n"
        "  <データ>\n"
        "    <データ1>7\tNo.1\tA&amp;B&lt;C&gt;\tx&#13;y\t\t～\t\n")
        + fillers(11) + QStringLiteral("\t0001</データ1>\n"
                                       "  </データ>\n"
                                       "</ミルネア>\n");
    const QByteArray bytes = dtx::WriteDocument({row});
    // Compared as text first, since a difference there can be read in the test output; the bytes
    // are then compared in full.
    EXPECT_EQ(textOf(bytes).toStdString(), expected.toStdString());
    EXPECT_EQ(bytes, utf16le(expected));
    // Checks the start against written-out bytes, independent of the helper above. The length is
    // given because the literal contains zero bytes, at which a plain C string would end.
    EXPECT_EQ(bytes.left(6), QByteArray("\xFF\xFE<\0?\0", 6));
}

// A sheet without rows is a valid document: reading it gives ok with an empty list, which callers
// must keep apart from a failed read.
TEST(ExchangeBytes, SheetWithoutRowsHasAnEmptyDataElement)
{
    const QString expected = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                            "<ミルネア>\n  <データ/>\n</ミルネア>\n");
    EXPECT_EQ(textOf(dtx::WriteDocument({})).toStdString(), expected.toStdString());
    const dtx::ReadResult r = dtx::ReadDocument(dtx::WriteDocument({}));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.rows.isEmpty());
}

TEST(ExchangeBytes, CharactersXmlCannotHoldBecomeSpaces)
{
    // The literals are split after each hex escape because the next letter could be read as
    // another hex digit: "\x01b" would be one character. The three forbidden ones are 0x01, 0x1F
    // and U+FFFE, and each is replaced by one space, so the length of the text stays the same.
    const QString row = QStringLiteral("1\ta\x01" "b\x1F" "c\x7F" "d") + QChar(0xFFFE) + QStringLiteral("e\r\tz");
    const dtx::ReadResult r = dtx::ReadDocument(dtx::WriteDocument({row}));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // DEL (0x7F) is allowed in XML and stays; CR and TAB stay.
    EXPECT_EQ(r.rows, QStringList({QStringLiteral("1\ta b c\x7F" "d e\r\tz")}));
}

// ---- reading ------------------------------------------------------------------------

struct ReadCase {
    // One document with what reading it must give. For a refused one rows stays empty, so a reader
    // that returned the rows found before the error would fail.
    const char *name;
    QByteArray bytes;
    QStringList rows;  // expected; empty with ok false means refused
    bool ok;
};

// Takes the bytes of the literal up to its closing zero, without a byte-order mark, so the reader
// has to do without one.
QByteArray utf8(const char *s) { return QByteArray(s); }

std::vector<ReadCase> readCases()
{
    // Another installation: CRLF between elements, CRLF fillers inside the
    // rows (a reader turns them into LF), other row names, a comment.
    const QString foreign = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
        "<ミルネア>\r\n"
        "\t<データ>\r\n"
        "\t\t<データ1>12\tNo.0+00\t150\t152\t2\t舗装＆路盤&#13;\t\r\n\t\r\n\t\r\n\t\r\n\t\r\n\t\r\n"
        "\t\r\n\t\r\n\t\r\n\t\r\n\t\r\n\t\r\n\t0001</データ1>\r\n"
        "\t\t<!-- note -->\r\n"
        "\t\t<行>12\tNo.0+20\t150\t149\t-1\t&lt;注&gt;\t\r\n\t\r\n\t\r\n\t\r\n\t\r\n\t\r\n"
        "\t\r\n\t\r\n\t\r\n\t\r\n\t\r\n\t\r\n\t0002</行>\r\n"
        "\t</データ>\r\n"
        "</ミルネア>\r\n");
    // The twelve CRLF fillers of each row come back as twelve LF ones, because XML turns a raw
    // CRLF into LF. The CR in the first row survives since it was written as the reference &#13;,
    // which is not subject to that rule.
    const QString f = fillers(12);
    const QStringList foreignRows = {QStringLiteral("12\tNo.0+00\t150\t152\t2\t舗装＆路盤\r") + f + QStringLiteral("\t0001"),
                                     QStringLiteral("12\tNo.0+20\t150\t149\t-1\t<注>") + f + QStringLiteral("\t0002")};
    const QString ours = QStringLiteral("5\tA\t\n\t0001");
    // The rows are taken from the first データ element directly under the root, whatever the row
    // elements are called. "Truncated" loses 30 bytes, or 15 UTF-16 units: the 8 of the closing
    // root tag with its newline and the 7 of the closing データ tag with its own. Both rows are still
    // complete there, yet the file must be refused as a whole.
    return {
        {"OtherInstallationUtf16", utf16le(foreign), foreignRows, true},
        {"Utf8WithoutMark", utf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ミルネア><データ><データ1>5\tA\t\n\t0001</データ1></データ></ミルネア>"),
         {ours}, true},
        {"NoDataElement", utf8("<ミルネア/>"), {}, true},
        {"OtherElementsBeforeData", utf8("<ミルネア><x><データ1>no</データ1></x><データ><a>1</a></データ></ミルネア>"), {"1"}, true},
        {"SecondDataPassedOver", utf8("<ミルネア><データ><a>1</a></データ><データ><a>2</a></データ></ミルネア>"), {"1"}, true},
        {"Truncated", dtx::WriteDocument({ours, ours}).chopped(30), {}, false},
        {"NotXml", utf8("ID\tNo.1\t10\n"), {}, false},
        {"Empty", QByteArray(), {}, false},
        {"WrongRoot", utf8("<root><データ><データ1>1</データ1></データ></root>"), {}, false},
        {"UnclosedRow", utf8("<ミルネア><データ><データ1>1</データ></ミルネア>"), {}, false},
        {"TrailingJunk", utf8("<ミルネア><データ/></ミルネア><x/>"), {}, false},
    };
}

TEST(ExchangeRead, DocumentsOfEveryKind)
{
    for (const ReadCase &c : readCases()) {
        const dtx::ReadResult r = dtx::ReadDocument(c.bytes);
        EXPECT_EQ(r.ok, c.ok) << c.name << ": " << r.error.toStdString();
        // Checked for refused documents as well, so that no part of a broken file can reach the
        // caller.
        EXPECT_EQ(r.rows, c.rows) << c.name;
        if (!c.ok) {
            EXPECT_FALSE(r.error.isEmpty()) << c.name;
        }
    }
}

TEST(ExchangeRead, HostileFilesAreRefusedInJapanese)
{
    for (const HostileCase &c : hostileCases()) {
        const dtx::ReadResult r = dtx::ReadDocument(c.bytes);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.rows.isEmpty()) << c.name;
        // Only the start is compared, which leaves the reader free to add details after the
        // reason.
        EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.message))) << c.name << ": " << r.error.toStdString();
    }
}

TEST(ExchangeRead, PredefinedAndCharacterReferencesAreRead)
{
    // Mixes the named references with decimal and hexadecimal ones: &#x41; is A and &#12354; is あ.
    // Inside CDATA "<c>" is plain text and must not be taken for an element.
    const QByteArray doc = QStringLiteral("<ミルネア><データ><データ1>&amp;&lt;&gt;&quot;&apos;&#13;&#x41;&#12354;"
                                          "<![CDATA[<c>]]></データ1></データ></ミルネア>")
                               .toUtf8();
    const dtx::ReadResult r = dtx::ReadDocument(doc);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, QStringList({QStringLiteral("&<>\"'\rAあ<c>")}));
}

TEST(ExchangeRead, LargeFileIsRefusedBeforeItIsRead)
{
    // The file begins with a valid document and is one byte over the limit, so the refusal has to
    // come from the size. The error text shows that it did, and not from the padding after the
    // document.
    QTemporaryDir dir;
    QFile f(dir.filePath("big.dtx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dtx::WriteDocument({}));
    ASSERT_TRUE(f.resize(dtx::kMaxFileBytes + 1));  // sparse: nothing to read but its size
    f.close();
    const dtx::ReadResult r = dtx::ReadFile(f.fileName());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("ファイルが大きすぎる"))) << r.error.toStdString();
    const dtx::ReadResult none = dtx::ReadFile(dir.filePath("none.dtx"));
    EXPECT_EQ(none.error, QStringLiteral("ファイルがありません。"));
}

TEST(ExchangeRead, WrittenRowsComeBackUnchanged)
{
    QStringList rows;
    // The rows include an empty cell, markup characters and a cell with spaces at both ends, each
    // of which a reader that trims or skips text would change.
    for (int i = 1; i <= 40; ++i)
        rows << linedate::MakeRow(3, {QStringLiteral("No.%1").arg(i), QStringLiteral("日本語～"), "a&b", "<x>", "",
                                      QStringLiteral(" lead and trail ")},
                                  i);
    // Written by hand to put a lone CR and a CRLF inside one cell. They come back unchanged only
    // if the writer turns CR into a reference; a raw one would be read as LF.
    rows << QStringLiteral("3\tcr\rin\r\n\tside\t\n\t0041");
    const dtx::ReadResult r = dtx::ReadDocument(dtx::WriteDocument(rows));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, rows);
}

// ---- names ------------------------------------------------------------------------

TEST(ExchangeNames, HostileNamesBecomeSafe)
{
    // The limit is 255 bytes of UTF-8 with the extension, not a number of characters. 舗 takes 3
    // bytes, so 83 of them and ".dtx" make 253, while 84 would make 256. After 250 letters the
    // emoji would add 4 bytes and reach 258, so it is dropped whole.
    const QString longName = QString(QStringLiteral("舗")).repeated(100);  // 300 bytes
    struct Case {
        QString in, out;
    } cases[] = {
        {"道路-舗装工-1工区-厚さ-", "道路-舗装工-1工区-厚さ-"},
        {"a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"tab\there\nnl\x01", "tab_here_nl_"},
        {"..hidden", "hidden"},
        {".", "_"},
        {"", "_"},
        {"----", "----"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {longName, QString(QStringLiteral("舗")).repeated(83)},  // 249 + ".dtx" = 253 bytes
        {QString(250, u'a') + QStringLiteral("😀"), QString(250, u'a')},  // no half pair
    };
    for (const Case &c : cases) {
        const QString safe = dtx::SafeFileName(c.in);
        EXPECT_EQ(safe, c.out) << c.in.toStdString();
        // Checks the byte limit for each case separately from the expected name, so a wrong
        // expectation in the table cannot hide a name that is too long.
        EXPECT_LE((safe + dtx::kExtension).toUtf8().size(), 255);
    }
}

TEST(ExchangeNames, TakenNamesGetANumber)
{
    QTemporaryDir dir;
    const QString first = dtx::UniqueFilePath(dir.path(), QStringLiteral("工事-a"));
    EXPECT_EQ(first, dir.filePath(QStringLiteral("工事-a.dtx")));
    // The file has to be saved before the next call, because a name counts as taken once something
    // exists under it.
    ASSERT_TRUE(dtx::SaveFile(first, {}));
    const QString second = dtx::UniqueFilePath(dir.path(), QStringLiteral("工事-a"));
    EXPECT_EQ(second, dir.filePath(QStringLiteral("工事-a (2).dtx")));
    ASSERT_TRUE(dtx::SaveFile(second, {}));
    EXPECT_EQ(dtx::UniqueFilePath(dir.path(), QStringLiteral("工事-a")), dir.filePath(QStringLiteral("工事-a (3).dtx")));
    // A long name is cut to make room for the number.
    const QString longName = QString(251, u'b');
    // 251 letters and ".dtx" fill the 255 bytes exactly. The ending " (2).dtx" takes 8 bytes, so
    // the numbered name keeps 255 - 8 = 247 letters.
    ASSERT_TRUE(dtx::SaveFile(dtx::UniqueFilePath(dir.path(), longName), {}));
    const QString numbered = QFileInfo(dtx::UniqueFilePath(dir.path(), longName)).fileName();
    EXPECT_EQ(numbered, QString(247, u'b') + QStringLiteral(" (2).dtx"));
}

TEST(ExchangeNames, FailedSaveLeavesNoFile)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(dtx::SaveFile(dir.filePath(QStringLiteral("missing/x.dtx")), {"1"}, &error));
    EXPECT_TRUE(error.startsWith("ファイルまたはフォルダーが見つかりません。（")) << error.toStdString();
    // Nothing at all may be left in the folder: no partial file, and no "missing" folder created
    // on the way.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// ---- import plan ------------------------------------------------------------------------

TEST(ExchangeImportPlan, DataFormAndRowCount)
{
    // The three rows have 6, 12 and 18 cells, the widths of the forms. The cells of h5 are all
    // empty, and it must still be recognised as an 18-cell row, since empty cells are not fillers.
    const QString thick = linedate::MakeRow(1, {"No.1", "1", "2", "3", "4", "5"}, 1);
    const QString h3 = linedate::MakeRow(1, QStringList(12, QStringLiteral("1")), 1);
    const QString h5 = linedate::MakeRow(1, QStringList(18, QString()), 1);
    struct Case {
        const char *name;
        QStringList rows;
        // windowLines is the number of cells per row in the form on display and gridRows the
        // number of rows that it can take. With 7 rows and room for 5, the plan places 5 and
        // reports 2 left out.
        int windowLines, gridRows;
        bool ok;
        int placed;
        QString message;
    } cases[] = {
        {"ThicknessIntoThickness", {thick, thick}, 6, 500, true, 2, ""},
        {"Height3IntoHeight3", {h3}, 12, 500, true, 1, ""},
        {"EmptyHeight5CellsAreNotFillers", {h5}, 18, 500, true, 1, ""},
        {"NoRowsFitsAnyForm", {}, 12, 500, true, 0, ""},
        {"ThicknessIntoHeight", {thick}, 12, 500, false, 0,
         "ファイルのデータ様式（厚さ・幅）が表示中のデータ様式（高さ 3点）と異なるため、読み込めません。"},
        {"Height5IntoThickness", {h5}, 6, 500, false, 0,
         "ファイルのデータ様式（高さ 5点）が表示中のデータ様式（厚さ・幅）と異なるため、読み込めません。"},
        {"MixedRows", {thick, h3}, 6, 500, false, 0,
         "ファイルのデータ様式（行ごとに異なる様式）が表示中のデータ様式（厚さ・幅）と異なるため、読み込めません。"},
        {"TooManyRows", QStringList(7, thick), 6, 5, true, 5,
         "入力表の行数を超えるため、先頭の5行を読み込みました。残りの2行は読み込んでいません。"},
    };
    for (const Case &c : cases) {
        // Built by hand, so the plan is tested apart from the XML reader.
        dtx::ReadResult read;
        read.ok = true;
        read.rows = c.rows;
        const dtx::ImportPlan p = dtx::PlanImport(read, c.windowLines, c.gridRows);
        EXPECT_EQ(p.ok, c.ok) << c.name;
        EXPECT_EQ(p.rows.size(), c.placed) << c.name;
        EXPECT_EQ(p.message, c.message) << c.name;
    }
    // ok is not set here, so the case relies on a new ReadResult counting as failed. The plan then
    // passes the reader's error on below the general line.
    dtx::ReadResult bad;
    bad.error = "broken";
    const dtx::ImportPlan p = dtx::PlanImport(bad, 6, 500);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.message, "ファイルを読み込めませんでした。\nbroken");
}

}  // namespace
