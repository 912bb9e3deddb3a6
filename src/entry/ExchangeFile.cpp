/*
 * Writes rows of text as a small UTF-16 XML document, reads such documents back and decides
 * whether the rows fit the window. Saving goes from WriteDocument into a temporary file that
 * SaveFile renames; loading goes from ReadFile through ReadDocument to a ReadResult, which
 * PlanImport compares with the window's line count and cuts to the grid's rows. Failures travel as
 * Japanese message texts in the results, and a failed read carries no rows. The name helpers build
 * file names that keep to a limit in bytes and find a path not yet taken.
 */
#include "ExchangeFile.h"

#include "FileErrors.h"
#include "LineDate.h"
#include "Tdeki.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QSysInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <sys/stat.h>

#include <cerrno>

namespace dtx {

namespace {

// Counted in bytes, not characters: a kana takes three bytes in UTF-8, so 85 of them fill the
// limit.
constexpr int kMaxNameBytes = 255;

bool xmlChar(char32_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    // Callers step over a valid surrogate pair before they ask, so a surrogate arriving here
    // stands alone.
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

// The longest start of text whose UTF-8 form has at most maxBytes bytes,
// never splitting a surrogate pair.
QString cutToBytes(const QString &text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const int len = pair ? 2 : 1;
        const int b = text.mid(i, len).toUtf8().size();
        // With maxBytes 4 and two kana, the first fits with 3 bytes and the second would make 6,
        // so one is kept. A limit of zero or less gives an empty text.
        if (bytes + b > maxBytes)
            break;
        bytes += b;
        i += len;
    }
    return text.left(i);
}

QString noRoot() { return QStringLiteral("%1 要素がありません。").arg(kRootName); }

QString tooLarge()
{
    return QStringLiteral("ファイルが大きすぎるため、読み込めません（%1 MB まで）。").arg(kMaxFileBytes / (1024 * 1024));
}

// The parser's refusal in Japanese, with its own text after it.
QString parserError(const QXmlStreamReader &r)
{
    QString what;
    switch (r.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        what = QStringLiteral("ファイルが途中で終わっています");
        break;
    case QXmlStreamReader::NotWellFormedError:
        what = QStringLiteral("ファイルの書式が正しくありません");
        break;
    default:
        what = QStringLiteral("ファイルを XML として読めません");
        break;
    }
    return QStringLiteral("%1（%2行 %3桁）。[%4]")
        .arg(what)
        .arg(r.lineNumber())
        .arg(r.columnNumber())
        .arg(r.errorString());
}

}  // namespace

namespace {

// True when every character of text may stand in an XML document.
bool allXmlChars(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A complete pair counts as one character; a lone half goes to xmlChar, which refuses it.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (!xmlChar(c.unicode()))
            return false;
    }
    return true;
}

}  // namespace

QString XmlSafeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        // A refused character becomes a blank instead of being dropped, so the text keeps its
        // length. ReadDocument would reject the whole file over such a character.
        out += xmlChar(c.unicode()) ? c : QChar(u' ');
    }
    return out;
}

