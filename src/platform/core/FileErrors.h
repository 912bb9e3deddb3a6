// The one text of a failed file operation: the reason in Japanese, shared by
// every part that writes a file (exchange files, PDFs, the settings file,
// backups, the database layer).
#pragma once

#include <QFile>
#include <QString>

namespace fileerr {

// A system error (errno) in Japanese: disk full, no permission, read-only
// medium, folder missing, file in use, name too long, a loop of links …; the
// system's own text follows in brackets. An error without a reason of its own
// gives its number.
// 0 (no system error known) gives the general text alone.
QString systemErrorMessage(int error);

// A failed call of a QFile, QSaveFile or QTemporaryFile: error is errno as
// read right after the failing call (0 when there is none); without it the
// device's own error kind decides. Never Qt's English text.
QString deviceErrorMessage(const QFileDevice &file, int error);

// A file that keeps the system error of its first failed open or write.
// Opened Unbuffered, every write reaches the system at once; opened
// buffered, the writes go out in blocks, and the error of the last block is
// seen by close().
class File : public QFile {
public:
    using QFile::QFile;
    ~File() override;
    bool open(OpenMode mode) override;
    void close() override;
    // errno of the first failure; 0 while none.
    int systemError() const { return m_error; }
    // The reason of the first failure in Japanese; empty while none.
    QString errorMessage() const;

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    int m_error = 0;
    bool m_failed = false;
};

}  // namespace fileerr