QByteArray WriteDocument(const QStringList &rows)
{
    // The writer leaves out the encoding when it writes into a string, so the
    // declaration is ours.
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
    {
        QXmlStreamWriter w(&doc);
        // The line breaks and indents this adds stand between elements, where ReadDocument ignores
        // text because no row is open.
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
        w.writeStartElement(kRootName);
        w.writeStartElement(kDataName);
        for (int i = 0; i < rows.size(); ++i) {
            // Numbers start at 1. ReadDocument goes by depth and order and does not check these
            // names.
            w.writeStartElement(kDataName + QString::number(i + 1));
            // writeCharacters keeps a CR raw, and a reader turns a raw CR
            // into LF: CR goes out as a character reference.
            const QStringList parts = XmlSafeText(rows[i]).split(QLatin1Char('\r'));
            for (int p = 0; p < parts.size(); ++p) {
                // split returns one part more than there are CRs, so a reference belongs before
                // each part except the first. A CR at the start or end gives an empty part, which
                // needs no characters written.
                if (p > 0)
                    w.writeEntityReference(QStringLiteral("#13"));
                if (!parts[p].isEmpty())
                    w.writeCharacters(parts[p]);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    }
    QByteArray bytes;
    bytes.reserve(2 + doc.size() * 2);
    // Byte order mark of little-endian UTF-16. It must be the first two bytes, ahead of the
    // declaration.
    bytes.append("\xFF\xFE", 2);
    // The file is little-endian on all machines. Where memory has that order, the units are copied
    // as they are; elsewhere the low byte is written first, so U+0041 goes out as 41 00.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        bytes.append(reinterpret_cast<const char *>(doc.utf16()), doc.size() * 2);
    } else {
        for (const QChar c : doc) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    return bytes;
}

ReadResult ReadDocument(const QByteArray &bytes)
{
    ReadResult res;
    // Holds for bytes handed in directly and for the extra byte that ReadFile may deliver.
    if (bytes.size() > kMaxFileBytes) {
        res.error = tooLarge();
        return res;
    }
    // One flat pass over the tokens: depth 1 the root, 2 データ, 3 a row.
    // Nothing deeper belongs to the format, so nothing deeper is read.
    QXmlStreamReader r(bytes);
    int depth = 0;
    bool rootSeen = false;
    bool inRows = false;    // inside the first データ under the root
    bool rowsDone = false;  // that データ has ended
    bool inRow = false;
    QString row;
    while (!r.atEnd() && !r.hasError()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            // Raising an error is what ends the loop, since break leaves only the switch. The text
            // can be empty because res.error already holds the message for the user.
            r.raiseError(QString());
            res.error = QStringLiteral("文書型宣言（DOCTYPE）のあるファイルは読み込めません。");
            break;
        case QXmlStreamReader::EntityReference:
            r.raiseError(QString());
            res.error = QStringLiteral("定義済みでない実体参照（&%1;）があるため、読み込めません。").arg(r.name());
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            // Tested before the element is looked at, so the limit also covers branches that are
            // not part of the format.
            if (depth > kMaxDepth) {
                r.raiseError(QString());
                res.error = QStringLiteral("要素の入れ子が深すぎるため、読み込めません（%1行 %2桁）。")
                                .arg(r.lineNumber())
                                .arg(r.columnNumber());
                break;
            }
            if (depth == 1) {
                if (r.name() != kRootName) {
                    r.raiseError(QString());
                    res.error = noRoot();
                    break;
                }
                rootSeen = true;
            } else if (depth == 2 && !rowsDone && r.name() == kDataName) {
                // Other elements under the root are passed over, and so is a second データ once
                // rowsDone is set.
                inRows = true;
            } else if (depth == 3 && inRows) {
                inRow = true;
                row.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            // The parser passes lone surrogates of a UTF-16 file through.
            if (inRow && !allXmlChars(r.text())) {
                r.raiseError(QString());
                res.error = QStringLiteral("ファイルの書式が正しくありません（XML に使えない文字があります。%1行 %2桁）。")
                                .arg(r.lineNumber())
                                .arg(r.columnNumber());
            } else if (inRow) {
                // Appended, not assigned, because a comment inside a row splits its text into
                // several tokens.
                row += r.text();
            }
            break;
        case QXmlStreamReader::EndElement:
            // depth is lowered only after these tests, so it still belongs to the element that is
            // ending. An empty element yields an empty row, which keeps the later rows in their
            // places.
            if (depth == 3 && inRow) {
                res.rows << row;
                inRow = false;
            } else if (depth == 2 && inRows) {
                inRows = false;
                rowsDone = true;
            }
            --depth;
            break;
        default:
            break;
        }
    }
    if (r.hasError()) {
        // Rows completed before the error are dropped, so a caller cannot take part of a file for
        // the whole.
        res.rows.clear();
        // Refusals raised in the loop have set their own message; only the parser's own errors
        // need one here.
        if (res.error.isEmpty())
            res.error = parserError(r);
        return res;
    }
    if (!rootSeen) {
        res.error = noRoot();
        return res;
    }
    // A root without データ also gets here and counts as a valid document with no rows.
    res.ok = true;
    return res;
}

ReadResult ReadFile(const QString &path)
{
    ReadResult res;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        res.error = f.exists() ? QStringLiteral("ファイルを開けません。[%1]").arg(f.errorString())
                               : QStringLiteral("ファイルがありません。");
        return res;
    }
    if (f.size() > kMaxFileBytes) {
        res.error = tooLarge();
        return res;
    }
    // One byte more than allowed, so that a file grown since the size check is noticed by
    // ReadDocument instead of being cut off silently.
    const QByteArray bytes = f.read(kMaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        res.error = QStringLiteral("ファイルを読み取れません。[%1]").arg(f.errorString());
        return res;
    }
    return ReadDocument(bytes);
}

bool SaveFile(const QString &path, const QStringList &rows, QString *error)
{
    // A temporary file beside the target, renamed at the end (no sync to
    // disk: an exchange file can be written again). errno is read right
    // after the call that failed.
    const QFileInfo target(path);
    // Placed in the target's own folder so that the final rename stays within one file system.
    QTemporaryFile tmp(target.absoluteDir().filePath(QStringLiteral(".dtx-XXXXXX")));
    const QByteArray bytes = WriteDocument(rows);
    int systemError = 0;
    // Cleared before each step, so that a failure that sets no errno is not reported with an older
    // number.
    errno = 0;
    bool ok = tmp.open();
    if (ok) {
        errno = 0;
        // write may only fill the buffer; flush makes a full disk show up before the target is
        // touched.
        ok = tmp.write(bytes) == bytes.size() && tmp.flush();
    }
    if (ok) {
        tmp.close();
        // QFile's rename refuses to replace an existing file, so the old one has to go first.
        if (target.exists())
            QFile::remove(path);
        errno = 0;
        ok = tmp.rename(path);
    }
    if (!ok)
        systemError = errno;
    if (ok) {
        // Without this the destructor of tmp would delete the file that was just saved.
        tmp.setAutoRemove(false);
        // A temporary file is created for its owner alone; this lets group and others read the
        // result.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return true;
    }
    if (error)
        *error = fileerr::deviceErrorMessage(tmp, systemError);
    return false;
}

QString SafeFileName(const QString &name, const QString &extension)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c)) ? QChar(u'_') : c;
    // Leading points would make a hidden file on Unix, and they would let "." and ".." through as
    // names.
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    // The extension is only allowed for, not added: ".xml" leaves 251 bytes for the name. Cutting
    // comes last, when the other changes are done.
    out = cutToBytes(out, kMaxNameBytes - int(extension.toUtf8().size()));
    // A name made of points only, such as "..", is empty by now and becomes "_".
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString UniqueFilePath(const QString &folder, const QString &name, const QString &extension)
{
    const QDir dir(folder);
    // Taken: any directory entry of that name, a link to nothing included.
    const auto taken = [](const QString &p) {
        struct stat st;
        // A failure of lstat, whatever its cause, counts as a free name.
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0;
    };
    QString path = dir.filePath(name + extension);
    // The first try uses the name uncut, so it should already have been through SafeFileName.
    // Counting starts at 2, which makes the second file "name (2)".
    for (int n = 2; taken(path); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // Worked out on each turn, since the suffix grows with n. " (2)" and ".xml" take 8 bytes
        // and leave 247 for the name.
        const int room = kMaxNameBytes - int((suffix + extension).toUtf8().size());
        path = dir.filePath(cutToBytes(name, room) + suffix + extension);
    }
    return path;
}

QString ExportName(const QString &kojimei, const QString &kousyumei, const QString &koukumei,
                   const QString &koumoku, const QString &saimokumei)
{
    return SheetKeyName(kojimei, kousyumei, koukumei, koumoku, saimokumei);
}

int RowsLineCount(const QStringList &rows)
{
    int count = 0;
    for (const QString &row : rows) {
        // Tells whether all lines from firstLine to the last are fillers. Line n is looked up as n
        // + 1.
        auto fillersFrom = [&row](int firstLine) {
            for (int n = firstLine; n <= linedate::kLineCount; ++n)
                if (!linedate::IsFiller(row, n + 1))
                    return false;
            return true;
        };
        const int lines = fillersFrom(7) ? 6 : fillersFrom(13) ? 12 : 18;
        // 0 stands for no row seen yet, so an empty list returns 0, while rows of different forms
        // return -1.
        if (count != 0 && lines != count)
            return -1;
        count = lines;
    }
    return count;
}

QString RowsLeftOutMessage(int kept, int leftOut)
{
    return QStringLiteral("入力表の行数を超えるため、先頭の%1行を読み込みました。残りの%2行は読み込んでいません。")
        .arg(kept)
        .arg(leftOut);
}

QString DataFormName(int lineCount)
{
    switch (lineCount) {
    case 6: return QStringLiteral("厚さ・幅");
    case 12: return QStringLiteral("高さ 3点");
    case 18: return QStringLiteral("高さ 5点");
    // Reached for the -1 that RowsLineCount returns for mixed rows.
    default: return QStringLiteral("行ごとに異なる様式");
    }
}

ImportPlan PlanImport(const ReadResult &read, int windowLines, int gridRows)
{
    ImportPlan plan;
    if (!read.ok) {
        plan.message = QStringLiteral("ファイルを読み込めませんでした。\n") + read.error;
        return plan;
    }
    const int fileLines = RowsLineCount(read.rows);
    // A file without rows gives 0 and fits whatever the window shows. The -1 for mixed rows is no
    // line count, so such a file is refused here.
    if (fileLines != 0 && fileLines != windowLines) {
        plan.message = QStringLiteral("ファイルのデータ様式（%1）が表示中のデータ様式（%2）と異なるため、読み込めません。")
                           .arg(DataFormName(fileLines), DataFormName(windowLines));
        return plan;
    }
    plan.ok = true;
    // mid stops at the end of the list, so a shorter file is taken whole.
    plan.rows = read.rows.mid(0, gridRows);
    // ok together with a message means a partial import: 520 rows for a grid of 500 keep the first
    // 500 and report 20 left out.
    if (read.rows.size() > gridRows)
        plan.message = RowsLeftOutMessage(gridRows, int(read.rows.size()) - gridRows);
    return plan;
}

}  // namespace dtx
